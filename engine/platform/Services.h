#pragma once
// Services: every platform service the engine and the game reach, held together so the engine
// can own one set and tests can swap in another. Desktop() builds the real set; TestServices
// builds one with doubles and keeps typed handles on them.

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/AppInfo.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/LanguageProvider.h"
#include "engine/platform/NotificationService.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/UrlOpener.h"

namespace sc {

struct DesktopServiceOptions {
    std::optional<std::string> dataDir;        // --data-dir
    std::optional<DeviceLanguage> language;    // overrides the environment's language
};

struct Services {
    std::shared_ptr<DataPaths> paths;
    std::shared_ptr<AppInfo> app;
    std::shared_ptr<PrefsStore> prefs;
    std::shared_ptr<LanguageProvider> language;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<UrlOpener> opener;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<HostBridge> host;

    // Resolves and creates the data folder, loads the prefs. Throws std::runtime_error when the
    // data folder cannot be worked out or created.
    static Services Desktop(const DesktopServiceOptions& options = {});
};

}  // namespace sc
