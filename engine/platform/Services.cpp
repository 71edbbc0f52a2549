/*
 * Builds the real service set in dependency order. The data folder is resolved and created first,
 * because the prefs and the host are given file paths taken from it. A failure there throws before
 * any other service exists.
 */
#include "engine/platform/Services.h"

#include <stdexcept>

#include "engine/platform/DesktopHost.h"
#include "engine/platform/DesktopNotificationService.h"
#include "engine/platform/EnvLanguageProvider.h"
#include "engine/platform/FilePrefsStore.h"
#include "engine/platform/FixedLanguageProvider.h"
#include "engine/platform/SystemClock.h"
#include "engine/platform/XdgUrlOpener.h"

namespace sc {

Services Services::Desktop(const DesktopServiceOptions& options) {
    Services s;
    s.paths = std::make_shared<DataPaths>(DataPaths::Resolve(options.dataDir));
    std::string error;
    if (!s.paths->EnsureDataFolder(&error)) throw std::runtime_error(error);
    s.app = std::make_shared<AppInfo>();
    s.prefs = std::make_shared<FilePrefsStore>(s.paths->PrefsFilePath());
    if (options.language) {
        s.language = std::make_shared<FixedLanguageProvider>(*options.language);
    } else {
        s.language = std::make_shared<EnvLanguageProvider>();
    }
    // One clock object goes into the set and to the notification service, so both work from the
    // same time.
    auto clock = std::make_shared<SystemClock>();
    s.clock = clock;
    s.opener = std::make_shared<XdgUrlOpener>();
    s.notifications = std::make_shared<DesktopNotificationService>(clock);
    // Needs s.app filled in already, or the host would get a null pointer.
    s.host = std::make_shared<DesktopHost>(s.paths->ChannelSettingsPath(), s.app);
    return s;
}

}  // namespace sc
