// WAV files as the game meets them: our own clips, other tools' variants, and damaged files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/WavReader.h"

namespace sc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as WAV wants it: 0x7FFF becomes FF 7F. Bits above the lowest 16 are dropped.
void Put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
// Copies exactly four characters, so t needs at least four; the space in "fmt " is part of the
// tag.
void Tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

// Describes a WAV file for Make to write, by default 22050 Hz 16-bit mono PCM. The setters change
// one field and return the object, so a test case can chain them in one expression. Nothing is
// checked, which lets a case describe a broken file on purpose.
struct WavLayout {
    unsigned tag = 1, channels = 1, rate = 22050, bits = 16;
    int blockAlign = -1;  // -1: the right one
    bool extensible = false;
    Bytes data;
    // Copied in as it stands, so it must bring its own tag, size and pad byte.
    Bytes extraChunk;  // placed between fmt and data

    WavLayout& Tag(unsigned v) {
        tag = v;
        return *this;
    }
    WavLayout& Channels(unsigned v) {
        channels = v;
        return *this;
    }
    WavLayout& Rate(unsigned v) {
        rate = v;
        return *this;
    }
    WavLayout& Bits(unsigned v) {
        bits = v;
        return *this;
    }
    WavLayout& Align(int v) {
        blockAlign = v;
        return *this;
    }
    WavLayout& Extensible() {
        extensible = true;
        return *this;
    }
    WavLayout& Extra(Bytes v) {
        extraChunk = std::move(v);
        return *this;
    }
};
WavLayout Pcm(Bytes data) {
    WavLayout s;
    s.data = std::move(data);
    return s;
}

// Builds the fmt chunk first, since its length (16 bytes, or 40 when extensible) is written before
// it, then joins header, fmt, extra chunk and data in that order.
Bytes Make(const WavLayout& s) {
    Bytes fmt;
    // Bytes per frame: 24-bit stereo gives 2 × 24 / 8 = 6. The division drops fractions, so mono
    // 12-bit gives 1 and that case sets its own value.
    const unsigned align = s.blockAlign >= 0 ? static_cast<unsigned>(s.blockAlign) : s.channels * s.bits / 8;
    // An extensible file says so here and carries its real encoding in the sub-format further
    // down.
    Put16(fmt, s.extensible ? 0xFFFE : s.tag);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    Put32(fmt, s.rate * align);
    Put16(fmt, align);
    Put16(fmt, s.bits);
    if (s.extensible) {
        // Size of the extension that follows: 2 for the valid bits, 4 for the speaker mask and 16
        // for the GUID.
        Put16(fmt, 22);
        Put16(fmt, s.bits);
        Put32(fmt, s.channels == 2 ? 3 : 4);
        Put16(fmt, s.tag);  // sub-format GUID starts with the plain tag
        const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), rest, rest + 14);
    }
    Bytes b;
    Tag(b, "RIFF");
    Put32(b, 0);  // patched below
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    Put32(b, static_cast<std::uint32_t>(fmt.size()));
    b.insert(b.end(), fmt.begin(), fmt.end());
    b.insert(b.end(), s.extraChunk.begin(), s.extraChunk.end());
    Tag(b, "data");
    Put32(b, static_cast<std::uint32_t>(s.data.size()));
    b.insert(b.end(), s.data.begin(), s.data.end());
    // The RIFF size leaves out its own tag and size field: a 48-byte file stores 40.
    const auto riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

std::optional<WavData> Parse(const Bytes& b, std::string& error) { return WavReader::Parse(b, "test.wav", error); }

TEST(WavReaderTest, ReadsEveryEncodingTheGameAccepts) {
    Bytes s16;
    Put16(s16, 0x7FFF);
    Put16(s16, 0x8000);
    Put16(s16, 0x0100);
    // Unsigned 8-bit centres on 128: 0xFF is 127 steps above, 0x00 is 128 below, and each step is
    // worth 256.
    Bytes u8 = {0xFF, 0x00, 0x80};
    Bytes s24 = {0x00, 0xFF, 0x7F, 0x00, 0x00, 0x80};  // max, min (stereo: one frame)
    Bytes s32;
    Put32(s32, 0x40000000u);
    Put32(s32, 0xC0000000u);
    Bytes f32;
    // 0.5 × 32767 rounds to 16384; -2.0 is held at -1.0 and gives -32767, not -32768.
    for (float v : {0.5f, -2.0f, NAN}) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        Put32(f32, u);
    }

    struct Case {
        const char* what;
        WavLayout layout;
        int channels;
        std::vector<std::int16_t> samples;
    };
    // In the last case a stereo frame takes 4 bytes, so 5 bytes hold one frame and the odd byte is
    // dropped.
    const Case cases[] = {
        {"16-bit mono", Pcm(s16), 1, {32767, -32768, 256}},
        {"8-bit unsigned", Pcm(u8).Bits(8), 1, {127 * 256, -128 * 256, 0}},
        {"24-bit stereo", Pcm(s24).Channels(2).Bits(24), 2, {32767, -32768}},
        {"32-bit integer", Pcm(s32).Bits(32), 1, {16384, -16384}},
        {"32-bit float, clamped, NaN as 0", Pcm(f32).Tag(3).Bits(32), 1, {16384, -32767, 0}},
        {"extensible 16-bit", Pcm(s16).Extensible(), 1, {32767, -32768, 256}},
        {"odd-sized chunk before data is padded",
         Pcm(s16).Extra({'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0}),
         1,
         {32767, -32768, 256}},
        {"torn last frame dropped", Pcm(Bytes{1, 0, 2, 0, 3}).Channels(2), 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto w = Parse(Make(c.layout), error);
        ASSERT_TRUE(w) << error;
        EXPECT_EQ(w->channels, c.channels);
        EXPECT_EQ(w->sampleRate, 22050);
        EXPECT_EQ(w->samples, c.samples);
    }
}

TEST(WavReaderTest, DamagedFilesGiveOneClearMessage) {
    Bytes good;
    Put16(good, 1);
    Put16(good, 2);
    const Bytes valid = Make(Pcm(good));

    Bytes truncated = valid;
    truncated.resize(truncated.size() - 3);  // data chunk now claims more than is there
    // 12 bytes of RIFF header, 8 of chunk header and 16 of format: the file ends right where the
    // data chunk would begin.
    Bytes noData(valid.begin(), valid.begin() + 36);
    Bytes noFmt;
    Tag(noFmt, "RIFF");
    Put32(noFmt, 12);
    Tag(noFmt, "WAVE");
    Tag(noFmt, "data");
    Put32(noFmt, 0);
    Bytes hugeChunk = valid;
    // Close to the 32-bit limit on purpose: the chunk body starts at byte 20, and 20 + 0xFFFFFFF0
    // would wrap round to 4 in 32 bits and seem to fit.
    const std::uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(hugeChunk.data() + 16, &huge, 4);  // fmt chunk size
    Bytes shortFmt;
    Tag(shortFmt, "RIFF");
    Put32(shortFmt, 20);
    Tag(shortFmt, "WAVE");
    Tag(shortFmt, "fmt ");
    Put32(shortFmt, 4);
    Put32(shortFmt, 0);
    Bytes notWave = valid;
    std::memcpy(notWave.data() + 8, "AVI ", 4);

    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // The zero-channel and 12-bit cases set Align because the computed block size would be 0 and
    // 1, a second thing wrong with the file.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"text file", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE"},
        {"other RIFF", notWave, "not a RIFF/WAVE"},
        {"truncated data", truncated, "chunk 'data' runs past the end"},
        {"chunk size beyond the file", hugeChunk, "chunk 'fmt ' runs past the end"},
        {"no data chunk", noData, "no data chunk"},
        {"no format chunk", noFmt, "no format chunk"},
        {"short format chunk", shortFmt, "format chunk too short"},
        {"compressed", Make(Pcm(good).Tag(2).Bits(4)), "unsupported encoding 2"},
        {"no channels", Make(Pcm(good).Channels(0).Align(2)), "0 channels"},
        {"surround", Make(Pcm(Bytes(24, 0)).Channels(6)), "6 channels"},
        {"zero rate", Make(Pcm(good).Rate(0)), "sample rate 0"},
        {"12-bit", Make(Pcm(good).Bits(12).Align(2)), "12-bit"},
        {"64-bit float", Make(Pcm(Bytes(16, 0)).Tag(3).Bits(64)), "64-bit"},
        {"wrong block size", Make(Pcm(good).Align(3)), "block size 3"},
        {"no samples", Make(Pcm(Bytes{})), "no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Parse(c.bytes, error));
        EXPECT_NE(error.find("test.wav: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(WavReaderTest, EveryByteCutOfAGoodFileFailsCleanly) {
    Bytes data;
    for (int i = 0; i < 64; ++i) Put16(data, static_cast<unsigned>(i * 500));
    const Bytes valid = Make(Pcm(data).Extensible());
    // The file is 196 bytes long and the uncut one is left out, as it is valid. Even a cut between
    // two samples must fail, since the data chunk still claims 128 bytes.
    for (std::size_t cut = 0; cut < valid.size(); ++cut) {
        std::string error;
        const Bytes part(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(Parse(part, error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
    }
}

TEST(WavReaderTest, MissingAndUnreadableFilesAreErrorsNotCrashes) {
    std::string error;
    EXPECT_FALSE(WavReader::Load("/nonexistent/clip.wav", error));
    EXPECT_NE(error.find("/nonexistent/clip.wav: cannot open"), std::string::npos) << error;

    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("sc_wav_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto garbage = dir / "garbage.wav";
    std::ofstream(garbage, std::ios::binary) << "RIFF\x10\x00\x00\x00WAVEjunk";
    EXPECT_FALSE(WavReader::Load(garbage, error));
    EXPECT_NE(error.find("garbage.wav: "), std::string::npos) << error;
    EXPECT_FALSE(WavReader::Load(dir, error));  // a folder is not a clip
    std::filesystem::remove_all(dir);
}

TEST(WavReaderTest, EveryShippedClipIsMono22kPcm) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SC_ASSETS_DIR) / "sounds")) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string error;
        const auto w = WavReader::Load(entry.path(), error);
        ASSERT_TRUE(w) << error;
        EXPECT_EQ(w->channels, 1);
        EXPECT_EQ(w->sampleRate, 22050);
        EXPECT_GT(w->Seconds(), 0.03);
        ++count;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(count, 20);
}

}  // namespace
}  // namespace sc
