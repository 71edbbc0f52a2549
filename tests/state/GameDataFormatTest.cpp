/*
 * Checks the conversions between three forms of a save: the formatter's bytes, JSON and the
 * GameData record. Reference bytes and reference JSON are paired by profile name, and each
 * direction is compared with them or with the other route to the same result. The last tests feed
 * in faulty JSON and altered streams. A wrong shape must raise GameDataError, while bytes that are
 * no stream at all must raise nrbf::FormatError.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/nrbf/FormatError.h"
#include "game/state/GameDataFormat.h"
#include "tests/nrbf/NrbfTestFiles.h"

namespace sc {
namespace {

using Json = GameDataFormat::Json;

Json ReferenceJson(const std::string& profile) {
    std::ifstream in(std::string(SC_TEST_DATA_DIR) + "/nrbf/" + profile + ".json");
    return Json::parse(in);
}

// Built from JSON rather than from the reference bytes, so the round-trip test does not depend on
// Decode for its starting record.
GameData Typical() { return GameDataFormat::FromJson(ReferenceJson("typical")); }

TEST(GameDataFormat, ReadsEveryFormatterFileWithItsValues) {
    for (const auto& profile : nrbf::test::ReferenceProfiles()) {
        // Adds the profile name to any failure inside the loop.
        SCOPED_TRACE(profile);
        EXPECT_EQ(GameDataFormat::DecodeJson(nrbf::test::ReferenceFile(profile)), ReferenceJson(profile));
    }
}

// Our library name is the peer's assembly name, so our file is the formatter's, byte for byte.
TEST(GameDataFormat, WritesWhatTheFormatterWrites) {
    // Only these three profiles are compared byte for byte when writing; the reading test above
    // goes through every reference profile.
    for (const std::string profile : {"typical", "nulls", "empty"}) {
        SCOPED_TRACE(profile);
        EXPECT_EQ(GameDataFormat::EncodeJson(ReferenceJson(profile)), nrbf::test::ReferenceFile(profile));
    }
}

// The record's own path and the tool's JSON path give the same bytes and the same values.
TEST(GameDataFormat, RecordAndJsonPathsAgree) {
    for (const auto& profile : nrbf::test::ReferenceProfiles()) {
        SCOPED_TRACE(profile);
        const auto file = nrbf::test::ReferenceFile(profile);
        const GameData d = GameDataFormat::Decode(file);
        EXPECT_EQ(d, GameDataFormat::FromJson(GameDataFormat::DecodeJson(file)));
        // Compared with the JSON route, not with the file: a record turns nulls into default
        // items, so encoding it again need not restore the original bytes.
        EXPECT_EQ(GameDataFormat::Encode(d), GameDataFormat::EncodeJson(GameDataFormat::ToJson(d)));
    }
}

TEST(GameDataFormat, RecordRoundTrip) {
    GameData d = Typical();
    EXPECT_EQ(d.coins, 12345);
    ASSERT_EQ(d.Guns.size(), 4u);
    // The largest signed 32-bit value, which must come through unchanged.
    EXPECT_EQ(d.Guns[3].Ammo, 2147483647);
    EXPECT_EQ(d.oldDate, (DateAndTime{2026, 12, 23, 23, 59, 58}));
    EXPECT_EQ(GameDataFormat::Decode(GameDataFormat::Encode(d)), d);
    d.Bikes.resize(1);  // shorter arrays leave nothing of the old ones
    EXPECT_EQ(GameDataFormat::Decode(GameDataFormat::Encode(d)).Bikes.size(), 1u);
}

// A null element equals a default item, a null list is empty and a null date reads as 1 January of
// year 1. Items after a null keep their index: Bikes[3] is unlocked although Bikes[0] is not, and
// entry 299 is checked at the very end of a long list.
TEST(GameDataFormat, NullsReadAsLockedItemsAndABrokenStreak) {
    const GameData d = GameDataFormat::Decode(nrbf::test::ReferenceFile("nulls"));
    ASSERT_EQ(d.chapters.size(), 2u);
    EXPECT_EQ(d.chapters[1], Chapters{});
    ASSERT_EQ(d.Bikes.size(), 5u);
    EXPECT_FALSE(d.Bikes[0].isUnlock);
    EXPECT_TRUE(d.Bikes[3].isUnlock);
    EXPECT_TRUE(d.Guns.empty());
    EXPECT_EQ(d.oldDate, (DateAndTime{1, 1, 1, 0, 0, 0}));
    ASSERT_EQ(d.character.size(), 300u);
    EXPECT_TRUE(d.character[299].isUnlock);
}

TEST(GameDataFormat, ToolJsonFaultsNameTheField) {
    const Json good = ReferenceJson("typical");
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        const char* expect;
    };
    // Messages carry the full path to the fault, such as Guns[2].Ammo. The two range cases lie one
    // step outside 32 bits, 2147483648 and -2147483649, and need LL to be written at all. Numbers
    // and booleans do not stand in for each other.
    const std::vector<Case> cases = {
        {"not an object", [](Json& j) { j = Json::array(); }, "expected a GameData object"},
        {"unknown field", [](Json& j) { j["gold"] = 1; }, "\"gold\" is not a field of GameData"},
        {"missing field", [](Json& j) { j.erase("coins"); }, "coins: missing"},
        {"string for int", [](Json& j) { j["coins"] = "100"; }, "coins: expected a whole number"},
        {"float for int", [](Json& j) { j["coins"] = 1.5; }, "coins: expected a whole number"},
        {"too big", [](Json& j) { j["coins"] = 2147483648LL; }, "does not fit in 32 bits"},
        {"too small", [](Json& j) { j["coins"] = -2147483649LL; }, "does not fit in 32 bits"},
        {"int for bool", [](Json& j) { j["isFirstTime"] = 1; }, "isFirstTime: expected true or false"},
        {"array is object", [](Json& j) { j["Bikes"] = Json::object(); }, "Bikes: expected an array or null"},
        {"bad element", [](Json& j) { j["Guns"][2]["Ammo"] = false; }, "Guns[2].Ammo: expected a whole number"},
        {"element field unknown", [](Json& j) { j["chapters"][0]["locked"] = true; }, "chapters[0]: \"locked\" is not a field of Chapters"},
        {"element not object", [](Json& j) { j["character"][1] = 3; }, "character[1]: expected a Character object"},
        {"date field missing", [](Json& j) { j["oldDate"].erase("second"); }, "oldDate.second: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own copy, so faults do not pile up from one case to the next.
        Json j = good;
        c.edit(j);
        try {
            GameDataFormat::EncodeJson(j);
            // Reached only if EncodeJson did not throw. It is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const GameDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
        }
    }
}

// Streams that read as graphs but are not a GameData.
TEST(GameDataFormat, WrongGraphsAreRefused) {
    // Replaces the first occurrence of a byte sequence in the typical file. The sequence has to be
    // present: otherwise replace throws std::out_of_range, and the expectation of GameDataError
    // fails.
    auto retype = [](const std::string& from, const std::string& to) {
        auto bytes = nrbf::test::ReferenceFile("typical");
        std::string s(bytes.begin(), bytes.end());
        const auto at = s.find(from);
        s.replace(at, from.size(), to);
        return std::vector<std::uint8_t>(s.begin(), s.end());
    };
    // Same lengths, so the stream stays well formed.
    EXPECT_THROW(GameDataFormat::Decode(retype("\x08GameData", "\x08GameDota")), GameDataError);
    // The first byte is the length of the name that follows. The literal is split because c is a
    // hex digit and would otherwise be read as part of the escape.
    EXPECT_THROW(GameDataFormat::Decode(retype("\x05""coins", "\x05""coinz")), GameDataError);
    // The trailing \x06 is part of the match, so an occurrence of the name followed by another
    // byte is passed over.
    EXPECT_THROW(GameDataFormat::Decode(retype("\x0b""DateAndTime\x06", "\x0b""DateAndTyme\x06")), GameDataError);
    // Three bytes do not form a stream, so the failure comes from the format layer, before any
    // GameData field is looked at.
    EXPECT_THROW(GameDataFormat::Decode(std::vector<std::uint8_t>{1, 2, 3}), nrbf::FormatError);
}

}  // namespace
}  // namespace sc
