/*
 * Loads sounds by name and keeps each with its length and, if buffers are wanted, an OpenAL
 * buffer. Get resolves the name to a file, reads it and passes the samples to Insert, which builds
 * the entry. Clips live on the heap and a loaded one is not replaced, so the pointers handed out
 * stay valid until Clear or destruction. Creating and deleting buffers needs a current OpenAL
 * context.
 */
#include "frontend/audio/AudioClipCache.h"

#include <AL/al.h>

#include "engine/core/Log.h"
#include "engine/audio/WavReader.h"

namespace sc {

AudioClipCache::AudioClipCache(std::filesystem::path root, bool createBuffers)
    : root_(std::move(root)), createBuffers_(createBuffers) {}

AudioClipCache::~AudioClipCache() { Clear(); }

std::filesystem::path AudioClipCache::Resolve(std::string_view name) const {
    namespace fs = std::filesystem;
    const fs::path given(name);
    const fs::path base = given.is_absolute() ? given : root_ / given;
    std::error_code ec;
    // The first regular file wins: "click" tries click, click.wav, sounds/click and
    // sounds/click.wav under the root. The error code keeps an unreadable path from throwing.
    for (const fs::path& p : {base, fs::path(base.string() + ".wav"), root_ / "sounds" / given,
                              root_ / "sounds" / fs::path(std::string(name) + ".wav")}) {
        if (fs::is_regular_file(p, ec)) return p;
    }
    // With no match the plain path goes back, so the load fails on it and Get logs the error.
    return base;
}

const CachedClip* AudioClipCache::Get(std::string_view name) {
    if (name.empty()) return nullptr;
    // A remembered failure is found here too and gives nullptr without touching the disk.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::string error;
    auto data = WavReader::Load(Resolve(name), error);
    if (!data) {
        Log::Warning("audio: sound clip \"" + std::string(name) + "\" not loaded: " + error);
        clips_.emplace(std::string(name), nullptr);
        return nullptr;
    }
    return Insert(std::string(name), *data);
}

const CachedClip* AudioClipCache::Insert(const std::string& name, const WavData& data) {
    return Insert(name, data.sampleRate, data.channels, data.samples);
}

const CachedClip* AudioClipCache::Insert(const std::string& name, int sampleRate, int channels,
                                         std::span<const std::int16_t> samples) {
    // Only a loaded clip blocks the insert; a failed entry can still be filled.
    if (auto it = clips_.find(name); it != clips_.end() && it->second) return it->second.get();
    auto clip = std::make_unique<CachedClip>();
    clip->name = name;
    clip->channels = channels;
    const bool valid = sampleRate > 0 && (channels == 1 || channels == 2);
    // Counts whole frames: 88200 stereo samples at 44100 Hz are 44100 frames, or 1 second. Testing
    // valid first avoids dividing by zero channels or a zero rate.
    clip->seconds = valid ? static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) / sampleRate : 0.0;
    if (createBuffers_ && valid && !samples.empty()) {
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() == AL_NO_ERROR) {
            // Drops a trailing partial frame, as OpenAL rejects a size that is not a multiple of
            // the frame: 5 stereo samples become 4.
            const std::size_t whole = samples.size() - samples.size() % static_cast<std::size_t>(channels);
            alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                         static_cast<ALsizei>(whole * sizeof(std::int16_t)), sampleRate);
            if (alGetError() == AL_NO_ERROR) {
                clip->buffer = buffer;
            } else {
                // The clip is still stored with its length, so its voices can keep time without
                // sound.
                alDeleteBuffers(1, &buffer);
                Log::Warning("audio: sound clip \"" + name + "\" could not be handed to OpenAL");
            }
        }
    }
    const CachedClip* raw = clip.get();
    clips_[name] = std::move(clip);
    return raw;
}

std::size_t AudioClipCache::LoadedCount() const {
    std::size_t n = 0;
    for (const auto& [name, clip] : clips_) n += clip != nullptr;
    return n;
}

void AudioClipCache::Clear() {
    for (auto& [name, clip] : clips_) {
        if (clip && clip->buffer) alDeleteBuffers(1, &clip->buffer);
    }
    // Forgets failures as well, so a later Get tries those files again.
    clips_.clear();
}

}  // namespace sc
