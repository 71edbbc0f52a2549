/*
 * Plain value type that carries the channel settings, with comparison and a readable dump. A
 * default object names no channel or platform and has every switch off.
 */
#pragma once
// ChannelObj: the channel settings handed to a screen that asked for them. Header only and below
// both the sender (game/services) and the receiver (game/host).

#include <string>
#include <utility>

#include "game/channel/Channel.h"
#include "game/channel/Platform.h"

namespace sc {

class ChannelObj {
public:
    ChannelObj() = default;
    // Five bools stand side by side, so a swapped pair still compiles; keep callers in this order.
    ChannelObj(Channel initChannel, Platform platform, std::string mail, bool moreGames, bool ysclBtn, bool showMail,
               bool showAdIcon, bool showLogout)
        : initChannel(initChannel),
          platform(platform),
          mail(std::move(mail)),
          moreGames(moreGames),
          ysclBtn(ysclBtn),
          showMail(showMail),
          showAdIcon(showAdIcon),
          showLogout(showLogout) {}

    Channel initChannel = Channel::Null;
    // Null is 6 here, not 0; without this initializer a zeroed value would read as Android.
    Platform platform = Platform::Null;
    std::string mail;
    bool moreGames = false;
    bool ysclBtn = false;
    bool showMail = false;
    bool showAdIcon = false;
    bool showLogout = false;

    // Compares every member, so a new field joins by itself, while ToString must be extended by
    // hand.
    bool operator==(const ChannelObj&) const = default;

    std::string ToString() const {
        auto b = [](bool v) { return v ? "true" : "false"; };
        return std::string("ChannelObj{initChannel=") + std::string(ChannelName(initChannel)) +
               ", platform=" + std::string(PlatformName(platform)) + ", mail=" + mail + ", moreGames=" + b(moreGames) +
               ", ysclBtn=" + b(ysclBtn) + ", showMail=" + b(showMail) + ", showAdIcon=" + b(showAdIcon) +
               ", showLogout=" + b(showLogout) + "}";
    }
};

}  // namespace sc
