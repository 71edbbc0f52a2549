/*
 * Answers time queries from the current engine's TimeState; deltaTime and time switch to their
 * fixed-step values while inFixedStep is set.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace sc {
namespace {
// With no current engine, reads and SetTimeScale share one static fallback, which starts at the
// TimeState defaults.
TimeState& T() {
    static TimeState none;
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time : none;
}
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::timeScale() { return T().timeScale; }
// Negative scales become 0, so -0.5 stores 0; there is no upper limit.
void Time::SetTimeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
float Time::time() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::unscaledTime() { return T().unscaledTime; }
float Time::timeSinceLevelLoad() { return T().timeSinceLevelLoad; }
float Time::fixedTime() { return T().fixedTime; }
long Time::frameCount() { return T().frameCount; }

}  // namespace sc
