#pragma once
// GameDataFormat: GameData in and out of the save file's binary format and the save tool's JSON.
//
// The file is one formatter graph: header, our library, the GameData object, then its arrays,
// date and item records, with the ids and record kinds the .NET formatter gives them, so a save
// made by a .NET build reads here and ours reads there. JSON uses the record's field names,
// arrays as arrays, oldDate as an object, and null where the file has a null.
//
// Everything that is not a GameData throws GameDataError (or nrbf::FormatError from the reader)
// with a message that says which field or byte is wrong.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/nrbf/Document.h"
#include "game/state/GameData.h"
#include "game/state/GameDataError.h"

namespace sc {

class GameDataFormat {
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char* kLibraryName = "SirenCity, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    static std::vector<std::uint8_t> Encode(const GameData& data);
    static GameData Decode(std::span<const std::uint8_t> bytes);

    // The file as JSON, nulls kept; and back. The JSON must have every field, no other field,
    // and values of the right type.
    static Json DecodeJson(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> EncodeJson(const Json& json);

    static Json ToJson(const GameData& data);
    // Nulls become locked items with no ammunition and the date 0001-01-01.
    static GameData FromJson(const Json& json);
    // Throws GameDataError for a JSON that is not a GameData record.
    static void Check(const Json& json);

    static nrbf::Document ToDocument(const Json& json);
    static Json FromDocument(const nrbf::Document& doc);
};

}  // namespace sc
