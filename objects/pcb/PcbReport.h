// The summary of an older parametric board as rich text (RTF, code page 1252): name and
// totals, geometry, cut-outs, material, layers and placed components, each value in the
// display unit of its quantity. The board editor shows it and puts it on the clipboard.
#pragma once

#include "platform/CString.h"

class CPcbLayout;
class CUnitsTable;

/// The whole RTF document. Names are escaped for RTF and characters beyond ASCII written as
/// \'hh (code page 1252) or \uN?, so the text is 7-bit. A layout without a board gives the
/// frame of the document with the summary of its placements only.
CString BuildPcbReport(const CString& objectName, const CPcbLayout& layout,
                       const CUnitsTable& units);
