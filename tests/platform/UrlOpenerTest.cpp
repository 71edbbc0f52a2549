/*
 * Tests the two URL openers: one that only records addresses and one that hands them to a desktop
 * program. Most XdgUrlOpener tests inject a launcher function, which receives the argument list
 * and an error string to fill, so no process starts. The later ones use the built-in launcher,
 * once with a script and once with a program name that does not exist. Refusals and failures are
 * read from the return value and from the caught log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/XdgUrlOpener.h"
#include "tests/platform/PlatformTestSupport.h"

namespace sc {
namespace {

using test::LogCatcher;

// An address that a shell would take apart in every way it can.
std::string HostileAddress(const std::filesystem::path& folder) {
    // Each shell construct touches its own file, p1 to p4, so a file that appears tells which
    // construct was carried out.
    const std::string f = folder.string();
    return "https://example.com/?q=$(touch " + f + "/p1)&x=`touch " + f + "/p2`;touch " + f + "/p3 | touch " + f +
           "/p4 'quoted' \"dq\" * ~ %20";
}

TEST(RecordingUrlOpenerTest, RecordsEveryAddressInOrder) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.Open("https://example.com/privacy"));
    // The preset result changes only what Open returns; the address is recorded all the same.
    opener.SetResult(false);
    EXPECT_FALSE(opener.Open("mailto:support@example.com?subject=Feedback%20:Siren%20City"));
    EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://example.com/privacy",
                                                          "mailto:support@example.com?subject=Feedback%20:Siren%20City"}));
}

TEST(XdgUrlOpenerTest, PassesTheAddressAsOneArgumentUntouched) {
    std::vector<std::vector<std::string>> launched;
    XdgUrlOpener opener("xdg-open", [&](const std::vector<std::string>& argv, std::string&) {
        launched.push_back(argv);
        return true;
    });
    const std::string address = HostileAddress("/tmp/nowhere");
    ASSERT_TRUE(opener.Open(address));
    // The scheme is accepted in any case, yet the address must go on as written, not lowered.
    ASSERT_TRUE(opener.Open("MAILTO:a@b.c?subject=x%20y&body="));
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", address}));
    EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", "MAILTO:a@b.c?subject=x%20y&body="}));
}

TEST(XdgUrlOpenerTest, RefusesWhatIsNotAWebOrMailAddressWithoutStartingAnything) {
    int launches = 0;
    XdgUrlOpener opener("xdg-open", [&](const std::vector<std::string>&, std::string&) {
        ++launches;
        return true;
    });
    LogCatcher log;
    for (const char* address : {"", "--help", "-v", "file:///etc/passwd", "/etc/passwd", "javascript:alert(1)",
                                "https://", "http:///", "https://example.com/\nsecond line", "ftp://example.com",
                                "sms:123"}) {
        EXPECT_FALSE(opener.Open(address)) << address;
    }
    // The launcher would have answered true, so the refusals above can only come from the check
    // made before it.
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, "the address is empty"));
    EXPECT_TRUE(log.Has(PlatformLogLevel::Warning, "only http, https and mailto"));
}

TEST(XdgUrlOpenerTest, ALauncherFailureIsReportedAsFailure) {
    // The text the launcher puts in error must reach the log, at Error level, whereas a refused
    // address is logged as a Warning.
    XdgUrlOpener opener("xdg-open", [](const std::vector<std::string>&, std::string& error) {
        error = "no such program";
        return false;
    });
    LogCatcher log;
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(log.Has(PlatformLogLevel::Error, "no such program"));
}

// The real launcher against a stand-in for xdg-open that writes down what it was given.
TEST(XdgUrlOpenerTest, TheRealLauncherStartsTheProgramWithoutAShell) {
    test::TempFolder temp;
    const auto out = temp.Path() / "args.txt";
    const auto fake = temp.Path() / "fake-xdg-open";
    // The script writes the argument count and then the first argument to a ".part" file, and
    // renames it last. The wait below looks for the final name, so it cannot read a half-written
    // result.
    test::WriteText(fake, "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" + out.string() + ".part'\nprintf '%s' \"$1\" >> '" +
                              out.string() + ".part'\nmv '" + out.string() + ".part' '" + out.string() + "'\n");
    // The file has to be executable, since it is started directly as a program.
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);

    const std::string address = HostileAddress(temp.Path());
    XdgUrlOpener opener(fake.string());
    ASSERT_TRUE(opener.Open(address));

    // Open does not promise that the program has finished, so this polls for up to 1000 × 10 ms,
    // about ten seconds.
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(test::ReadText(out), "1\n" + address);
    // The script quotes its argument, so any of these files would mean a shell had interpreted the
    // address on the way.
    for (const char* p : {"p1", "p2", "p3", "p4"}) EXPECT_FALSE(std::filesystem::exists(temp.Path() / p)) << p;
}

TEST(XdgUrlOpenerTest, AMissingProgramIsAFailureNotACrash) {
    LogCatcher log;
    XdgUrlOpener opener("sc-no-such-program-anywhere");
    EXPECT_FALSE(opener.Open("https://example.com"));
    EXPECT_TRUE(log.Has(PlatformLogLevel::Error, "cannot start sc-no-such-program-anywhere"));
}

}  // namespace
}  // namespace sc
