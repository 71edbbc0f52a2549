#pragma once

namespace sc {
// Registers the menu components with the type registry.
void RegisterMenusTypes();
void RegisterStartupTypes();      // loading screen, consent, splash, rate-us
void RegisterDailyRewardTypes();  // daily reward and its reminder
void RegisterMainMenuTypes();     // main menu and coin store
void RegisterLevelSelectTypes();  // level selection and chapter unlock
void RegisterLoadoutTypes();      // bike, character and gun screens
// The menus' answers to the level director, in the running engine.
void InstallMenusHooks();
}  // namespace sc
