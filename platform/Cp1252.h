// Conversion between our UTF-8 text and the 8-bit Windows-1252 bytes that archives and the
// older text formats keep. Characters Windows-1252 cannot hold, and malformed UTF-8, become "?".
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are read as the
// C1 control characters of the same number and written back to those bytes, as Windows itself
// converts them, so any byte string survives a round trip through UTF-8 unchanged. Text the code
// page cannot hold goes into archives as UTF-16.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Windows-1252 bytes for UTF-8 text.
std::string Cp1252FromUtf8(std::string_view utf8);
/// UTF-8 text for Windows-1252 bytes.
std::string Cp1252ToUtf8(std::string_view bytes);
/// The Windows-1252 byte of a code point; -1 when the code page has none.
int Cp1252Byte(char32_t codePoint);
/// Decodes the UTF-8 sequence at `pos` and moves past it. A malformed sequence gives U+FFFD
/// and false, and `pos` moves past its longest valid beginning (at least one byte).
bool NextUtf8CodePoint(std::string_view utf8, size_t& pos, char32_t& codePoint);
/// UTF-16 code units for UTF-8 text; malformed UTF-8 becomes U+FFFD.
std::vector<std::uint16_t> Utf16FromUtf8(std::string_view utf8);
/// The text of bytes meant as UTF-8 with each malformed sequence (its longest valid beginning,
/// or one stray byte) replaced by U+FFFD: what a name in no known encoding shows as.
std::string ReplaceMalformedUtf8(std::string_view bytes);
/// Appends the UTF-8 form of a code point (U+FFFD for surrogates and values past U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);
