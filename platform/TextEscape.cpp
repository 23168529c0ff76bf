// TextEscape: escaping text for HTML and RTF.
#include "platform/TextEscape.h"

#include "platform/Cp1252.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Rewrites text for HTML and RTF. The two Escape routines change only ASCII markup characters, so
// UTF-8 sequences, whose bytes are all 0x80 or above, pass through whole. EncodeRtfNonAscii leaves
// backslashes and braces alone and so can follow EscapeRtf; in the reverse order EscapeRtf would
// double the backslashes of its codes.
CString EscapeHtml(const char* text)
{
    CString out;
    if (!text)
        return out;
    for (const char* p = text; *p; ++p)
        switch (*p)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += *p;
            break;
        }
    return out;
}

CString EscapeRtf(const char* text)
{
    CString out;
    if (!text)
        return out;
    for (const char* p = text; *p; ++p)
    {
        if (*p == '\\' || *p == '{' || *p == '}')
            out += '\\';
        out += *p;
    }
    return out;
}

CString EncodeRtfNonAscii(const char* text)
{
    std::string out;
    if (!text)
        return CString();
    const std::string_view utf8(text);
    std::size_t position = 0;
    while (position < utf8.size())
    {
        const unsigned char lead = static_cast<unsigned char>(utf8[position]);
        if (lead < 0x80)
        {
            out += static_cast<char>(lead);
            ++position;
            continue;
        }
        char32_t code = 0;
        // Malformed input becomes a question mark; the loop ends only if this call moves position
        // forward even then.
        if (!NextUtf8CodePoint(utf8, position, code))
            code = U'?';
        char buffer[32];
        // The euro sign U+20AC, byte 0x80 in the code page, becomes \'80.
        if (const int byte = Cp1252Byte(code); byte >= 0x80)
            std::snprintf(buffer, sizeof buffer, "\\'%02x", byte);
        else if (code < 0x10000)
            std::snprintf(buffer, sizeof buffer, "\\u%d?", static_cast<int>(static_cast<std::int16_t>(code)));
        else
        {
            const char32_t v = code - 0x10000;
            std::snprintf(buffer, sizeof buffer, "\\u%d?\\u%d?",
                          static_cast<int>(static_cast<std::int16_t>(0xD800 + (v >> 10))),
                          static_cast<int>(static_cast<std::int16_t>(0xDC00 + (v & 0x3FF))));
        }
        out += buffer;
    }
    return CString(out.c_str());
}
