#pragma once
// Store channel of the host build, as the host names it in its channel settings.

#include <array>
#include <optional>
#include <string_view>

namespace sc {

enum class Channel : int {
    Null = 0,
    vivo = 1,
    huawei = 2,
    huawei_o = 3,
    huawei_blank = 4,
    test = 5,
    xiaomi = 6,
    oppo = 7,
    vivo_rpk = 8,
    vivo_o_rpk = 9,
    oppo_rpk = 10,
    oppo_o_rpk = 11,
    xiaomi_rpk = 12,
    xiaomi_o_rpk = 13,
    huawei_rpk = 14,
    huawei_o_rpk = 15,
    wx = 16,
    other = 17,
};

inline constexpr std::array<std::string_view, 18> kChannelNames{
    "Null",       "vivo",       "huawei",   "huawei_o",     "huawei_blank", "test",
    "xiaomi",     "oppo",       "vivo_rpk", "vivo_o_rpk",   "oppo_rpk",     "oppo_o_rpk",
    "xiaomi_rpk", "xiaomi_o_rpk", "huawei_rpk", "huawei_o_rpk", "wx",       "other"};

inline std::string_view ChannelName(Channel c) {
    const auto i = static_cast<std::size_t>(c);
    return i < kChannelNames.size() ? kChannelNames[i] : std::string_view("?");
}

// Exact names only: "Oppo" is not "oppo".
inline std::optional<Channel> ParseChannel(std::string_view name) {
    for (std::size_t i = 0; i < kChannelNames.size(); ++i)
        if (kChannelNames[i] == name) return static_cast<Channel>(i);
    return std::nullopt;
}

}  // namespace sc
