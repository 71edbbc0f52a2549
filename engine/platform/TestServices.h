#pragma once
// TestServices: a service set for tests and scenarios. Real files (prefs, paths) inside the given
// folder; doubles for everything that would reach outside the process or depend on the machine:
// a fixed language and clock, a recording opener, notifications and host.

#include <filesystem>
#include <memory>

#include "engine/platform/FilePrefsStore.h"
#include "engine/platform/FixedClock.h"
#include "engine/platform/FixedLanguageProvider.h"
#include "engine/platform/RecordingHost.h"
#include "engine/platform/RecordingNotificationService.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/Services.h"

namespace sc {

struct TestServices {
    std::shared_ptr<DataPaths> paths;
    std::shared_ptr<AppInfo> app;
    std::shared_ptr<FilePrefsStore> prefs;
    std::shared_ptr<FixedLanguageProvider> language;
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<RecordingUrlOpener> opener;
    std::shared_ptr<RecordingNotificationService> notifications;
    std::shared_ptr<RecordingHost> host;

    // Creates `dataFolder` if needed (throws std::runtime_error if it cannot). The platform is
    // LinuxPlayer and the language English until a test says otherwise.
    static TestServices Create(const std::filesystem::path& dataFolder);

    // The same objects as the engine sees them.
    Services AsServices() const;
};

}  // namespace sc
