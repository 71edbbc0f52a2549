#pragma once
// Finds a font file with Chinese glyphs at run time: $SC_CJK_FONT, then fontconfig's answer,
// then the places Debian's font packages install to. Empty when there is none.

#include <string>

namespace sc {

class FontLocator {
public:
    static std::string FindCjkFont();
};

}  // namespace sc
