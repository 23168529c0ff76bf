// TextEscape: escaping text for HTML and RTF.
#include "foundation/TextEscape.h"

// Both routines build a new string in one pass over the source and never look at their own output
// again, so the ampersand of an entity just written is not escaped a second time.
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
        // The backslash goes in ahead of the character it protects: {a} becomes \{a\}.
        if (*p == '\\' || *p == '{' || *p == '}')
            out += '\\';
        out += *p;
    }
    return out;
}
