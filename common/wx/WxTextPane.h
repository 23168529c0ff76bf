// What the programs' HTML text panes share on the toolkit: the whole text to the clipboard as
// RTF ("text/rtf") and plain text, and the check menu of a unit link.
#pragma once

#include "platform/CString.h"

#include <vector>

class wxWindow;

/// Puts both forms on the clipboard; false when the clipboard cannot be opened.
bool CopyRtfAndText(const CString& rtf, const CString& plain);
/// A pop-up of the names at the pointer, the checked one marked; the chosen index, or -1.
int TrackCheckMenu(wxWindow& window, const std::vector<CString>& names, int checked);
