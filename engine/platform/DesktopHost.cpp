/*
 * Call sorts each notice by its name: a video request becomes the single pending offer, an alert
 * joins a capped list, a channel query gets its answer queued at once, and a quit notice is passed
 * to the AppInfo if there is one. Answers leave through PostCallback, so they wait in the base
 * class queue until DeliverCallbacks runs and do not re-enter the game from inside Call. Offers
 * and alerts draw their ids from one shared counter.
 */
#include "engine/platform/DesktopHost.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/PlatformLog.h"

namespace sc {

DesktopHost::DesktopHost(std::filesystem::path channelSettingsFile, std::shared_ptr<AppInfo> app)
    : channelFile_(std::move(channelSettingsFile)), app_(std::move(app)) {}

void DesktopHost::Call(const std::string& name, const std::string& parameter) {
    // Recorded before the name is looked at, so a notice that no branch below handles still shows
    // up in the history.
    notices_.push_back({name, parameter});
    while (notices_.size() > kNoticeHistory) notices_.pop_front();

    if (name == "ADShowVideo" || name == "TestADShowVideo") {
        if (offer_) PlatformLog::Info("host: video offer " + std::to_string(offer_->id) + " replaced by a newer request");
        offer_ = HostOffer{nextId_++, name, parameter};
        PlatformLog::Info("host: video offer " + std::to_string(offer_->id) + " (" + parameter + ") waits for the player");
    } else if (name == "ADShowAlert" || name == "ADShowTost") {
        alerts_.push_back({nextId_++, parameter});
        while (alerts_.size() > kMaxAlerts) alerts_.pop_front();
    } else if (name == "onChannelInfo") {
        PostCallback("callChannel", ReadChannelSettings());
    } else if (name == "ADShowQuit") {
        PlatformLog::Info("host: quit requested");
        if (app_) app_->RequestQuit();
    }
}

bool DesktopHost::AnswerOffer(int offerId, bool watched) {
    // A late answer to a replaced offer must not count for the new one: once offer 3 has given way
    // to offer 4, AnswerOffer(3, true) changes nothing.
    if (!offer_ || offer_->id != offerId) return false;
    offer_.reset();
    if (watched) {
        PostCallback("callMsg", kWatchedText);
    } else {
        PostCallback("callFail", kSkippedText);
    }
    return true;
}

bool DesktopHost::DismissAlert(int alertId) {
    return std::erase_if(alerts_, [alertId](const HostAlert& a) { return a.id == alertId; }) != 0;
}

std::string DesktopHost::ReadChannelSettings() const {
    AtomicFile::ReadResult read = AtomicFile::Read(channelFile_, kMaxChannelFileBytes);
    if (read.status == AtomicFile::ReadStatus::Missing) return "";
    if (read.status == AtomicFile::ReadStatus::Failed) {
        PlatformLog::Error("channel settings: " + read.error + "; answering with defaults");
        return "";
    }
    // With exceptions turned off, bad text yields a discarded value instead of a throw.
    nlohmann::json doc = nlohmann::json::parse(read.data, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        PlatformLog::Error("channel settings " + channelFile_.string() +
                           " are not a JSON object; answering with defaults");
        return "";
    }
    return doc.dump();
}

}  // namespace sc
