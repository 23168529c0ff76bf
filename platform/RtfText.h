// RtfText: reading back the rich text that the reports and the descriptions write, for the
// windows that show it and for the clipboard: paragraphs at tab stops, table rows, bold,
// underlined and coloured runs, font sizes, hidden text, code page 1252 and Unicode
// characters. A hidden "www." in front of a label makes the label a link whose target is the
// prefix and the label, as a rich-text control's link detection does. Other control words
// are skipped; the font and colour tables are read for their colours only.
#pragma once

#include "platform/CString.h"

/// An HTML page (UTF-8) that lays each paragraph out as a row of cells, one per tab stop, and
/// the rows of a table as one ruled table. With a link scheme, a link's target is the scheme
/// and its label ("unit:" and the unit name) in place of the prefix and the label.
CString RtfToHtml(const CString& rtf, const char* linkScheme = nullptr);
/// The visible text: one line per paragraph or table row, a tab character per tab or between
/// cells; hidden text left out.
CString RtfToPlainText(const CString& rtf);
