/*
 * Turns WAV bytes into interleaved 16-bit samples. Load checks the size on disk, reads the whole
 * file and passes it to Parse, which walks the chunks, then validates the format, then converts.
 * Nothing is decoded until the walk ends, so the format and data chunks may come in either order.
 * A failure returns no value and sets a message that starts with the source name; success leaves
 * the error string untouched.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

namespace sc {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, so the host's byte order and the alignment of p do not matter: 0x44 0xAC
// gives 0xAC44, which is 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of an int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string Printable(const std::uint8_t* tag) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (tag[i] >= 32 && tag[i] < 127) ? static_cast<char>(tag[i]) : '?';
    return s;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Relies on Parse having checked the tag and bit depth: p must have bits / 8 readable bytes, and
// the default case stands for 32-bit PCM alone.
std::int16_t Convert(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float v;
        std::memcpy(&v, p, 4);
        // NaN would pass through the clamp and has no meaningful integer value, so it becomes
        // silence, as do the infinities.
        if (!std::isfinite(v)) v = 0.0f;
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    switch (f.bits) {
        case 8:
            // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
        case 16:
            return static_cast<std::int16_t>(U16(p));
        case 24:
            // Skips the lowest byte: 0x56 0x34 0x12 gives 0x1234.
            return static_cast<std::int16_t>(U16(p + 1));
        default:
            return static_cast<std::int16_t>(U16(p + 2));  // 32: keep the top half
    }
}

}  // namespace

std::optional<WavData> WavReader::Parse(std::span<const std::uint8_t> bytes, std::string_view source,
                                        std::string& error) {
    auto fail = [&](const std::string& why) -> std::optional<WavData> {
        error = std::string(source) + ": " + why;
        return std::nullopt;
    };
    if (bytes.size() < 12) return fail("too short to be a WAV file (" + std::to_string(bytes.size()) + " bytes)");
    if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    // The RIFF size is often wrong in files from careless writers; the chunks themselves are checked.
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t pos = 12;
    // Fewer than 8 trailing bytes cannot hold a chunk header and are ignored.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* head = bytes.data() + pos;
        const std::uint32_t size = U32(head + 4);
        const std::size_t body = pos + 8;
        // Compares with the bytes left instead of adding size to body, so a huge declared size
        // cannot overflow the sum.
        if (size > bytes.size() - body) {
            return fail("chunk '" + Printable(head) + "' runs past the end of the file (" + std::to_string(size) +
                        " bytes declared, " + std::to_string(bytes.size() - body) + " left)");
        }
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16) return fail("format chunk too short (" + std::to_string(size) + " bytes)");
            const std::uint8_t* p = bytes.data() + body;
            Format f;
            f.tag = U16(p);
            f.channels = U16(p + 2);
            // The cap keeps the value positive as an int; a capped rate still fails the range
            // check below.
            f.rate = static_cast<int>(std::min<std::uint32_t>(U32(p + 4), 1u << 30));
            f.blockAlign = U16(p + 12);
            f.bits = U16(p + 14);
            if (f.tag == kFormatExtensible) {
                if (size < 40) return fail("extensible format chunk too short (" + std::to_string(size) + " bytes)");
                f.tag = U16(p + 24);  // first two bytes of the sub-format GUID carry the plain tag
            }
            // A later format chunk replaces an earlier one, while for data the first chunk is
            // kept.
            format = f;
        } else if (std::memcmp(head, "data", 4) == 0 && !haveData) {
            data = bytes.subspan(body, size);
            haveData = true;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 26.
        pos = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (!format) return fail("no format chunk");
    if (!haveData) return fail("no data chunk");

    const Format& f = *format;
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        return fail("unsupported encoding " + std::to_string(f.tag) + " (only PCM and 32-bit float are read)");
    if (f.channels < 1 || f.channels > 2)
        return fail(std::to_string(f.channels) + " channels (only mono and stereo are read)");
    if (f.rate < 1000 || f.rate > 384000) return fail("sample rate " + std::to_string(f.rate) + " Hz is out of range");
    const bool bitsOk =
        f.tag == kFormatFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!bitsOk) return fail(std::to_string(f.bits) + "-bit samples are not supported for this encoding");
    const int bytesPerSample = f.bits / 8;
    // With this check the block size is nonzero for the division below, and samples lie back to
    // back: 16-bit stereo must have a block of 4.
    if (f.blockAlign != bytesPerSample * f.channels)
        return fail("block size " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
                    " channel(s) of " + std::to_string(f.bits) + " bits");
    const std::size_t frames = data.size() / static_cast<std::size_t>(f.blockAlign);  // a torn last frame is dropped
    if (frames == 0) return fail("no samples");

    WavData out;
    out.sampleRate = f.rate;
    out.channels = f.channels;
    out.samples.resize(frames * static_cast<std::size_t>(f.channels));
    // Counts samples, not frames, so the left and right values keep their interleaved order.
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = Convert(data.data() + i * static_cast<std::size_t>(bytesPerSample), f);
    return out;
}

std::optional<WavData> WavReader::Load(const std::filesystem::path& path, std::string& error) {
    const std::string name = path.string();
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = name + ": cannot open (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = name + ": " + std::to_string(size) + " bytes is too large for a sound clip";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short, as when the file shrank after its size was taken, also lands
    // here.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = name + ": cannot read";
        return std::nullopt;
    }
    return Parse(bytes, name, error);
}

}  // namespace sc
