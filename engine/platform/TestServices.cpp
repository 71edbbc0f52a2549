/*
 * Assembles the test set inside a folder the caller picks, then hands it out in the engine's form.
 * The folder must exist before the prefs store receives its path.
 */
#include "engine/platform/TestServices.h"

#include <stdexcept>

namespace sc {

TestServices TestServices::Create(const std::filesystem::path& dataFolder) {
    TestServices t;
    t.paths = std::make_shared<DataPaths>(dataFolder, DataFolderSource::Option);
    std::string error;
    if (!t.paths->EnsureDataFolder(&error)) throw std::runtime_error(error);
    t.app = std::make_shared<AppInfo>();
    t.app->SetPlatform(PlatformKind::LinuxPlayer);
    t.prefs = std::make_shared<FilePrefsStore>(t.paths->PrefsFilePath());
    t.language = std::make_shared<FixedLanguageProvider>(DeviceLanguage::English);
    t.clock = std::make_shared<FixedClock>();
    t.opener = std::make_shared<RecordingUrlOpener>();
    t.notifications = std::make_shared<RecordingNotificationService>();
    t.host = std::make_shared<RecordingHost>();
    return t;
}

// Copies the shared pointers, not the services, so a change made through a typed handle here
// reaches whoever holds the returned set.
Services TestServices::AsServices() const {
    Services s;
    s.paths = paths;
    s.app = app;
    s.prefs = prefs;
    s.language = language;
    s.clock = clock;
    // Converts to the interface pointer; the recorder stays reachable through this struct.
    s.opener = opener;
    s.notifications = notifications;
    s.host = host;
    return s;
}

}  // namespace sc
