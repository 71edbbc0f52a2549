/*
 * Decodes text one code point at a time and re-encodes it, so bad input never stops a conversion:
 * what does not decode becomes a replacement character and the loop goes on. The two JNI wrappers
 * put these converters around a string creation and a region copy. Nothing is kept between calls,
 * and the JNIEnv passed in must be the calling thread's own.
 */
#include "engine/platform/JniText.h"

namespace sc {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to U+10FFFF that is not a surrogate; both callers' cases are settled in
// Utf16ToUtf8. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

std::u16string Utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // One unit per byte is the upper bound: a four-byte sequence makes two units and a refused
    // byte makes one.
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (b < 0x80) {
            length = 1;
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
        }
        // The length is still 0 for a stray continuation byte or an impossible lead byte. A
        // sequence cut off by the end of the input fails here too, before the loop could read past
        // it.
        bool ok = length > 0 && i + length <= in.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(in[i + k]);
            if ((next & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
        if (ok && ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (length == 4 && (c < 0x10000 || c > 0x10FFFF))))
            ok = false;
        // Only one byte is given up, so E2 82 41 yields two replacements and then "A" instead of
        // swallowing the letter.
        if (!ok) {
            out += static_cast<char16_t>(kReplacement);
            ++i;  // resynchronise on the next byte
            continue;
        }
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        // A high surrogate at the very end, or before anything but a low one, falls through to the
        // replacement below without consuming its neighbour.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string text = Utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

std::string FromJavaString(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string chars(static_cast<std::size_t>(length), u'\0');
    // A region copy: no pinning, no release to forget.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(chars.data()));
    // The exception stays pending for the caller to see; SendMessage checks for it after its three
    // conversions.
    if (env->ExceptionCheck()) return {};
    return Utf16ToUtf8(chars);
}

}  // namespace sc
