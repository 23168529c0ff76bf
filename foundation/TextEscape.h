// TextEscape: escaping text (names, notes, unit names: user input) for the markup it goes
// into, one routine per format, shared by the modeller's reports and the viewer's rows.
#pragma once

#include "platform/CString.h"

/// `text` with &, <, >, " and ' as HTML entities; empty for null.
CString EscapeHtml(const char* text);
/// `text` with \, { and } escaped by a backslash for RTF; empty for null.
CString EscapeRtf(const char* text);
