/*
 * Checks that integer preferences survive restarts, crashes and damaged files. A restart is played
 * by building a second FilePrefsStore on the same path, because loading happens in the constructor
 * and Outcome tells how it went. By default each change is written at once, while the
 * write-through flag leaves writing to Save. An unreadable file is set aside as a copy and the
 * store starts empty. MemoryPrefsStore gets a short check of the same interface.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/FilePrefsStore.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "tests/platform/PlatformTestSupport.h"

namespace sc {
namespace {

using test::LogCatcher;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

// The path is built from folder, so folder must be declared first. Nothing creates the file here,
// so each test begins without one.
class FilePrefsStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "prefs.json";
};

TEST_F(FilePrefsStoreTest, ValuesSurviveARestartWithoutAnExplicitSave) {
    {
        FilePrefsStore prefs(file);
        EXPECT_EQ(prefs.Outcome(), FilePrefsStore::LoadOutcome::NoFile);
        EXPECT_EQ(prefs.GetInt("RATING_RESPONSE", 2), 2);
        // Reading with a default does not create the key.
        EXPECT_FALSE(prefs.HasKey("RATING_RESPONSE"));
        prefs.SetInt("RATING_RESPONSE", 3);
        prefs.SetInt("NO_OF_TIMES_PLAYED", 0);
        prefs.SetInt("isFeedback", 1);
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        prefs.SetInt("名字 with \"quotes\"", -7);
        prefs.DeleteKey("isFeedback");
        // The process "dies" here: no Save call.
    }
    FilePrefsStore again(file);
    EXPECT_EQ(again.Outcome(), FilePrefsStore::LoadOutcome::Loaded);
    EXPECT_EQ(again.GetInt("RATING_RESPONSE", 2), 3);
    EXPECT_TRUE(again.HasKey("NO_OF_TIMES_PLAYED"));
    // The default 99 tells a stored 0 apart from a missing key.
    EXPECT_EQ(again.GetInt("NO_OF_TIMES_PLAYED", 99), 0);
    EXPECT_FALSE(again.HasKey("isFeedback"));
    EXPECT_EQ(again.GetInt("min"), INT_MIN);
    EXPECT_EQ(again.GetInt("max"), INT_MAX);
    EXPECT_EQ(again.GetInt("名字 with \"quotes\""), -7);
    // Writing goes through a temporary file next to the target, and none may be left after a
    // successful write.
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPathFor(file)));
}

TEST_F(FilePrefsStoreTest, DeleteAllIsKeptAcrossARestart) {
    {
        FilePrefsStore prefs(file);
        prefs.SetInt("NO_OF_TIMES_PLAYED", 2);
        prefs.SetInt("RATING_RESPONSE", 1);
        prefs.DeleteAll();
    }
    FilePrefsStore again(file);
    // Loaded, not NoFile: DeleteAll writes a file without entries rather than removing it.
    EXPECT_EQ(again.Outcome(), FilePrefsStore::LoadOutcome::Loaded);
    EXPECT_FALSE(again.HasKey("NO_OF_TIMES_PLAYED"));
    EXPECT_FALSE(again.HasKey("RATING_RESPONSE"));
}

TEST_F(FilePrefsStoreTest, WithoutWriteThroughOnlySaveWrites) {
    {
        FilePrefsStore prefs(file, /*writeThrough=*/false);
        prefs.SetInt("a", 1);
        EXPECT_TRUE(prefs.HasUnsavedChanges());
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.HasUnsavedChanges());
        // The store is destroyed with this change pending. The missing "b" below shows that the
        // destructor does not save.
        prefs.SetInt("b", 2);  // never saved
    }
    FilePrefsStore again(file);
    EXPECT_EQ(again.GetInt("a"), 1);
    EXPECT_FALSE(again.HasKey("b"));
}

TEST_F(FilePrefsStoreTest, ALeftoverTemporaryFileFromACrashIsIgnored) {
    {
        FilePrefsStore prefs(file);
        prefs.SetInt("RATING_RESPONSE", 1);
    }
    // Imitates a process that died while writing: the real file is whole and just the temporary
    // one is cut short.
    WriteText(AtomicFile::TempPathFor(file), "{ half a wri");
    FilePrefsStore again(file);
    EXPECT_EQ(again.Outcome(), FilePrefsStore::LoadOutcome::Loaded);
    EXPECT_EQ(again.GetInt("RATING_RESPONSE"), 1);
    // Opening the store also cleans up the leftover.
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPathFor(file)));
}

TEST_F(FilePrefsStoreTest, AFailedWriteIsReportedAndKeepsTheValueInMemory) {
    // A file where the folder should be: the folder cannot be made.
    WriteText(folder.Path() / "blocked", "x");
    LogCatcher log;
    FilePrefsStore prefs(folder.Path() / "blocked" / "prefs.json");
    // The write fails inside SetInt, which does not throw. The value stays readable for this run
    // and the store remains marked as unsaved.
    prefs.SetInt("RATING_RESPONSE", 3);
    EXPECT_EQ(prefs.GetInt("RATING_RESPONSE"), 3);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    // Save tries again and fails for the same reason, this time telling the caller through its
    // result.
    EXPECT_FALSE(prefs.Save());
    EXPECT_NE(prefs.LastError().find("cannot save preferences"), std::string::npos);
    EXPECT_TRUE(log.Has(PlatformLogLevel::Error, "cannot save preferences"));
}

// A file content and a fragment of the error that must be logged for it. The name serves as the
// test suffix, so letters and digits are all it may hold.
struct DamagedCase {
    const char* name;
    const char* text;
    const char* reason;
};

// Adds the parameter through WithParamInterface because the fixture already derives from Test, and
// TestWithParam would bring in a second Test base.
class DamagedPrefsFileTest : public FilePrefsStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedPrefsFileTest, IsReportedKeptAsideAndTheStoreStartsEmpty) {
    const DamagedCase& c = GetParam();
    WriteText(file, c.text);
    // Must exist before the store, since the damage is logged while the constructor loads the
    // file.
    LogCatcher log;
    FilePrefsStore prefs(file);

    EXPECT_EQ(prefs.Outcome(), FilePrefsStore::LoadOutcome::Damaged);
    EXPECT_FALSE(prefs.HasKey("RATING_RESPONSE"));
    EXPECT_EQ(prefs.GetInt("RATING_RESPONSE", 2), 2);
    EXPECT_TRUE(log.Has(PlatformLogLevel::Error, c.reason)) << prefs.LastError();
    EXPECT_TRUE(log.Has(PlatformLogLevel::Error, "damaged"));
    ASSERT_EQ(prefs.DamagedCopy(), std::filesystem::path(file.string() + ".damaged"));
    // The copy is byte for byte what was found, so the player's old values can still be looked up
    // by hand.
    EXPECT_EQ(ReadText(prefs.DamagedCopy()), c.text);

    // The store works on and writes a sound file again.
    prefs.SetInt("RATING_RESPONSE", 1);
    // The SetInt above has written a new file in place of the damaged one, so this load succeeds.
    FilePrefsStore again(file);
    EXPECT_EQ(again.Outcome(), FilePrefsStore::LoadOutcome::Loaded);
    EXPECT_EQ(again.GetInt("RATING_RESPONSE"), 1);
}

// The rows go from unreadable text to a wrong structure and then to wrong values. Format 1 is
// accepted and 2 is refused. The last two numbers lie one step outside the 32-bit range:
// 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN - 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedPrefsFileTest,
    ::testing::Values(
        DamagedCase{"Empty", "", "not valid JSON"},
        DamagedCase{"Truncated", "{\"sirencity-prefs\": 1, \"ints\": {\"RATING_RESPONSE\": 3", "not valid JSON"},
        DamagedCase{"Garbage", "\x01\x02\xff\xfe binary", "not valid JSON"},
        DamagedCase{"TopLevelArray", "[1, 2, 3]", "top level is not an object"},
        DamagedCase{"NoFormat", "{\"ints\": {}}", "format number"},
        DamagedCase{"NewerFormat", "{\"sirencity-prefs\": 2, \"ints\": {}}", "not one this version reads"},
        DamagedCase{"IntsNotObject", "{\"sirencity-prefs\": 1, \"ints\": [1]}", "not an object"},
        DamagedCase{"ValueIsText", "{\"sirencity-prefs\": 1, \"ints\": {\"RATING_RESPONSE\": \"3\"}}",
                    "not a 32-bit integer"},
        DamagedCase{"ValueIsFraction", "{\"sirencity-prefs\": 1, \"ints\": {\"a\": 1.5}}", "not a 32-bit integer"},
        DamagedCase{"ValueTooLarge", "{\"sirencity-prefs\": 1, \"ints\": {\"a\": 2147483648}}", "not a 32-bit integer"},
        DamagedCase{"ValueTooSmall", "{\"sirencity-prefs\": 1, \"ints\": {\"a\": -2147483649}}",
                    "not a 32-bit integer"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// Copies are numbered from the second one on: ".damaged" is taken by the first, so the next
// becomes ".damaged-2". The first store lives in its own braces and is gone before the file is
// damaged again.
TEST_F(FilePrefsStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirstCopy) {
    WriteText(file, "first damage");
    { FilePrefsStore prefs(file); }
    WriteText(file, "second damage");
    FilePrefsStore prefs(file);
    EXPECT_EQ(prefs.DamagedCopy(), std::filesystem::path(file.string() + ".damaged-2"));
    EXPECT_EQ(ReadText(file.string() + ".damaged"), "first damage");
    EXPECT_EQ(ReadText(file.string() + ".damaged-2"), "second damage");
}

TEST(MemoryPrefsStoreTest, BehavesLikeAStoreInMemory) {
    MemoryPrefsStore prefs;
    EXPECT_EQ(prefs.GetInt("x", 5), 5);
    prefs.SetInt("x", 1);
    prefs.SetInt("y", 2);
    EXPECT_TRUE(prefs.HasKey("x"));
    prefs.DeleteKey("x");
    EXPECT_FALSE(prefs.HasKey("x"));
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Entries().empty());
    // Save has no file to write here and still reports success, so callers can treat both kinds of
    // store alike.
    EXPECT_TRUE(prefs.Save());
}

}  // namespace
}  // namespace sc
