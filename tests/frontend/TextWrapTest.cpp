// Line breaking of interface texts, measured with the game's CJK font (no window needed).

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "frontend/FontLocator.h"
#include "frontend/UiPainter.h"

namespace sc {
namespace {

class TextWrap : public ::testing::Test {
protected:
    void SetUp() override {
        std::string path = FontLocator::FindCjkFont();
        if (path.empty()) GTEST_SKIP() << "no CJK font (fonts-wqy-microhei)";
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        font_ =
            io.Fonts->AddFontFromFileTTF(path.c_str(), 20, nullptr, io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
        ASSERT_NE(font_, nullptr);
        ASSERT_TRUE(io.Fonts->Build());
    }
    void TearDown() override {
        if (font_) ImGui::DestroyContext();
    }
    std::vector<std::string> Lines(const std::string& text, float width, bool wrap = true) {
        std::vector<std::string> out;
        for (auto [b, e] : UiPainter::WrapLines(font_, 20, text, width, wrap)) out.push_back(text.substr(b, e - b));
        return out;
    }
    float Width(const std::string& s) { return font_->CalcTextSizeA(20, 1e9f, 0, s.c_str()).x; }
    ImFont* font_ = nullptr;
};

TEST_F(TextWrap, EnglishBreaksAtSpacesAndEveryLineFits) {
    std::string text = "Catch the red car before the time runs out";
    float w = Width("Catch the red car") + 1;
    auto lines = Lines(text, w);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Catch the red car");
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(Width(l), w) << l;
        EXPECT_FALSE(l.empty());
        EXPECT_NE(l.front(), ' ');
        EXPECT_NE(l.back(), ' ');
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, text);  // nothing lost, nothing doubled
}

TEST_F(TextWrap, ChineseBreaksBetweenAnyCharacters) {
    std::string text = "在时间结束之前抓住红色汽车";
    float w = Width("在时间结束") + 1;
    auto lines = Lines(text, w);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "在时间结束");
    EXPECT_EQ(lines[1], "之前抓住红");
    EXPECT_EQ(lines[2], "色汽车");
    // A full stop that does not fit hangs at the line's end instead of starting the next one.
    auto stop = Lines("在时间结束。之前", w);
    EXPECT_EQ(stop[0], "在时间结束。");
    EXPECT_EQ(stop[1], "之前");
}

TEST_F(TextWrap, MixedTextNewlinesLongWordsAndNoWrap) {
    EXPECT_EQ(Lines("one\ntwo\n\nthree", 1000), (std::vector<std::string>{"one", "two", "", "three"}));
    // A word longer than the box breaks inside it instead of running out.
    auto longWord = Lines("Supercalifragilistic", Width("Supercali") + 1);
    ASSERT_GE(longWord.size(), 2u);
    EXPECT_EQ(longWord[0], "Supercali");
    // English then Chinese: the Chinese part may start a new line at any character.
    auto mixed = Lines("Go 出发吧朋友们", Width("Go 出发") + 1);
    EXPECT_EQ(mixed[0], "Go 出发");
    // Without wrapping only newlines break.
    EXPECT_EQ(Lines("a b c d e f g", 5, false).size(), 1u);
    EXPECT_EQ(Lines("", 100), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace sc
