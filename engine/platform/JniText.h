#pragma once
// JniText: text between the game (UTF-8) and Java (UTF-16). The JNI calls that take or give
// "modified UTF-8" mangle characters outside the BMP and NUL, and Android's checked JNI aborts on
// text that is not modified UTF-8, so strings cross as UTF-16 only. Bytes that are not UTF-8 and
// lone surrogates become U+FFFD.

#include <jni.h>

#include <string>
#include <string_view>

namespace sc {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// A new local reference, or null with a Java exception pending (out of memory).
jstring NewJavaString(JNIEnv* env, std::string_view utf8);
// "" for null; "" with a Java exception pending when the characters cannot be had.
std::string FromJavaString(JNIEnv* env, jstring text);

}  // namespace sc
