/*
 * Exercises the platform layer against real temporary folders: application facts, whole-file
 * writes, and the two ways a Services set is put together. The desktop set is built from options,
 * while TestServices makes doubles and hands the same objects to the engine through AsServices.
 * File results are checked both through the API and through std::filesystem, so a call that only
 * claims success is noticed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/AppInfo.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FilePrefsStore.h"
#include "engine/platform/Services.h"
#include "engine/platform/TestServices.h"
#include "tests/platform/PlatformTestSupport.h"

namespace sc {
namespace {

TEST(AppInfoTest, KnowsTheGameAndCanPretendToBeAPhone) {
    AppInfo app;
    EXPECT_EQ(app.ProductName(), "Siren City");
    EXPECT_EQ(app.Identifier(), "com.sirencity.game");
    EXPECT_FALSE(app.Version().empty());
    EXPECT_EQ(app.GetPlatform(), PlatformKind::LinuxPlayer);
    app.SetPlatform(PlatformKind::Android);
    EXPECT_EQ(app.PlatformName(), "Android");
    EXPECT_EQ(ParsePlatformKind("IPhonePlayer"), PlatformKind::IPhonePlayer);
    // Names are matched with their case: the lower-case spelling gives nullopt instead of falling
    // back to some default platform.
    EXPECT_EQ(ParsePlatformKind("android"), std::nullopt);

    EXPECT_EQ(app.TargetFrameRate(), AppInfo::kDefaultFrameRate);
    app.SetTargetFrameRate(60);
    EXPECT_EQ(app.TargetFrameRate(), 60);
    // Zero means "back to the default" and is not stored as a rate; a rate above the limit, as
    // below, is held at kMaxFrameRate.
    app.SetTargetFrameRate(0);
    EXPECT_EQ(app.TargetFrameRate(), AppInfo::kDefaultFrameRate);
    app.SetTargetFrameRate(100000);
    EXPECT_EQ(app.TargetFrameRate(), AppInfo::kMaxFrameRate);
}

TEST(AtomicFileTest, ReplacesWholeFilesAndReportsWhatItCannotDo) {
    test::TempFolder temp;
    const auto file = temp.Path() / "f";
    EXPECT_EQ(AtomicFile::Read(file).status, AtomicFile::ReadStatus::Missing);
    // The long write comes first on purpose. Overwriting in place without truncating would leave
    // "short" followed by 99,995 leftover letters, which the read below would show.
    ASSERT_TRUE(AtomicFile::Write(file, std::string(100000, 'a')));
    ASSERT_TRUE(AtomicFile::Write(file, "short"));
    AtomicFile::ReadResult read = AtomicFile::Read(file);
    EXPECT_EQ(read.status, AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(read.data, "short");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPathFor(file)));

    std::string error;
    // Write does not create the parent folder; it returns false and puts the reason in the error
    // string.
    EXPECT_FALSE(AtomicFile::Write(temp.Path() / "missing" / "f", "x", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
    // A folder exists but cannot be read as a file, so it must be Failed and not Missing. Callers
    // can then tell "nothing saved yet" from a real problem.
    EXPECT_EQ(AtomicFile::Read(temp.Path()).status, AtomicFile::ReadStatus::Failed);
}

TEST(TestServicesTest, HandsTheEngineTheSameDoubles) {
    test::TempFolder temp;
    TestServices t = TestServices::Create(temp.Path() / "run");
    Services s = t.AsServices();
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "run"));
    EXPECT_EQ(s.host.get(), t.host.get());
    EXPECT_EQ(s.clock.get(), t.clock.get());
    t.language->Set(DeviceLanguage::ChineseSimplified);
    EXPECT_EQ(s.language->Language(), DeviceLanguage::ChineseSimplified);
    s.prefs->SetInt("NO_OF_TIMES_PLAYED", 1);
    // No save call comes between SetInt and this check, so the preferences file has to be there as
    // soon as a value is set.
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "run" / "prefs.json"));
    s.opener->Open("https://example.com");
    EXPECT_EQ(t.opener->Opened().size(), 1u);
}

TEST(ServicesTest, TheDesktopSetLivesInTheChosenDataFolder) {
    test::TempFolder temp;
    Services s = Services::Desktop({temp.Path().string() + "/nested/data", DeviceLanguage::ChineseTraditional});
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "nested" / "data"));
    EXPECT_EQ(s.paths->Source(), DataFolderSource::Option);
    EXPECT_EQ(s.language->Language(), DeviceLanguage::ChineseTraditional);
    auto* prefs = dynamic_cast<FilePrefsStore*>(s.prefs.get());
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->FilePath(), temp.Path() / "nested" / "data" / "prefs.json");
    ASSERT_TRUE(s.app && s.clock && s.opener && s.notifications && s.host);
    s.host->Call("ADShowQuit", "");
    EXPECT_TRUE(s.app->QuitRequested());
}

TEST(ServicesTest, ADataFolderThatCannotBeMadeIsAClearError) {
    test::TempFolder temp;
    // A regular file stands where a parent folder is needed, so creation fails whatever the user's
    // permissions are.
    test::WriteText(temp.Path() / "file", "x");
    try {
        Services::Desktop({(temp.Path() / "file" / "data").string(), std::nullopt});
        // FAIL records the failure and returns; it throws nothing, so the handler below sees only
        // what Desktop threw.
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot create folder"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace sc
