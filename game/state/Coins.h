#pragma once
// The coin balance is an int32 in the save file. Every payment goes through here: a balance at
// the top stays at the top instead of wrapping round to a debt that would then be saved.

#include <cstdint>
#include <limits>

namespace sc {

inline std::int32_t AddCoinsSaturated(std::int32_t balance, std::int32_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace sc
