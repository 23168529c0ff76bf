// Windows-1252 table and UTF-8 coding.
#include "platform/Cp1252.h"

#include <cstdint>

namespace
{
// Code points of the bytes 0x80..0x9F; the other bytes are their own code points.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

/// The byte for a code point, or '?' when the code page has none.
char ToByte(char32_t cp)
{
    // These ranges have the same number in both codings. Code points 0x80..0x9F go on to the
    // table: U+0081 is found there and keeps its byte, while U+0080 is not in it and becomes '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    // The index is the offset from 0x80: U+20AC stands at 0 and gives byte 0x80, U+2122 stands at
    // 25 and gives 0x99.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

/// Decodes one UTF-8 sequence at `pos`. A malformed sequence yields false and moves `pos` past
/// its longest valid beginning (at least one byte), so that it costs a single "?".
bool DecodeUtf8(std::string_view s, size_t& pos, char32_t& cp)
{
    const auto b0 = static_cast<std::uint8_t>(s[pos]);
    if (b0 < 0x80)
    {
        cp = b0;
        ++pos;
        return true;
    }
    int extra = 0;
    std::uint8_t lo = 0x80; // allowed range of the second byte (excludes overlong forms,
    std::uint8_t hi = 0xBF; // surrogates and values past U+10FFFF)
    if (b0 >= 0xC2 && b0 <= 0xDF)
        extra = 1;
    else if (b0 >= 0xE0 && b0 <= 0xEF)
        extra = 2;
    else if (b0 >= 0xF0 && b0 <= 0xF4)
        extra = 3;
    else
    {
        // Not a possible first byte: a stray continuation byte (80..BF), C0 or C1, which could
        // only start overlong forms, or F5 and above. Just this byte is skipped.
        ++pos;
        return false;
    }
    // The narrowed ranges refuse, for example, E0 80 80 (an overlong zero), ED A0 80 (the
    // surrogate U+D800) and F4 90 80 80 (U+110000).
    if (b0 == 0xE0)
        lo = 0xA0;
    else if (b0 == 0xED)
        hi = 0x9F;
    else if (b0 == 0xF0)
        lo = 0x90;
    else if (b0 == 0xF4)
        hi = 0x8F;
    // The mask keeps the payload of the first byte: 5, 4 or 3 bits for 1, 2 or 3 further bytes. E2
    // 82 AC starts with 2, becomes 0x82 after the second byte and 0x20AC after the third.
    cp = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i)
    {
        const size_t at = pos + i;
        const auto b = at < s.size() ? static_cast<std::uint8_t>(s[at]) : std::uint8_t(0);
        const bool ok = at < s.size() && (i == 1 ? (b >= lo && b <= hi) : (b & 0xC0) == 0x80);
        if (!ok)
        {
            // Stops at the offending byte without consuming it, as it may start a good character:
            // E2 82 41 gives one failure and then "A". Since i starts at 1, pos still advances by
            // at least one, so the callers' loops end.
            pos = at;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return true;
}
} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    // Surrogates and larger values have no valid UTF-8 form; with the replacement, DecodeUtf8
    // accepts whatever is written here.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int Cp1252Byte(char32_t codePoint)
{
    const char byte = ToByte(codePoint);
    // ToByte answers '?' both for a real question mark and for a character it cannot hold; only
    // the code point tells them apart.
    if (byte == '?' && codePoint != U'?')
        return -1;
    return static_cast<std::uint8_t>(byte);
}

bool NextUtf8CodePoint(std::string_view utf8, size_t& pos, char32_t& codePoint)
{
    if (DecodeUtf8(utf8, pos, codePoint))
        return true;
    // A failed decode may have left the bits of a partial sequence in codePoint, so it is
    // overwritten.
    codePoint = 0xFFFD;
    return false;
}

std::string Cp1252FromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size())
    {
        char32_t cp = 0;
        out += DecodeUtf8(utf8, pos, cp) ? ToByte(cp) : '?';
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
    {
        const auto b = static_cast<std::uint8_t>(c);
        AppendUtf8(out, (b >= 0x80 && b < 0xA0) ? char32_t(kHighControls[b - 0x80]) : char32_t(b));
    }
    return out;
}

std::string ReplaceMalformedUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size())
    {
        const size_t start = pos;
        char32_t cp = 0;
        // A good sequence is copied as its original bytes, so well-formed text comes out
        // unchanged.
        if (DecodeUtf8(bytes, pos, cp))
            out.append(bytes.substr(start, pos - start));
        else
            AppendUtf8(out, 0xFFFD);
    }
    return out;
}

std::vector<std::uint16_t> Utf16FromUtf8(std::string_view utf8)
{
    std::vector<std::uint16_t> units;
    units.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size())
    {
        char32_t cp = 0;
        if (!DecodeUtf8(utf8, pos, cp))
            cp = 0xFFFD;
        if (cp >= 0x10000)
        {
            // Past U+FFFF the value is split into a surrogate pair of 10 bits each: U+1F600 less
            // 0x10000 is 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        }
        else
        {
            units.push_back(static_cast<std::uint16_t>(cp));
        }
    }
    return units;
}
