/*
 * Turns per-frame voice states into OpenAL source calls and reports back what each voice is doing.
 * Apply looks the voice up by id, binds its clip, sends the properties that changed, starts or
 * stops it, then lets SyncHold issue the real play or pause and Poll notice a natural end. A voice
 * without a source or buffer goes through the same phases on its own clock, which Update advances.
 * Pauses reach a voice through its held flag, so both kinds honour them alike.
 */
#include "frontend/audio/AudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Log.h"

namespace sc {
namespace {

// An id holds the slot number plus one in its low 20 bits and the slot's generation in the upper
// 12: slot 0 at generation 3 gives 0x00300001.
constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;

// The finite test comes first because std::clamp would let a NaN through to OpenAL or the clock.
float Sane(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
bool Finite(const AudioPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool Same(const AudioPoint& a, const AudioPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

AudioBackend::AudioBackend(std::unique_ptr<AudioDevice> device, std::filesystem::path assetsRoot)
    : device_(device ? std::move(device) : AudioDevice::OpenSilent()) {
    // The clip cache may create buffers and the calls below need a context, so this has to come
    // first.
    device_->MakeCurrent();
    clips_ = std::make_unique<AudioClipCache>(std::move(assetsRoot), device_->Audible());
    if (device_->Audible()) {
        // Unity-style logarithmic roll-off; no Doppler, the scene gives no velocities.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alDopplerFactor(0.0f);
    }
}

AudioBackend::~AudioBackend() {
    // The deletes below act on the current context, which may by now belong to another device.
    device_->MakeCurrent();
    for (Voice& v : voices_) {
        if (v.source) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
            v.source = 0;
        }
    }
    clips_->Clear();  // buffers go only once no source holds them
}

// ---- Voices ---------------------------------------------------------------------------------------

AudioBackend::VoiceId AudioBackend::CreateVoice() {
    // Takes the first free slot, so the vector grows only when every slot is in use. Growth can
    // move the voices: a pointer from Find must not be kept across this call.
    std::size_t index = 0;
    while (index < voices_.size() && voices_[index].used) ++index;
    if (index == voices_.size()) {
        // Index 1048574 is the last that fits, since index + 1 must stay within 20 bits and not
        // spill into the generation.
        if (index >= kIndexMask) return 0;
        voices_.emplace_back();
    }
    Voice& v = voices_[index];
    // The generation outlives the reset; otherwise an id from the slot's earlier use would match
    // again.
    const std::uint32_t generation = v.generation;
    v = Voice{};
    v.used = true;
    v.generation = generation;
    if (device_->Audible()) {
        // Clears any older error, so the check below speaks only for alGenSources.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR) {
            v.source = source;
        } else if (!warnedSources_) {
            warnedSources_ = true;
            Log::Warning("audio: out of OpenAL sources: further sounds keep time silently");
        }
    }
    // Adding one to the index keeps the id from ever being 0, even for slot 0 at generation 0.
    return ((generation & kGenerationMask) << kIndexBits) | static_cast<std::uint32_t>(index + 1);
}

AudioBackend::Voice* AudioBackend::Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const AudioBackend*>(this)->Find(id));
}

const AudioBackend::Voice* AudioBackend::Find(VoiceId id) const {
    const std::uint32_t slot = id & kIndexMask;
    // Rejects 0, the id of no voice, as well as slots that were never created.
    if (slot == 0 || slot > voices_.size()) return nullptr;
    const Voice& v = voices_[slot - 1];
    // The id carries just 12 bits of the generation, so the stored one is masked before comparing.
    if (!v.used || (v.generation & kGenerationMask) != (id >> kIndexBits)) return nullptr;
    return &v;
}

void AudioBackend::DestroyVoice(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    if (v->source) {
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
        alDeleteSources(1, &v->source);
    }
    const std::uint32_t next = v->generation + 1;
    *v = Voice{};
    v->generation = next;  // stale ids now miss
}

std::size_t AudioBackend::VoiceCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

// A voice is heard through OpenAL only with a source and a buffer; otherwise it keeps its own clock.
static bool Heard(unsigned int source, const CachedClip* clip) { return source != 0 && clip && clip->buffer != 0; }

// Only readies the voice. Rewinding puts even a playing or stopped source into AL_INITIAL, from
// which SyncHold plays it, so a voice started during a pause waits for the pause to end.
void AudioBackend::Start(Voice& v) {
    v.phase = Phase::Playing;
    v.clock = 0.0;
    if (Heard(v.source, v.clip)) alSourceRewind(v.source);  // back to the start; SyncHold lets it go
}

void AudioBackend::Stop(Voice& v) {
    if (v.source) alSourceStop(v.source);
    v.phase = Phase::Idle;
    v.clock = 0.0;
}

void AudioBackend::SyncHold(Voice& v) {
    // Set before the early return because voices on their own clock need it too: Update and
    // StatusOf read it.
    v.held = paused_ || v.ownPause;
    if (v.phase != Phase::Playing || !Heard(v.source, v.clip)) return;
    // AL_STOPPED is left alone below: playing it would restart a clip that has just run out,
    // before Poll could mark it as ended.
    ALint state = AL_INITIAL;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (v.held && state == AL_PLAYING)
        alSourcePause(v.source);
    else if (!v.held && (state == AL_PAUSED || state == AL_INITIAL))
        alSourcePlay(v.source);
}

void AudioBackend::Poll(Voice& v) {
    if (v.phase != Phase::Playing || !Heard(v.source, v.clip)) return;
    // Starting from AL_PLAYING means a failed query does not end the voice.
    ALint state = AL_PLAYING;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) v.phase = Phase::Ended;
}

AudioVoiceStatus AudioBackend::Apply(VoiceId id, const AudioVoiceState& s) {
    Voice* found = Find(id);
    if (!found) return {};
    Voice& v = *found;

    // Stopping comes before the buffer change because OpenAL refuses a new buffer on a playing or
    // paused source. Clearing wanted makes the test further down start the new clip even when
    // playSerial is unchanged.
    if (s.clip != v.clipName) {
        // A new clip starts from its beginning if the source is still meant to play.
        Stop(v);
        v.clipName = s.clip;
        v.clip = s.clip.empty() ? nullptr : clips_->Get(s.clip);
        if (v.source) alSourcei(v.source, AL_BUFFER, v.clip ? static_cast<ALint>(v.clip->buffer) : 0);
        v.wanted = false;
    }

    v.loop = s.loop;
    // Kept for voices without a source too, since Update scales their clock by it.
    v.pitch = Sane(s.pitch, 0.0f, 10.0f, 1.0f);
    v.ownPause = s.paused;
    if (v.source) {
        // A volume that is not finite becomes silence, not full gain.
        const float gain = s.mute ? 0.0f : Sane(s.volume, 0.0f, 1.0f, 0.0f);
        // The cached values begin outside the valid ranges (gain at -1), so the first Apply sends
        // them all.
        if (gain != v.gain) alSourcef(v.source, AL_GAIN, v.gain = gain);
        if (v.pitch != v.alPitch) alSourcef(v.source, AL_PITCH, v.alPitch = v.pitch);
        if (static_cast<int>(s.loop) != v.alLoop)
            alSourcei(v.source, AL_LOOPING, (v.alLoop = s.loop) ? AL_TRUE : AL_FALSE);
        // A non-spatial sound sits on the listener with no roll-off, so distance never fades it. A
        // spatial one has factor 1: with reference distance 1, at distance 4 its gain is 1 / (1 +
        // 3) = 0.25.
        const int relative = s.spatial ? 0 : 1;
        if (relative != v.relative) {
            alSourcei(v.source, AL_SOURCE_RELATIVE, (v.relative = relative) ? AL_TRUE : AL_FALSE);
            alSourcef(v.source, AL_ROLLOFF_FACTOR, relative ? 0.0f : 1.0f);
        }
        const AudioPoint p = s.spatial && Finite(s.position) ? s.position : AudioPoint{};
        if (!Same(p, v.position)) {
            v.position = p;
            alSource3f(v.source, AL_POSITION, p.x, p.y, -p.z);
        }
        const float ref = s.spatial ? Sane(s.minDistance, 0.01f, 1e6f, 1.0f) : 1.0f;
        // The maximum never falls below the reference: a minimum of 600 with a maximum of 500
        // gives 600 for both.
        const float far = s.spatial ? std::max(ref, Sane(s.maxDistance, 0.01f, 1e7f, 500.0f)) : FLT_MAX;
        if (ref != v.refDistance) alSourcef(v.source, AL_REFERENCE_DISTANCE, v.refDistance = ref);
        if (far != v.maxDistance) alSourcef(v.source, AL_MAX_DISTANCE, v.maxDistance = far);
    }

    // A voice that ended stays Ended while it is still wanted with the same playSerial, so it does
    // not replay each frame. A changed serial restarts it, even in mid-clip. Disabling it stops
    // it, and enabling it again starts from the beginning.
    const bool wanted = s.enabled && s.playing && v.clip != nullptr;
    if (!wanted) {
        if (v.phase != Phase::Idle) Stop(v);
    } else if (!v.wanted || s.playSerial != v.playSerial) {
        Start(v);
    }
    v.wanted = wanted;
    v.playSerial = s.playSerial;
    // Poll follows, so a clip that ran out since the last frame already shows in the status
    // returned.
    SyncHold(v);
    Poll(v);
    return StatusOf(v);
}

AudioVoiceStatus AudioBackend::Status(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? StatusOf(*v) : AudioVoiceStatus{};
}

AudioVoiceStatus AudioBackend::StatusOf(const Voice& v) const {
    AudioVoiceStatus st;
    st.playing = v.phase == Phase::Playing;
    // A held voice counts as playing and paused at once.
    st.paused = st.playing && v.held;
    if (st.playing) {
        if (Heard(v.source, v.clip)) {
            ALfloat offset = 0.0f;
            alGetSourcef(v.source, AL_SEC_OFFSET, &offset);
            st.time = offset;
        } else {
            st.time = v.clock;
        }
    }
    return st;
}

// ---- Listener, pause, frame ---------------------------------------------------------------------

void AudioBackend::SetListener(const AudioListenerState& l) {
    if (!device_->Audible()) return;
    if (Finite(l.position)) alListener3f(AL_POSITION, l.position.x, l.position.y, -l.position.z);
    // Squared lengths: a vector no longer than 1e-6 gives no direction. Bad vectors or positions
    // are skipped, and OpenAL keeps the last good ones.
    const float fl = l.forward.x * l.forward.x + l.forward.y * l.forward.y + l.forward.z * l.forward.z;
    const float ul = l.up.x * l.up.x + l.up.y * l.up.y + l.up.z * l.up.z;
    if (Finite(l.forward) && Finite(l.up) && fl > 1e-12f && ul > 1e-12f) {
        const ALfloat orientation[6] = {l.forward.x, l.forward.y, -l.forward.z, l.up.x, l.up.y, -l.up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
    alListenerf(AL_GAIN, Sane(l.volume, 0.0f, 1.0f, 0.0f));
}

void AudioBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // SyncHold combines this with the voice's own pause, so lifting the global one does not
    // release a voice paused by itself.
    for (Voice& v : voices_)
        if (v.used) SyncHold(v);
}

void AudioBackend::Update(double unscaledDelta) {
    if (device_->GetKind() == AudioDevice::Kind::Output && !warnedDisconnect_ && !device_->Connected()) {
        warnedDisconnect_ = true;
        Log::Warning("audio: output device lost, the game runs silent");
    }
    // Bad or negative frame times count as zero, so a clock never runs backwards.
    const double dt = std::isfinite(unscaledDelta) ? std::max(0.0, unscaledDelta) : 0.0;
    for (Voice& v : voices_) {
        if (!v.used || v.phase != Phase::Playing) continue;
        if (Heard(v.source, v.clip)) {
            Poll(v);
            continue;
        }
        if (v.held) continue;
        const double length = v.clip ? v.clip->seconds : 0.0;
        v.clock += dt * v.pitch;
        // Ends an empty clip even if it loops, and keeps a zero length out of the fmod below.
        if (length <= 0.0) {
            v.phase = Phase::Ended;
        } else if (v.clock >= length) {
            if (v.loop) {
                // Keeps the overshoot, so the loop stays in time: with a length of 2.0, a clock at
                // 2.05 goes on from 0.05. A step longer than the whole clip wraps as well.
                v.clock = std::fmod(v.clock, length);
            } else {
                v.phase = Phase::Ended;
                v.clock = 0.0;
            }
        }
    }
}

}  // namespace sc
