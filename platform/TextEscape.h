// TextEscape: escaping text (names, notes, unit names: user input) for the markup it goes
// into, one routine per format, shared by the modeller's reports and the viewer's rows.
#pragma once

#include "platform/CString.h"

/// `text` with &, <, >, " and ' as HTML entities; empty for null.
CString EscapeHtml(const char* text);
/// `text` with \, { and } escaped by a backslash for RTF; empty for null.
CString EscapeRtf(const char* text);
/// Rich text of UTF-8 `text` in 7 bits: a character of Windows-1252 beyond ASCII as \'hh, any
/// other as \uN? (N the signed 16-bit code unit, two for a character beyond 16 bits);
/// everything else unchanged.
CString EncodeRtfNonAscii(const char* text);
