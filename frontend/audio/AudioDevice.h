#pragma once
// The OpenAL device and context: the machine's default output, an in-memory loopback device that
// tests and tools render from, or none at all. A machine without a sound card gets none, says so
// once in the log, and the game runs on in silence.

#include <memory>
#include <string>
#include <vector>

struct ALCdevice_struct;   // OpenAL's ALCdevice, kept out of this header
struct ALCcontext_struct;  // ALCcontext

namespace sc {

class AudioDevice {
public:
    enum class Kind { Silent, Output, Loopback };

    // The default output device; silent when there is none.
    static std::unique_ptr<AudioDevice> OpenOutput();
    // A loopback device mixing stereo float at `sampleRate`; silent when the extension is missing.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate);
    static std::unique_ptr<AudioDevice> OpenSilent();

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Kind GetKind() const { return kind_; }
    bool Audible() const { return kind_ != Kind::Silent; }
    const std::string& Name() const { return name_; }
    int SampleRate() const { return rate_; }
    // Makes this device's context current (after another device was used).
    void MakeCurrent() const;
    // Loopback only: mixes `frames` stereo frames into `out` (interleaved left, right).
    bool Render(std::vector<float>& out, int frames);
    // False once an output device has been unplugged.
    bool Connected() const;

private:
    AudioDevice() = default;
    Kind kind_ = Kind::Silent;
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    std::string name_;
    int rate_ = 0;
    void* render_ = nullptr;  // alcRenderSamplesSOFT
};

}  // namespace sc
