#pragma once
// Gathers the non-Latin characters that the content's texts use, so the font atlas carries
// every Chinese character the game can show, not only the common set.

#include <string>

namespace sc {

class GlyphCollector {
public:
    // Each distinct non-ASCII character of the .json files under 'folder' (recursively), as UTF-8.
    // Files over 8 MB and unreadable files are skipped.
    static std::string FromFolder(const std::string& folder);
    // Each distinct non-ASCII character of a text.
    static std::string Distinct(const std::string& text);
    // The non-ASCII characters that the code itself writes on screen (punctuation, the host's
    // panels, built-in fallbacks). A test keeps this in step with the sources.
    static const std::string& CodeGlyphs();
};

}  // namespace sc
