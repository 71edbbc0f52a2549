#pragma once
// Clips by name, each loaded once. A clip that fails to load is remembered as failed and logged
// once, so a missing file costs one line, not one a frame.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/WavData.h"

namespace sc {

struct CachedClip {
    std::string name;
    unsigned int buffer = 0;  // OpenAL buffer; 0 on a silent device
    double seconds = 0.0;
    int channels = 0;
};

class AudioClipCache {
public:
    // `root` is the assets folder; `createBuffers` is false on a silent device, where clips are
    // still read for their lengths.
    AudioClipCache(std::filesystem::path root, bool createBuffers);
    ~AudioClipCache();
    AudioClipCache(const AudioClipCache&) = delete;
    AudioClipCache& operator=(const AudioClipCache&) = delete;

    // The clip, or nullptr when it cannot be loaded. Names are paths under the root ("sounds/click.wav");
    // ".wav" may be left off, and a bare name is also looked for in "sounds/".
    const CachedClip* Get(std::string_view name);
    // Adds a clip made in code, or loaded elsewhere, under `name`; a name already loaded keeps its clip.
    const CachedClip* Insert(const std::string& name, const WavData& data);
    const CachedClip* Insert(const std::string& name, int sampleRate, int channels,
                             std::span<const std::int16_t> samples);
    std::size_t LoadedCount() const;
    // Deletes every buffer; sources must no longer use them.
    void Clear();

private:
    std::filesystem::path Resolve(std::string_view name) const;
    std::filesystem::path root_;
    bool createBuffers_;
    std::map<std::string, std::unique_ptr<CachedClip>, std::less<>> clips_;  // nullptr = failed
};

}  // namespace sc
