#pragma once
// What the scene asks of one sound source and of the listener, in world terms. The backend makes
// OpenAL match these each frame; it never decides any of them itself.

#include <cstdint>
#include <string>

namespace sc {

// World coordinates: y up, z forward, x right (left-handed).
struct AudioPoint {
    float x = 0, y = 0, z = 0;
};

struct AudioVoiceState {
    std::string clip;              // clip name under the assets folder ("sounds/click.wav"); empty = none
    bool enabled = true;           // a disabled source is silent and stopped
    bool playing = false;          // the source has been told to play
    std::uint32_t playSerial = 0;  // bumped by every Play(): restarts the clip from its start
    bool paused = false;           // the source's own pause (the global pause is separate)
    bool loop = false;
    bool mute = false;           // muted sources keep running, silently
    float volume = 1.0f;         // 0..1; not a number is silence
    float pitch = 1.0f;          // speed and pitch together; 0..10, not a number is 1
    bool spatial = false;        // false: heard the same wherever it is (music, interface)
    AudioPoint position;         // world position, for spatial sources
    float minDistance = 1.0f;    // full loudness within this distance
    float maxDistance = 500.0f;  // no further fall-off beyond this one
};

struct AudioListenerState {
    AudioPoint position;
    AudioPoint forward{0, 0, 1};
    AudioPoint up{0, 1, 0};
    float volume = 1.0f;  // master volume
};

// What a voice is doing now, as the backend sees it.
struct AudioVoiceStatus {
    bool playing = false;  // started and not yet ended or stopped (also while paused)
    bool paused = false;   // held by its own pause or by the global pause
    double time = 0.0;     // seconds into the clip
};

}  // namespace sc
