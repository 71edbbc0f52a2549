#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SaveTool.h"
#include "game/state/GameDataFormat.h"
#include "tests/nrbf/NrbfTestFiles.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using Json = GameDataFormat::Json;

struct Result {
    int status;
    std::string out, err;
};

class SaveTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("sc-savetool-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Result Tool(std::vector<std::string> args, const std::string& input = "", std::optional<std::string> dataDir = {}) {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int st = RunSaveTool(args, in, out, err, dataDir);
        return {st, out.str(), err.str()};
    }

    static std::string Slurp(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    static Json Profile(const std::string& name) {
        std::ifstream in(std::string(SC_TEST_DATA_DIR) + "/nrbf/" + name + ".json");
        return Json::parse(in);
    }

    fs::path dir_;
};

TEST_F(SaveTool, WriteThenShowGivesTheSameJson) {
    for (const std::string profile : {"typical", "nulls", "empty"}) {
        SCOPED_TRACE(profile);
        const std::string file = (dir_ / profile).string();
        const Json j = Profile(profile);
        Result w = Tool({"write", "--file", file}, j.dump(2));
        ASSERT_EQ(w.status, 0) << w.err;
        Result s = Tool({"show", "--file=" + file});
        ASSERT_EQ(s.status, 0) << s.err;
        EXPECT_EQ(Json::parse(s.out), j);
        EXPECT_EQ(s.out, j.dump(2) + "\n");
        // and the file is what the formatter itself writes for that record
        const auto ref = nrbf::test::ReferenceFile(profile);
        EXPECT_EQ(Slurp(file), std::string(ref.begin(), ref.end()));
    }
}

TEST_F(SaveTool, ShowsAFormatterFileOfAnotherLibrary) {
    const std::string file = (dir_ / "named").string();
    const auto ref = nrbf::test::ReferenceFile("named");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(ref.data()), static_cast<std::streamsize>(ref.size()));
    Result s = Tool({"show", "--file", file});
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(Json::parse(s.out), Profile("named"));
}

TEST_F(SaveTool, BadInputLeavesTheFileUntouched) {
    const fs::path file = dir_ / "GameData";
    ASSERT_EQ(Tool({"write", "--file", file.string()}, Profile("typical").dump()).status, 0);
    const std::string before = Slurp(file);
    Json wrongField = Profile("typical");
    wrongField["Guns"][0]["ammo"] = 3;
    Json wrongType = Profile("typical");
    wrongType["coins"] = "lots";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{ \"coins\": ", "not JSON"},
        {"", "not JSON"},
        {"[1,2]", "expected a GameData object"},
        {wrongField.dump(), "Guns[0]: \"ammo\" is not a field of PlayerGun"},
        {wrongType.dump(), "coins: expected a whole number"},
    };
    for (const auto& [input, expect] : cases) {
        SCOPED_TRACE(input);
        Result r = Tool({"write", "--file", file.string()}, input);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(expect), std::string::npos) << r.err;
        EXPECT_EQ(Slurp(file), before);
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    }
}

TEST_F(SaveTool, DamagedOrMissingFileIsAClearErrorAndStaysAsItIs) {
    const fs::path file = dir_ / "GameData";
    auto ref = nrbf::test::ReferenceFile("typical");
    ref.resize(ref.size() / 2);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(ref.data()), static_cast<std::streamsize>(ref.size()));
    Result r = Tool({"show", "--file", file.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not a readable saved game"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(file), std::string(ref.begin(), ref.end()));

    Result missing = Tool({"show", "--file", (dir_ / "nothing").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("there is no saved game"), std::string::npos);
}

TEST_F(SaveTool, WithoutFileUsesTheGamesOwnSaveFile) {
    Result w = Tool({"write"}, Profile("typical").dump(), dir_.string());
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_TRUE(fs::exists(dir_ / "Data" / "GameData"));
    Result s = Tool({"show"}, "", dir_.string());
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(Json::parse(s.out), Profile("typical"));
}

TEST_F(SaveTool, WrongUsage) {
    EXPECT_EQ(Tool({}).status, 2);
    EXPECT_EQ(Tool({"show", "--file"}).status, 2);
    EXPECT_EQ(Tool({"dump"}).status, 2);
    EXPECT_EQ(Tool({"show", "extra"}).status, 2);
}

}  // namespace
}  // namespace sc
