/*
 * Copies the engine's audio state to the backend at the end of each frame. Sync sends the global
 * pause and the listener, marks the mirrors unseen, then walks the sources to create or refresh
 * their voices and drops the mirrors it did not meet. The backend's Update comes last, so it works
 * from the states just applied. Sources and one-shots both name their clips through ClipKey, which
 * inserts the samples before a voice refers to them.
 */
#include "frontend/audio/SceneAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sc {
namespace {

AudioPoint Point(const Vector3& v) { return {v.x, v.y, v.z}; }

// The slot fills the high 32 bits and the generation the low ones: slot 3, generation 2 gives
// 0x0000000300000002. A slot reused under another generation therefore gets a fresh mirror, not
// the old source's voice.
std::uint64_t HandleKey(const Object& o) {
    return (static_cast<std::uint64_t>(o.HandleSlot()) << 32) | o.HandleGeneration();
}

}  // namespace

SceneAudio::SceneAudio(AudioBackend& backend) : backend_(backend) {}

SceneAudio::~SceneAudio() {
    // Detach calls into the engine, so an engine still attached must be alive here.
    Detach();
    for (auto& [key, m] : mirrors_) {
        backend_.DestroyVoice(m.voice);
        for (auto& [id, shot] : m.shots) backend_.DestroyVoice(shot.voice);
    }
}

void SceneAudio::Attach(Engine& engine) {
    Detach();
    engine_ = &engine;
    engine.AddSubsystem(this);
}

void SceneAudio::Detach() {
    if (engine_) engine_->RemoveSubsystem(this);
    engine_ = nullptr;
}

void SceneAudio::EndFrame() { Sync(Time::unscaledDeltaTime()); }

const std::string& SceneAudio::ClipKey(const std::shared_ptr<AudioClip>& clip) {
    auto it = clipNames_.find(clip.get());
    // The address alone proves nothing, as a new clip may sit where a freed one was; the weak
    // owner must still lock to this very clip.
    if (it != clipNames_.end() && it->second.owner.lock() == clip) return it->second.key;
    // Only expired entries go, so the map can stay above 256 while that many clips are alive.
    if (clipNames_.size() > 256) std::erase_if(clipNames_, [](const auto& e) { return e.second.owner.expired(); });
    // A file clip is the same sound whenever it is loaded again; a clip made in code is its own.
    std::string key =
        clip->Path().starts_with("generated:") ? clip->Path() + "#" + std::to_string(++generated_) : clip->Path();
    // If generated_ was 4, a clip with the path "generated:beep" gets the key "generated:beep#5",
    // so two such clips never share samples.
    backend_.Clips().Insert(key, clip->frequency(), clip->channels(), clip->samples());
    // The output has what it needs (its own buffer, or nothing to play on): one copy, not two.
    clip->ReleaseSamples();
    auto& entry = clipNames_[clip.get()];
    entry = ClipName{clip, std::move(key)};
    // The reference lasts until the entry is erased or replaced; Sync copies the string at once.
    return entry.key;
}

void SceneAudio::Sync(double unscaledDelta) {
    backend_.SetPaused(AudioListener::pause());

    if (AudioListener* l = AudioListener::Active()) {
        const Transform* t = l->transform();
        listener_.position = Point(t->position());
        listener_.forward = Point(t->forward());
        listener_.up = Point(t->up());
    }
    // With no listener enabled the ears stay where they were last.
    listener_.volume = AudioListener::volume();
    backend_.SetListener(listener_);

    for (auto& [key, m] : mirrors_) m.seen = false;

    // No hook runs in here, so the list of sources holds still while it is walked.
    for (AudioSource* s : AudioSource::All()) {
        Mirror& m = mirrors_[HandleKey(*s)];
        m.seen = true;
        // Voice 0 means none yet, which is how a newly inserted mirror starts.
        if (!m.voice) m.voice = backend_.CreateVoice();

        AudioVoiceState& st = m.state;
        if (s->clip)
            st.clip = ClipKey(s->clip);
        else
            st.clip.clear();
        // A paused source still counts as playing, so a pause is not taken for a stop.
        st.playing = s->isPlaying() || s->isPaused();
        st.paused = s->isPaused();
        st.playSerial = static_cast<std::uint32_t>(s->playCount());
        st.loop = s->loop;
        st.mute = s->mute;
        // A music source at 0.8 with music volume 0.5 is sent as 0.4. The master volume travels
        // with the listener instead.
        st.volume = s->volume * (s->music ? AudioListener::musicVolume() : AudioListener::effectsVolume());
        st.pitch = s->pitch;
        // The blend becomes a plain switch: 0.49 is heard flat, 0.5 is fully spatial.
        st.spatial = s->spatialBlend >= 0.5f;
        st.position = Point(s->transform()->position());
        st.minDistance = s->minDistance;
        st.maxDistance = s->maxDistance;
        backend_.Apply(m.voice, st);

        // One-shots: a voice each, gone when the source drops the shot.
        const auto& shots = s->oneShots();
        // Both must be empty to skip: shots left in the mirror still have voices to destroy.
        if (shots.empty() && m.shots.empty()) continue;
        std::erase_if(m.shots, [&](const auto& e) {
            for (const auto& shot : shots)
                if (shot.id == e.first) return false;
            backend_.DestroyVoice(e.second.voice);
            return true;
        });
        for (const auto& shot : shots) {
            Shot& os = m.shots[shot.id];
            if (!os.voice) os.voice = backend_.CreateVoice();
            os.state.clip = ClipKey(shot.clip);
            os.state.playing = true;
            // The serial stays at 1, so later frames do not restart the shot; playing the sound
            // again takes a new id.
            os.state.playSerial = 1;
            os.state.loop = false;
            os.state.paused = st.paused;
            os.state.mute = st.mute;
            // The source's volume already includes the music or effects volume: 0.4 with a scale
            // of 0.5 gives 0.2.
            os.state.volume = st.volume * shot.volumeScale;
            os.state.pitch = st.pitch;
            os.state.spatial = st.spatial;
            os.state.position = st.position;
            os.state.minDistance = st.minDistance;
            os.state.maxDistance = st.maxDistance;
            backend_.Apply(os.voice, os.state);
        }
    }

    std::erase_if(mirrors_, [&](auto& e) {
        if (e.second.seen) return false;
        backend_.DestroyVoice(e.second.voice);
        for (auto& [id, shot] : e.second.shots) backend_.DestroyVoice(shot.voice);
        return true;
    });

    backend_.Update(unscaledDelta);
}

}  // namespace sc
