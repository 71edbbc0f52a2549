/*
 * Opens and closes the OpenAL device and context, either on the system's output or on a loopback
 * device that renders into memory. Both ways start from a silent object and set its kind only once
 * the context is current; on failure they return that object without device or context, not null.
 * Render works for loopback only, while Connected mainly serves real outputs.
 */
#include "frontend/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/core/Log.h"

namespace sc {

std::unique_ptr<AudioDevice> AudioDevice::OpenSilent() { return std::unique_ptr<AudioDevice>(new AudioDevice()); }

std::unique_ptr<AudioDevice> AudioDevice::OpenOutput() {
    auto d = OpenSilent();
    d->device_ = alcOpenDevice(nullptr);
    if (!d->device_) {
        Log::Warning("audio: no output device, the game runs silent");
        return d;
    }
    d->context_ = alcCreateContext(d->device_, nullptr);
    if (!d->context_ || !alcMakeContextCurrent(d->context_)) {
        Log::Warning("audio: cannot start OpenAL on the output device, the game runs silent");
        // The context goes before its device, and both pointers are cleared so the destructor does
        // not free them again.
        if (d->context_) alcDestroyContext(d->context_);
        alcCloseDevice(d->device_);
        d->context_ = nullptr;
        d->device_ = nullptr;
        return d;
    }
    d->kind_ = Kind::Output;
    if (const ALCchar* n = alcGetString(d->device_, ALC_ALL_DEVICES_SPECIFIER))
        d->name_ = n;
    else if (const ALCchar* m = alcGetString(d->device_, ALC_DEVICE_SPECIFIER))
        d->name_ = m;
    // The context was made without attributes, so the device chose the rate and has to be asked
    // for it.
    ALCint rate = 0;
    alcGetIntegerv(d->device_, ALC_FREQUENCY, 1, &rate);
    d->rate_ = rate;
    Log::Info("audio: output " + d->name_ + " at " + std::to_string(rate) + " Hz");
    return d;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate) {
    auto d = OpenSilent();
    // Asked with a null device because none is open yet; the functions of the extension must then
    // be fetched by name.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Warning("audio: OpenAL has no loopback device: rendering to memory is not possible");
        return d;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (!open || !render) return d;
    d->device_ = open(nullptr);
    if (!d->device_) {
        Log::Warning("audio: cannot open an OpenAL loopback device");
        return d;
    }
    // Pairs of key and value, ended by 0. Stereo floats must match the buffer size in Render,
    // which counts two floats a frame.
    const ALCint attrs[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    d->context_ = alcCreateContext(d->device_, attrs);
    if (!d->context_ || !alcMakeContextCurrent(d->context_)) {
        Log::Warning("audio: cannot start OpenAL on a loopback device");
        if (d->context_) alcDestroyContext(d->context_);
        alcCloseDevice(d->device_);
        d->context_ = nullptr;
        d->device_ = nullptr;
        return d;
    }
    d->kind_ = Kind::Loopback;
    d->name_ = "loopback";
    d->rate_ = sampleRate;
    d->render_ = reinterpret_cast<void*>(render);
    return d;
}

AudioDevice::~AudioDevice() {
    if (context_) {
        // A current context cannot be destroyed, so it is released first, but only if it is this
        // one: another device's context stays in place.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

void AudioDevice::MakeCurrent() const {
    // Without a context this does nothing, so whichever context was current remains so.
    if (context_) alcMakeContextCurrent(context_);
}

bool AudioDevice::Render(std::vector<float>& out, int frames) {
    if (kind_ != Kind::Loopback || frames <= 0) return false;
    // Two floats a frame, left and right: 480 frames need 960. When the call returns false, the
    // vector is left as it was.
    out.resize(static_cast<std::size_t>(frames) * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_)(device_, out.data(), frames);
    return true;
}

bool AudioDevice::Connected() const {
    // Loopback always counts as connected, and a silent device never does.
    if (kind_ != Kind::Output) return kind_ == Kind::Loopback;
    // Without the extension a loss cannot be detected, so the output is taken as present.
    if (!alcIsExtensionPresent(device_, "ALC_EXT_disconnect")) return true;
    // Starting at 1 means a failed query does not report a loss.
    ALCint connected = 1;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    return connected != 0;
}

}  // namespace sc
