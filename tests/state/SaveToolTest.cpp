/*
 * Runs the save tool inside the test process, giving it arguments and standard input as strings
 * and collecting its exit status and both output streams. Most tests write a record from JSON,
 * show it again or feed in something unusable, then compare the file's bytes with what they were
 * before. Status 0 is success, 1 a failure with the input or the file, and 2 a wrong command line.
 * Each test works in its own folder, and a data folder is passed just where the tool has to find
 * the save without --file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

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
        // Process id and test name together keep tests that run in parallel out of each other's
        // folders. An old folder of the same name is removed first, as process ids get reused.
        dir_ = fs::temp_directory_path() / ("sc-savetool-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Without a dataDir the tool gets an empty optional, so tests that leave it out name the file
    // themselves with --file.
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
        // Uses the one-word form of the option, where the write above uses two words, so both
        // spellings are covered.
        Result s = Tool({"show", "--file=" + file});
        ASSERT_EQ(s.status, 0) << s.err;
        EXPECT_EQ(Json::parse(s.out), j);
        // The exact text matters too: an indent of two spaces and a single line end after the
        // JSON.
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
    // Taken once before the loop. Every bad input is compared with these same bytes, so damage
    // done by one case would also show in the later ones.
    const std::string before = Slurp(file);
    Json wrongField = Profile("typical");
    // Indexing with an unknown key adds it, which gives the first gun a field that PlayerGun does
    // not have.
    wrongField["Guns"][0]["ammo"] = 3;
    Json wrongType = Profile("typical");
    wrongType["coins"] = "lots";
    Json tooMany = Profile("typical");
    // One more than 2147483647, the largest signed 32-bit value, so it is the smallest positive
    // number that must be refused.
    tooMany["coins"] = 2147483648LL;
    // Each pair is an input and a part of the message it must cause. The last input is 17 MiB of
    // blanks, which is not JSON either; expecting the size message shows that the limit is
    // reported first.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{ \"coins\": ", "not JSON"},
        {"", "not JSON"},
        {"[1,2]", "expected a GameData object"},
        {wrongField.dump(), "Guns[0]: \"ammo\" is not a field of PlayerGun"},
        {wrongType.dump(), "coins: expected a whole number"},
        {R"({"coins": 1e999})", "standard input is not JSON: [json.exception.out_of_range.406] number overflow"},
        {tooMany.dump(), "coins: the number 2147483648 does not fit in 32 bits"},
        {std::string(17 * 1024 * 1024, ' '), "standard input holds more than 16 MiB"},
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

// Only a regular file is read or replaced: a device, a pipe, a folder or a file far larger than
// any save is refused at once, by name and with the reason, and stays what it was.
TEST_F(SaveTool, WhatIsNotAFileIsRefusedAndLeftAlone) {
    const fs::path pipe = dir_ / "pipe";
    // Nothing ever writes to this pipe. Opening it for reading in the ordinary way would block, so
    // the tool has to look at the kind of file before it opens it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path folder = dir_ / "folder";
    fs::create_directories(folder / "inside");
    const fs::path big = dir_ / "big";
    std::ofstream(big).close();
    // Extends the empty file to 5 * 1024 * 1024 = 5242880 bytes, the number the message must name,
    // without writing any data.
    fs::resize_file(big, 5 * 1024 * 1024);
    const std::string record = Profile("typical").dump();
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"show", "--file", "/dev/zero"}, "/dev/zero: is not a regular file"},
        {{"show", "--file", pipe.string()}, "pipe: is not a regular file"},
        {{"show", "--file", folder.string()}, "folder: is a folder, not a file"},
        {{"show", "--file", big.string()}, "big: holds 5242880 bytes, more than the 4 MiB"},
        {{"write", "--file", pipe.string()}, "pipe: is not a regular file, so it is not replaced"},
        {{"write", "--file", folder.string()}, "folder: is not a regular file, so it is not replaced"},
    };
    for (const auto& [args, expect] : cases) {
        SCOPED_TRACE(args[0] + " " + args[2]);
        // The record is valid, so a refused write can only be due to its target. The show cases
        // get it as well, which does no harm to what they check.
        Result r = Tool(args, record);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(expect), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_EQ(fs::file_size(big), 5u * 1024 * 1024);
    // A refused write must not leave a temporary file next to its target either.
    for (auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST_F(SaveTool, DamagedOrMissingFileIsAClearErrorAndStaysAsItIs) {
    const fs::path file = dir_ / "GameData";
    auto ref = nrbf::test::ReferenceFile("typical");
    // Half a file still begins like a real save, so the error has to come from reading on and not
    // from the first bytes.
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
    // The folder is empty at this point, so the write has to create Data before it can put the
    // save there.
    Result w = Tool({"write"}, Profile("typical").dump(), dir_.string());
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_TRUE(fs::exists(dir_ / "Data" / "GameData"));
    Result s = Tool({"show"}, "", dir_.string());
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(Json::parse(s.out), Profile("typical"));
}

TEST_F(SaveTool, WrongUsage) {
    // The four cases are no command, an option without its value, an unknown command and a stray
    // argument. All give 2, unlike the 1 for a bad file.
    EXPECT_EQ(Tool({}).status, 2);
    EXPECT_EQ(Tool({"show", "--file"}).status, 2);
    EXPECT_EQ(Tool({"dump"}).status, 2);
    EXPECT_EQ(Tool({"show", "extra"}).status, 2);
}

}  // namespace
}  // namespace sc
