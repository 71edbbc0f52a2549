// Both directions against the real binary formatter of Mono, when it is installed
// (scripts/setup installs mono-devel; without it these tests are skipped).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/state/GameDataFormat.h"
#include "tests/nrbf/NrbfTestFiles.h"

namespace sc {
namespace {

namespace fs = std::filesystem;
using Json = GameDataFormat::Json;

// Gives back the command's output without its trailing line ends, so callers can compare it
// directly with a dump that has none. The status is the raw value from pclose, zero for a clean
// exit, or -1 when no shell could be started.
std::string Shell(const std::string& command, int* status) {
    std::string out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) {
        *status = -1;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    *status = ::pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class MonoPeer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int st = 0;
        // The && makes the status non-zero when either the runtime or the compiler is absent. dir_
        // then stays empty, which SetUp takes as the sign to skip.
        Shell("command -v mono && command -v mcs", &st);
        if (st != 0) return;
        dir_ = fs::temp_directory_path() / ("sc-nrbf-peer-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // A failed build leaves dir_ set but ready_ false, so SetUp fails each test and prints the
        // build log instead of skipping.
        buildLog_ = Shell(std::string(SC_NRBF_PEER_DIR) + "/build.sh '" + dir_.string() + "'", &st);
        ready_ = st == 0;
    }
    static void TearDownTestSuite() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    void SetUp() override {
        if (dir_.empty()) GTEST_SKIP() << "mono is not installed";
        ASSERT_TRUE(ready_) << buildLog_;
    }

    static std::string Peer(const std::string& exe, const std::string& args, int* st) {
        return Shell("mono '" + (dir_ / exe).string() + "' " + args, st);
    }

    // Static because the peer programs are built once for the suite, while gtest makes a new
    // fixture object for each test.
    static inline fs::path dir_;
    static inline bool ready_ = false;
    static inline std::string buildLog_;
};

Json ProfileJson(const std::string& profile) {
    std::ifstream in(std::string(SC_TEST_DATA_DIR) + "/nrbf/" + profile + ".json");
    return Json::parse(in);
}

TEST_F(MonoPeer, MonoReadsOurFiles) {
    for (const auto& profile : nrbf::test::ReferenceProfiles()) {
        for (const std::string exe : {"SirenCity.exe", "SomeGame.exe"}) {
            SCOPED_TRACE(profile + " read by " + exe);
            const Json j = ProfileJson(profile);
            const auto bytes = GameDataFormat::EncodeJson(j);
            const fs::path file = dir_ / ("ours-" + profile);
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
            int st = 0;
            const std::string out = Peer(exe, "read '" + file.string() + "'", &st);
            EXPECT_EQ(st, 0) << out;
            // Compares text, not parsed values: the peer must print exactly the compact dump.
            // Error output is folded in by Shell, so a stray warning would fail here too.
            EXPECT_EQ(out, j.dump());
        }
    }
}

TEST_F(MonoPeer, WeReadMonoFiles) {
    for (const auto& profile : nrbf::test::ReferenceProfiles()) {
        SCOPED_TRACE(profile);
        // The "named" profile is written by the other program; the remaining profiles come from
        // SirenCity.exe.
        const std::string exe = profile == "named" ? "SomeGame.exe" : "SirenCity.exe";
        const fs::path file = dir_ / ("theirs-" + profile);
        int st = 0;
        std::string out = Peer(exe, "write " + profile + " '" + file.string() + "'", &st);
        // Stops here on failure, since the decoding below needs the file this command writes.
        ASSERT_EQ(st, 0) << out;
        const Json expected = Json::parse(Peer(exe, "json " + profile, &st));
        EXPECT_EQ(GameDataFormat::DecodeJson(nrbf::test::ReadFileBytes(file.string())), expected);
    }
}

}  // namespace
}  // namespace sc
