/*
 * Checks how DataPaths chooses the data folder and which file paths it derives from it. Resolve
 * takes an optional option value and an Environment built from a plain map, so the cases do not
 * depend on the variables of the machine running them. The table covers the order of the sources,
 * and the later tests cover relative folders, the save location per platform and the creation of
 * folders. Just the last test touches the disk, inside a TempFolder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "engine/platform/DataPaths.h"
#include "tests/platform/PlatformTestSupport.h"

namespace sc {
namespace {

// One row of the table. An option of nullopt means that none was given, which differs from an
// empty string. The name becomes the suffix of the test name, so it has to be unique and made of
// letters and digits.
struct PrecedenceCase {
    const char* name;
    std::optional<std::string> option;
    std::map<std::string, std::string> env;
    std::string expected;
    DataFolderSource source;
};

class DataPathsPrecedenceTest : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(DataPathsPrecedenceTest, PicksTheFirstThatIsSet) {
    const PrecedenceCase& c = GetParam();
    DataPaths paths = DataPaths::Resolve(c.option, Environment::FromTable(c.env));
    EXPECT_EQ(paths.DataPath(), std::filesystem::path(c.expected));
    EXPECT_EQ(paths.Source(), c.source);
}

// Has every source set at once, so a case using it shows which one wins rather than which one
// happens to be present.
const std::map<std::string, std::string> kAll = {
    {"SIRENCITY_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/officer"}};

// The option and SIRENCITY_DATA_DIR name the folder itself, whereas the other two name a base:
// "/xdg" becomes "/xdg/sirencity", and HOME gets ".local/share/sirencity" added. An empty variable
// or a relative XDG_DATA_HOME falls through to the next source.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataPathsPrecedenceTest,
    ::testing::Values(
        PrecedenceCase{"OptionBeatsAll", "/opt/dir", kAll, "/opt/dir", DataFolderSource::Option},
        PrecedenceCase{"EnvBeatsXdg", std::nullopt, kAll, "/env/dir", DataFolderSource::EnvironmentVariable},
        PrecedenceCase{"XdgBeatsHome", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/officer"}},
                       "/xdg/sirencity", DataFolderSource::XdgDataHome},
        PrecedenceCase{"HomeLast", std::nullopt, {{"HOME", "/home/officer"}}, "/home/officer/.local/share/sirencity",
                       DataFolderSource::Home},
        PrecedenceCase{"EmptyEnvIsNotSet", std::nullopt,
                       {{"SIRENCITY_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/officer"}},
                       "/home/officer/.local/share/sirencity", DataFolderSource::Home},
        PrecedenceCase{"RelativeXdgIsIgnored", std::nullopt, {{"XDG_DATA_HOME", "share"}, {"HOME", "/home/officer"}},
                       "/home/officer/.local/share/sirencity", DataFolderSource::Home}),
    [](const ::testing::TestParamInfo<PrecedenceCase>& info) { return std::string(info.param.name); });

TEST(DataPathsTest, ARelativeFolderIsMadeAbsoluteFromTheWorkingFolder) {
    DataPaths fromOption = DataPaths::Resolve(std::string("saves/run1"), Environment::FromTable({}));
    EXPECT_TRUE(fromOption.DataPath().is_absolute());
    EXPECT_EQ(fromOption.DataPath(), (std::filesystem::current_path() / "saves/run1").lexically_normal());

    // The ".." is folded away, so "x/../y" ends as "y" under the working folder.
    DataPaths fromEnv = DataPaths::Resolve(std::nullopt, Environment::FromTable({{"SIRENCITY_DATA_DIR", "x/../y"}}));
    EXPECT_EQ(fromEnv.DataPath(), (std::filesystem::current_path() / "y").lexically_normal());
}

// Stricter than for the environment variable, where an empty value just counts as not set. Here
// kAll offers other sources, yet Resolve throws instead of falling back to them.
TEST(DataPathsTest, AnEmptyOptionIsAnError) {
    EXPECT_THROW(DataPaths::Resolve(std::string(""), Environment::FromTable(kAll)), std::runtime_error);
}

TEST(DataPathsTest, SaveFileSitsUnderDataOnTheDesktopAndInThePersistentFolderOnPhones) {
    DataPaths paths("/games/sc");
    EXPECT_EQ(paths.SaveFilePath(PlatformKind::LinuxPlayer).string(), "/games/sc/Data/GameData");
    EXPECT_EQ(paths.SaveFilePath(PlatformKind::WindowsPlayer).string(), "/games/sc/Data/GameData");
    EXPECT_EQ(paths.SaveFolder(PlatformKind::LinuxPlayer).string(), "/games/sc/Data");
    // The phone kinds have no "Data" level: the file sits directly in the persistent folder.
    EXPECT_EQ(paths.SaveFilePath(PlatformKind::Android), paths.PersistentDataPath() / "GameData");
    EXPECT_EQ(paths.SaveFilePath(PlatformKind::IPhonePlayer), paths.PersistentDataPath() / "GameData");
    EXPECT_EQ(paths.PrefsFilePath().string(), "/games/sc/prefs.json");
    EXPECT_EQ(paths.ChannelSettingsPath().string(), "/games/sc/channel.json");
}

TEST(DataPathsTest, EnsureFolderCreatesNestedFoldersAndReportsAFileInTheWay) {
    test::TempFolder temp;
    DataPaths paths(temp.Path() / "a" / "b");
    EXPECT_TRUE(paths.EnsureDataFolder());
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "a" / "b"));
    EXPECT_TRUE(paths.EnsureDataFolder());  // again: nothing to do

    // A regular file already holds the name, so the folder cannot be made. EnsureFolder answers
    // with false and a message, not an exception.
    test::WriteText(temp.Path() / "file", "x");
    std::string error;
    EXPECT_FALSE(DataPaths::EnsureFolder(temp.Path() / "file", &error));
    EXPECT_NE(error.find("cannot create folder"), std::string::npos);
}

}  // namespace
}  // namespace sc
