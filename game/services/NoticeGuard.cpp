/*
 * Runs a host call and turns a throw into a logged error and a false result.
 */
#include "game/services/NoticeGuard.h"

#include <exception>

#include "engine/core/Log.h"

namespace sc {

bool NoticeGuard::Send(const std::string& what, const std::function<void()>& send) {
    try {
        send();
        return true;
    } catch (const std::exception& e) {
        Log::Error("The host did not take the " + what + " notice: " + e.what());
    } catch (...) {
        Log::Error("The host did not take the " + what + " notice");
    }
    return false;
}

}  // namespace sc
