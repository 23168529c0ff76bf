// RowTemplate: filling the row templates of the viewer's texts.
#include "viewer/fields/RowTemplate.h"

#include "foundation/CUnitsTable.h"
#include "platform/TextEscape.h"

#include "platform/CStringTable.h"

// Goes through the template once, copying plain characters and spending one argument on each
// placeholder. Inserted text is not scanned again, so a % inside a name stays as it is.
CString FillRowTemplate(const TRowTemplate& which, bool rtf, std::initializer_list<TRowArg> args)
{
    const CString text = LoadResString(rtf ? which.rtf : which.html);
    const std::string& t = text.str();
    CString out;
    auto next = args.begin();
    for (std::size_t i = 0; i < t.size(); ++i)
    {
        // A lone % at the very end has no letter after it and is copied as text.
        if (t[i] != '%' || i + 1 >= t.size())
        {
            out += t[i];
            continue;
        }
        // The letter is consumed here, so an unknown one, or a placeholder with no argument left,
        // vanishes together with its %.
        const char kind = t[++i];
        if (kind == '%')
            out += '%';
        else if ((kind == 's' || kind == 'g' || kind == 'd') && next != args.end())
        {
            // The argument's own type picks the format, not the template's letter: an int under %g
            // is still printed with %d.
            if (const CString* s = std::get_if<CString>(&*next))
                out += *s;
            else if (const double* d = std::get_if<double>(&*next))
                out += FormatString("%g", *d);
            else
                out += FormatString("%d", std::get<int>(*next));
            ++next;
        }
    }
    return out;
}

CString EscapeRowText(bool rtf, const CString& text)
{
    return rtf ? EscapeRtf(text) : EscapeHtml(text);
}

CString RowUnitName(bool rtf, const CUnitsTable& units, int kind)
{
    const TQuantityDef* quantity = kind >= 0 ? units.GetQuantity(kind) : nullptr;
    const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
    if (!unit)
        return CString();
    CString name = unit->GetName();
    if (rtf)
        for (char& c : name.str())
            if (c == ' ')
                c = '_';
    // Escaping comes last, so the blank replacement sees only the plain name and cannot alter an
    // escape sequence.
    return EscapeRowText(rtf, name);
}
