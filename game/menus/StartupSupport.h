#pragma once
// Small helpers the start-up and rate-us screens share: the saved record, the system opener and
// the prefs store, each with a logged line instead of a crash when the running program lacks it.

#include <functional>
#include <string>

namespace sc {
class PrefsStore;
class AppInfo;
}  // namespace sc

namespace sc::startup {

// Runs a host notice; a host that refuses it is logged as an error and the caller goes on.
void SendNotice(const std::string& what, const std::function<void()>& send);
// DataHandler::Instance()->ReloadData(); false (and an error naming `who`) without a holder.
bool ReloadRecord(const std::string& who);
// Hands the address to the system's browser or mail application.
bool OpenAddress(const std::string& address, const std::string& who);
// The installed prefs store and application facts, or null (with an error naming `who`).
PrefsStore* Prefs(const std::string& who);
AppInfo* App(const std::string& who);

}  // namespace sc::startup
