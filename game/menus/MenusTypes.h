#pragma once

namespace sc {
// Registers the start-up, consent, rate-us and daily-reward components with the type registry.
void RegisterMenusTypes();
void RegisterStartupTypes();      // loading screen, consent, splash, rate-us
void RegisterDailyRewardTypes();  // daily reward and its reminder
}  // namespace sc
