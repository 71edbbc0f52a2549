// The shipped clips as a player meets them: every clip the README lists is there, none clips or
// sits off centre, loops join without a click and one-shots start and end in silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/audio/WavReader.h"

namespace sc {
namespace {

namespace fs = std::filesystem;

struct Listed {
    std::string file;
    bool loop;
};

std::vector<Listed> ReadmeClips(const fs::path& dir) {
    std::ifstream in(dir / "README.md");
    std::vector<Listed> out;
    const std::regex row(R"(^\| ([a-z0-9_]+\.wav) \| [0-9.]+ s \| (yes|no) \|)");
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, row)) out.push_back({m[1], m[2] == "yes"});
    return out;
}

TEST(SoundAssetTest, EveryListedClipIsCleanAndLoopsJoin) {
    const fs::path dir = fs::path(SC_ASSETS_DIR) / "sounds";
    const auto clips = ReadmeClips(dir);
    ASSERT_GE(clips.size(), 20u) << "README.md lists too few clips";

    std::uintmax_t total = 0;
    for (const Listed& c : clips) {
        SCOPED_TRACE(c.file);
        std::string error;
        const auto w = WavReader::Load(dir / c.file, error);
        ASSERT_TRUE(w) << error;
        total += fs::file_size(dir / c.file);
        const auto& s = w->samples;
        ASSERT_GT(s.size(), 128u);

        double peak = 0.0, sum = 0.0;
        for (std::int16_t v : s) {
            peak = std::max(peak, std::abs(v / 32768.0));
            sum += v / 32768.0;
        }
        EXPECT_GT(peak, 0.3) << "too quiet";
        EXPECT_LT(peak, 0.97) << "at the edge of clipping";
        EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 0.01) << "off centre";

        const double first = s.front() / 32768.0, last = s.back() / 32768.0;
        if (c.loop) {
            // The step across the seam is no bigger than the steps either side of it.
            double near = 0.0;
            for (std::size_t i = 1; i <= 64; ++i) {
                near = std::max(near, std::abs(s[i] - s[i - 1]) / 32768.0);
                near = std::max(near, std::abs(s[s.size() - i] - s[s.size() - i - 1]) / 32768.0);
            }
            EXPECT_LE(std::abs(first - last), 1.25 * near + 1e-4);
        } else {
            EXPECT_LT(std::abs(first), 0.01);
            EXPECT_LT(std::abs(last), 0.01);
        }
    }
    EXPECT_LT(total, 4u << 20) << "the clips should stay small";

    // Nothing in the folder that the README does not describe.
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".wav") continue;
        const auto name = e.path().filename().string();
        EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [&](const Listed& c) { return c.file == name; })) << name;
    }
}

}  // namespace
}  // namespace sc
