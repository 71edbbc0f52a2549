// The font atlas holds only the characters the game can show. Content texts are collected at start;
// the characters written in the code's own string literals are a fixed list, checked here against
// the sources so that a new text in the code never shows as boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "frontend/GlyphCollector.h"

namespace {

// Non-ASCII characters inside "..." literals of one C++ source (comments skipped).
void LiteralGlyphs(const std::string& src, std::set<std::string>& out) {
    enum { Code, Str, Chr, Line, Block } st = Code;
    for (size_t i = 0; i < src.size(); ++i) {
        char c = src[i];
        char n = i + 1 < src.size() ? src[i + 1] : '\0';
        switch (st) {
            case Code:
                if (c == '"') st = Str;
                else if (c == '\'') st = Chr;
                else if (c == '/' && n == '/') st = Line;
                else if (c == '/' && n == '*') st = Block;
                break;
            case Str:
            case Chr:
                if (c == '\\') ++i;
                else if ((st == Str && c == '"') || (st == Chr && c == '\'')) st = Code;
                else if (st == Str && (static_cast<unsigned char>(c) & 0xC0) == 0xC0) {
                    size_t len = 1;
                    while (i + len < src.size() && (static_cast<unsigned char>(src[i + len]) & 0xC0) == 0x80) ++len;
                    out.insert(src.substr(i, len));
                    i += len - 1;
                }
                break;
            case Line:
                if (c == '\n') st = Code;
                break;
            case Block:
                if (c == '*' && n == '/') st = Code, ++i;
                break;
        }
    }
}

TEST(GlyphCoverage, EveryCharacterTheCodeWritesIsInTheAtlasList) {
    namespace fs = std::filesystem;
    std::set<std::string> used;
    for (const char* dir : {"app", "frontend", "game", "kits", "engine"}) {
        fs::path root = fs::path(SC_SOURCE_DIR) / dir;
        ASSERT_TRUE(fs::is_directory(root)) << root;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            auto ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LiteralGlyphs(text, used);
        }
    }
    ASSERT_FALSE(used.empty()) << "the sources write Chinese texts; the scan found none";
    const std::string& list = sc::GlyphCollector::CodeGlyphs();
    std::string missing;
    for (const auto& g : used)
        if (list.find(g) == std::string::npos) missing += g;
    EXPECT_TRUE(missing.empty()) << "add these to GlyphCollector::CodeGlyphs(): " << missing;
}

}  // namespace
