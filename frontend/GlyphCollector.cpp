/*
 * Reduces text to the set of multi-byte UTF-8 characters in it, so each comes out once and in byte
 * order, wherever it stood. Distinct does this for one string, while FromFolder pools a folder's
 * JSON files in a single set, reading them as raw text without parsing.
 */
#include "frontend/GlyphCollector.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace sc {

namespace {

void Collect(const std::string& text, std::set<std::string>& out) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xE4 shifted right by 4 is 0xE, so three bytes. A stray
        // continuation byte counts as one and is stepped over.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is dropped.
        if (len > 1 && i + len <= text.size()) out.insert(text.substr(i, len));
        i += len;
    }
}

}  // namespace

const std::string& GlyphCollector::CodeGlyphs() {
    static const std::string glyphs =
        "°±²·×—‘’“”…→−、。《》【】！（），：；？￥"
        "不中件使值击功加励即参取可喜围奖始完定客对射币开得恭戏成才接收数整新服毁消用的看确章箱能自"
        "节范获观视解认赋跳身载过邮配金销锁附频默"
        "为会保另存将已度您无期档法游留行被读运进重间"
        "个关卡";
    return glyphs;
}

std::string GlyphCollector::Distinct(const std::string& text) {
    std::set<std::string> chars;
    Collect(text, chars);
    std::string out;
    for (const auto& c : chars) out += c;
    return out;
}

std::string GlyphCollector::FromFolder(const std::string& folder) {
    std::set<std::string> chars;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return {};
    // An error while walking ends the loop, and what was gathered so far is still returned.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        if (it->file_size(ec) > 8u * 1024 * 1024) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Collect(text, chars);
    }
    std::string out;
    for (const auto& c : chars) out += c;
    return out;
}

}  // namespace sc
