#pragma once
// DesktopHost: plays the publisher's host on a desktop. It keeps a record of the notices, turns a
// reward-video request into an offer the front end shows (watch or skip), an alert notice into an
// on-screen message, answers channel queries from channel.json in the data folder, and treats the
// quit notice as the request to close the game. Ad placements are only recorded.
//
// channel.json holds the same JSON object the phone's host would send, e.g.
//   { "channelName": "oppo", "showAdIcon": true, "mail": "support@example.com" }
// A missing file answers with an empty message (the game's defaults); a broken one is reported
// and also answered with defaults.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/AppInfo.h"
#include "engine/platform/HostBridge.h"

namespace sc {

struct HostOffer {
    int id = 0;
    std::string name;       // "TestADShowVideo" or "ADShowVideo"
    std::string parameter;  // "GetCoins", "Unlock"
};

struct HostAlert {
    int id = 0;
    std::string text;
};

class DesktopHost : public HostBridge {
public:
    static constexpr std::size_t kNoticeHistory = 500;
    static constexpr std::size_t kMaxAlerts = 8;
    static constexpr std::uintmax_t kMaxChannelFileBytes = 64 * 1024;
    static constexpr const char* kWatchedText = "video watched";
    static constexpr const char* kSkippedText = "video skipped";

    DesktopHost(std::filesystem::path channelSettingsFile, std::shared_ptr<AppInfo> app);

    void Call(const std::string& name, const std::string& parameter) override;

    // The latest notices, oldest first (the last kNoticeHistory).
    const std::deque<HostNotice>& Notices() const { return notices_; }

    // The reward video waiting for the player's choice. A newer request replaces it, as the game
    // only listens to the newest request.
    const std::optional<HostOffer>& PendingOffer() const { return offer_; }
    // Answers the offer: callMsg when watched, callFail when skipped. False if `offerId` is not
    // the pending offer (already answered or replaced).
    bool AnswerOffer(int offerId, bool watched);

    // Alerts waiting to be shown, oldest first; the oldest are dropped beyond kMaxAlerts.
    const std::deque<HostAlert>& Alerts() const { return alerts_; }
    bool DismissAlert(int alertId);

    // The text callChannel answers with: the file's object in compact JSON, or empty.
    std::string ReadChannelSettings() const;

private:
    std::filesystem::path channelFile_;
    std::shared_ptr<AppInfo> app_;
    std::deque<HostNotice> notices_;
    std::optional<HostOffer> offer_;
    std::deque<HostAlert> alerts_;
    int nextId_ = 1;
};

}  // namespace sc
