// RowTemplate: the rows of the viewer's rich-text and HTML texts (device parameters, model
// parameters) are string-table templates filled with escaped names and formatted values.
#pragma once

#include "platform/CString.h"

#include <initializer_list>
#include <variant>

class CUnitsTable;

/// A template's RTF and HTML string ids.
struct TRowTemplate
{
    unsigned int rtf;
    unsigned int html;
};

/// One argument of a row: a text (put in as it is: escape it first), a real (%g) or an
/// integer (%d).
using TRowArg = std::variant<CString, double, int>;

/// The template with each %s, %g and %d replaced by the next argument in turn ("%%" is a
/// percent sign). A missing argument gives an empty text rather than reading past the list.
CString FillRowTemplate(const TRowTemplate& which, bool rtf, std::initializer_list<TRowArg> args);

/// `text` escaped for the form: RTF or HTML.
CString EscapeRowText(bool rtf, const CString& text);

/// The escaped name of the selected unit of a quantity kind; blanks become "_" in RTF, where
/// the name is also the target of a link. Empty for a kind without a unit.
CString RowUnitName(bool rtf, const CUnitsTable& units, int kind);
