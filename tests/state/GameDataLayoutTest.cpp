// The direct codec must write exactly what the general graph writer writes, and read only what it
// would read the same way; anything else is left to the general reader.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/state/GameDataFormat.h"
#include "game/state/GameDataLayout.h"
#include "tests/support/TypicalSave.h"

namespace sc {
namespace {

GameData Typical() { return test::TypicalSave(); }

std::vector<GameData> Records() {
    std::vector<GameData> all;
    all.push_back(Typical());
    all.push_back(GameData{});  // every list empty
    GameData extremes = Typical();
    extremes.isFirstTime = extremes.isUnlimitedAmmo = true;
    extremes.coins = INT_MIN;
    extremes.continuesDaysPlaying = INT_MAX;
    extremes.Guns = {{true, -1}};
    extremes.character.clear();
    extremes.oldDate = {9999, 12, 31, 23, 59, 59};
    all.push_back(extremes);
    GameData many;
    many.Bikes.assign(200, {true});
    many.chapters = {{false, 0}};
    all.push_back(many);
    return all;
}

TEST(GameDataLayout, WritesTheGeneralWritersBytesAndReadsThemBack) {
    for (const GameData& d : Records()) {
        std::vector<std::uint8_t> fast;
        GameDataLayout::Encode(d, fast);
        EXPECT_EQ(fast, GameDataFormat::EncodeJson(GameDataFormat::ToJson(d)));
        GameData back;
        ASSERT_TRUE(GameDataLayout::TryDecode(fast, back));
        EXPECT_EQ(back, d);
        EXPECT_EQ(GameDataFormat::Decode(fast), d);
    }
}

TEST(GameDataLayout, WhatItAcceptsTheGeneralReaderReadsTheSameWay) {
    std::vector<std::uint8_t> good;
    GameDataLayout::Encode(Typical(), good);
    // Every byte changed to a few other values, and every shorter stream.
    for (std::size_t i = 0; i < good.size(); ++i)
        for (std::uint8_t v : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
            if (good[i] == v) continue;
            auto bad = good;
            bad[i] = v;
            GameData fast;
            if (!GameDataLayout::TryDecode(bad, fast)) continue;
            // Only value bytes may change and still be taken; the general reader agrees on the record.
            EXPECT_EQ(GameDataFormat::FromJson(GameDataFormat::DecodeJson(bad)), fast) << "byte " << i;
        }
    for (std::size_t n = 0; n < good.size(); ++n) {
        GameData d;
        EXPECT_FALSE(GameDataLayout::TryDecode(std::span(good.data(), n), d)) << n << " bytes";
    }
    auto longer = good;
    longer.push_back(0);
    GameData d;
    EXPECT_FALSE(GameDataLayout::TryDecode(longer, d));
}

TEST(GameDataLayout, OtherWritersFilesGoToTheGeneralReader) {
    // The reference files come from the .NET formatter with another library name, nulls, shared items.
    for (const char* name : {"named", "nulls", "shared", "renamed", "empty", "typical"}) {
        std::ifstream in(std::string(SC_TEST_DATA_DIR) + "/nrbf/" + name + ".bin", std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        GameData fast;
        if (GameDataLayout::TryDecode(bytes, fast)) {
            EXPECT_EQ(fast, GameDataFormat::FromJson(GameDataFormat::DecodeJson(bytes))) << name;
        }
        EXPECT_NO_THROW(GameDataFormat::Decode(bytes)) << name;
    }
}

}  // namespace
}  // namespace sc
