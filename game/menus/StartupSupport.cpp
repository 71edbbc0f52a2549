/*
 * Looks up shared services afresh at each call and turns a missing one into a logged error and a
 * false or null result, which callers have to check.
 */
#include "game/menus/StartupSupport.h"

#include "engine/core/Log.h"
#include "engine/platform/ActiveServices.h"
#include "game/services/NoticeGuard.h"
#include "game/state/DataHandler.h"

namespace sc::startup {

void SendNotice(const std::string& what, const std::function<void()>& send) { NoticeGuard::Send(what, send); }

bool ReloadRecord(const std::string& who) {
    DataHandler* d = DataHandler::Instance();
    if (!d) {
        Log::Error(who + ": no DataHandler is loaded, so the saved game cannot be read");
        return false;
    }
    d->ReloadData();
    return true;
}

bool OpenAddress(const std::string& address, const std::string& who) {
    // Installed() is tested first, so Get() is reached only when services exist.
    if (!ActiveServices::Installed() || !ActiveServices::Get().opener) {
        Log::Error(who + ": nothing can open \"" + address + "\" here");
        return false;
    }
    return ActiveServices::Get().opener->Open(address);
}

PrefsStore* Prefs(const std::string& who) {
    // The pointer is borrowed: the services keep ownership, so the caller must not delete it.
    if (ActiveServices::Installed() && ActiveServices::Get().prefs) return ActiveServices::Get().prefs.get();
    Log::Error(who + ": there is no preference store");
    return nullptr;
}

AppInfo* App(const std::string& who) {
    // Borrowed in the same way as the preference store.
    if (ActiveServices::Installed() && ActiveServices::Get().app) return ActiveServices::Get().app.get();
    Log::Error(who + ": there are no application facts");
    return nullptr;
}

}  // namespace sc::startup
