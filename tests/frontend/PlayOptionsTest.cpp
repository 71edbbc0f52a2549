// The words of sirencity play.

#include <gtest/gtest.h>

#include "frontend/GameWindow.h"
#include "frontend/RunPlay.h"

namespace sc {
namespace {

TEST(PlayOptions, AcceptsWindowSizesFullscreenAndTestWords) {
    PlayOptions o;
    std::string error;
    // A value may follow its word as the next argument (--window 1600x900) or be joined to it with
    // an equals sign (--frames=30); this one list covers both forms.
    ASSERT_TRUE(
        ParsePlayOptions({"--window", "1600x900", "--fullscreen", "--dev", "--frames=30", "--screenshot", "a.png"}, o,
                         error))
        << error;
    EXPECT_EQ(o.width, 1600);
    EXPECT_EQ(o.height, 900);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.graphics, -1) << "the settings decide";
    ASSERT_TRUE(ParsePlayOptions({"--graphics", "low"}, o, error)) << error;
    EXPECT_EQ(o.graphics, QualityGovernor::kLow);
    ASSERT_TRUE(ParsePlayOptions({"--graphics=auto"}, o, error)) << error;
    // An explicit auto is stored as kLevels, which keeps it apart from the -1 that means no
    // --graphics was given.
    EXPECT_EQ(o.graphics, QualityGovernor::kLevels);
    // Pictures at moments of play come in time order, whatever order they were asked in.
    ASSERT_TRUE(ParsePlayOptions({"--screenshot-at", "12.5", "late.png", "--language=zh", "--screenshot-at", "3",
                                  "early.png"},
                                 o, error))
        << error;
    // The size is asserted first because the next lines index the list: 3 s sorts to index 0 and
    // 12.5 s to index 1.
    ASSERT_EQ(o.shotsAt.size(), 2u);
    EXPECT_EQ(o.shotsAt[0].file, "early.png");
    EXPECT_FLOAT_EQ(o.shotsAt[1].seconds, 12.5f);
    EXPECT_EQ(o.language, "zh");
    // A fresh object is needed to see the defaults, since o still carries values from the calls
    // above.
    PlayOptions d;
    ASSERT_TRUE(ParsePlayOptions({}, d, error));
    EXPECT_EQ(d.width, 1280);
    EXPECT_EQ(d.height, 720);
    EXPECT_FALSE(d.fullscreen);
    EXPECT_FALSE(d.dev);
    EXPECT_EQ(d.frames, 0);
}

TEST(PlayOptions, RefusesWhatItCannotUseWithAMessage) {
    // Each row is a whole argument list and must not be empty, because the failure message reads
    // its front(). 99999999999 does not fit a 32-bit int, and nan compares false with every bound,
    // so a plain below-or-above range test would let it through.
    const std::vector<std::vector<std::string>> bad = {
        {"--window"},
        {"--window", "1280"},
        {"--window", "0x0"},
        {"--window", "10x10"},
        {"--window", "1280x720x3"},
        {"--window", "-5x100"},
        {"--window", "99999999999x720"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--frame-time", "2"},
        {"--frame-time", "nan"},
        {"--screenshot="},
        {"--speed", "3"},
        {"--graphics", "ultra"},
        {"--screenshot-at", "5"},
        {"--screenshot-at", "soon", "a.png"},
        {"--screenshot-at", "-1", "a.png"},
        {"--screenshot-at", "5", ""},
        {"--language", "fr"},
        {"extra"},
    };
    for (const auto& args : bad) {
        // New per row, so a message or size left by an earlier row cannot decide the checks.
        PlayOptions o;
        std::string error;
        EXPECT_FALSE(ParsePlayOptions(args, o, error)) << args.front();
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(o.width, 1280);  // nothing half-applied from a refused size
    }
}

TEST(PlayOptions, WindowSizeParsing) {
    int w = 1, h = 1;
    EXPECT_TRUE(GameWindow::ParseSize("800x600", w, h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(GameWindow::ParseSize("1920X1080", w, h));
    EXPECT_FALSE(GameWindow::ParseSize("x600", w, h));
    EXPECT_FALSE(GameWindow::ParseSize("800x", w, h));
    EXPECT_FALSE(GameWindow::ParseSize("8 00x600", w, h));
    // The refused calls left w alone: storing the width before checking the rest would have made
    // it 800 at "800x".
    EXPECT_EQ(w, 1920);
}

}  // namespace
}  // namespace sc
