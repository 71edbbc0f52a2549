#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <map>

#include "engine/core/ProjectSettings.h"

namespace sc {
namespace {
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

bool AudioClip::ParseWav(const std::vector<uint8_t>& b, std::vector<int16_t>& samples, int& frequency, int& channels,
                         std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    size_t pos = 12;
    int format = 0, bits = 0;
    channels = 0;
    frequency = 0;
    bool haveFmt = false;
    while (pos + 8 <= b.size()) {
        uint32_t size = U32(&b[pos + 4]);
        const uint8_t* body = &b[pos + 8];
        size_t avail = b.size() - pos - 8;
        if (size > avail) {
            error = "chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            if (size < 16) {
                error = "fmt chunk too short";
                return false;
            }
            format = U16(body);
            channels = U16(body + 2);
            frequency = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // extensible: sub-format
            haveFmt = true;
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            if (!haveFmt) {
                error = "data before fmt";
                return false;
            }
            if (format != 1 || (bits != 16 && bits != 8) || channels < 1 || channels > 2 || frequency <= 0 ||
                frequency > 384000) {
                error = "only 8- or 16-bit PCM, mono or stereo, is supported";
                return false;
            }
            if (bits == 16) {
                samples.resize(size / 2);
                for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(U16(body + 2 * i));
            } else {
                samples.resize(size);
                for (size_t i = 0; i < size; ++i) samples[i] = static_cast<int16_t>((body[i] - 128) << 8);
            }
            samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    error = "no data chunk";
    return false;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    // Clips are shared: every source naming the same file plays the same samples.
    static std::map<std::string, std::weak_ptr<AudioClip>> cache;
    if (auto it = cache.find(path); it != cache.end())
        if (auto c = it->second.lock()) return c;
    std::string file = path.starts_with("/") ? path : ProjectSettings::AssetsDir() + "/" + path;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open sound " + path;
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = std::make_shared<AudioClip>();
    if (!ParseWav(bytes, clip->samples_, clip->frequency_, clip->channels_, error)) {
        error = "sound " + path + ": " + error;
        return nullptr;
    }
    clip->path_ = path;
    size_t slash = path.find_last_of('/');
    clip->name_ = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (auto dot = clip->name_.rfind('.'); dot != std::string::npos) clip->name_.resize(dot);
    cache[path] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples, int frequency,
                                                  int channels) {
    auto c = std::make_shared<AudioClip>();
    c->name_ = name;
    c->path_ = "generated:" + name;
    c->samples_ = std::move(samples);
    c->frequency_ = frequency;
    c->channels_ = channels;
    return c;
}

}  // namespace sc
