/*
 * Settles on one font path by trying its sources in turn: the environment override, a fixed list
 * of install paths, and last a fontconfig query, which starts a process per family. A candidate
 * counts if it names a regular file at that moment, so a stale setting falls through to the next
 * source.
 */
#include "frontend/FontLocator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace sc {

namespace {

bool IsFile(const std::string& p) {
    std::error_code ec;
    // The error_code overload makes a missing or unreachable path come back as false instead of
    // throwing.
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// fc-match with a fixed argument list: nothing from outside goes into the command.
std::string AskFontconfig(const char* family) {
    std::string cmd = std::string("fc-match -f '%{file}' '") + family + ":lang=zh-cn' 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {};
    char buf[1024];
    std::string out;
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
    return out;
}

}  // namespace

std::string FontLocator::FindCjkFont() {
    if (const char* env = std::getenv("SC_CJK_FONT"); env && IsFile(env)) return env;
    const char* known[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };
    for (const char* p : known)
        if (IsFile(p)) return p;
    for (const char* family : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "sans-serif"}) {
        // fc-match answers with its closest match even for a family that is not installed, so an
        // existing file alone proves nothing.
        std::string f = AskFontconfig(family);
        // Only accept fonts that are likely to carry Chinese glyphs.
        if (IsFile(f) && (f.find("wqy") != std::string::npos || f.find("CJK") != std::string::npos ||
                          f.find("Droid") != std::string::npos))
            return f;
    }
    return {};
}

}  // namespace sc
