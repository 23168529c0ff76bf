// Text between our UTF-8 CString and wxString, for the wx back end.
// wxString's own conversions follow the process locale; these always go through UTF-8.
// wxString takes no malformed UTF-8 at all (it gives an empty text), and a file name from an
// older system often is such: its malformed bytes show as replacement characters, while the
// program keeps the name's own bytes to open it.
#pragma once

#include "platform/CString.h"
#include "platform/Cp1252.h"

#include <wx/string.h>

#include <string>

inline wxString ToWx(const CString& text)
{
    const std::string shown = ReplaceMalformedUtf8(text.GetString());
    return wxString::FromUTF8(shown.data(), shown.size());
}

inline CString FromWx(const wxString& text)
{
    return CString(std::string(text.utf8_str()));
}
