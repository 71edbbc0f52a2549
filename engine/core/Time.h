// Frame timing. Everything gameplay does over time reads these.
#pragma once

namespace sc {

struct TimeState {
    float deltaTime = 0;            // scaled, of the current frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;   // the physics step
    float timeScale = 1;
    float time = 0;                 // scaled time since start
    float unscaledTime = 0;
    float timeSinceLevelLoad = 0;
    float fixedTime = 0;
    float maximumDeltaTime = 1.0f / 3.0f;
    long frameCount = 0;
    bool inFixedStep = false;
    float fixedAccumulator = 0;
};

class Time {
public:
    // Inside FixedUpdate this is the fixed step, as physics code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static float time();
    static float unscaledTime();
    static float timeSinceLevelLoad();
    static float fixedTime();
    static long frameCount();
};

}  // namespace sc
