// Text between our UTF-8 CString and wxString, for the wx back end.
// wxString's own conversions follow the process locale; these always go through UTF-8.
#pragma once

#include "platform/CString.h"

#include <wx/string.h>

#include <string>

inline wxString ToWx(const CString& text)
{
    return wxString::FromUTF8(text.GetString());
}

inline CString FromWx(const wxString& text)
{
    return CString(std::string(text.utf8_str()));
}
