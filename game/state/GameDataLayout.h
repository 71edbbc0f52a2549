#pragma once
// GameDataLayout: the save record written straight from GameData and read straight back.
//
// The formatter graph of a GameData has one shape for given list lengths: the header, our library,
// the GameData class with its members, the four arrays and the date, then the items, each class
// described at its first item. Encode writes those bytes directly (the same bytes the general
// graph writer produces, which the interop tests hold against the .NET formatter); TryDecode reads
// a stream of exactly that shape in one pass and says false for anything else, so that the
// general reader, with its error messages and its tolerance for other writers, takes the rest.
#include <cstdint>
#include <span>
#include <vector>

#include "game/state/GameData.h"

namespace sc {

class GameDataLayout {
public:
    // Replaces 'out' with the file's bytes (one allocation when 'out' has no room).
    static void Encode(const GameData& data, std::vector<std::uint8_t>& out);
    // True and 'data' filled when 'bytes' is exactly what Encode writes for some record; false
    // (and 'data' unspecified) otherwise.
    static bool TryDecode(std::span<const std::uint8_t> bytes, GameData& data);
};

}  // namespace sc
