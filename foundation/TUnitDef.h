// TUnitDef: one display unit of a physical quantity: the name shown to the user, a second
// stored text, and the factor and offset that turn a value shown in the unit into SI
// (SI = shown x factor + offset). Also the unit's archive form.
#pragma once

#include "platform/CString.h"

class CArchive;

class TUnitDef
{
public:
    /// An unnamed unit that shows SI values as they are (factor 1, offset 0).
    TUnitDef() = default;

    /// Whether a value shown in a unit with this factor and offset can be turned into SI and
    /// back: the factor finite and not zero, the offset finite. Any other unit would make
    /// every value of its quantity infinite or NaN.
    static bool IsValidScale(double factor, double offset);

    /// Sets all fields; a null `text` leaves the text as it is. A scale that IsValidScale
    /// refuses changes nothing and gives false.
    [[nodiscard]] bool Set(const CString& name, const CString* text, double factor, double offset);

    const CString& GetName() const { return m_name; }
    const CString& GetText() const { return m_text; }
    double GetFactor() const { return m_factor; }
    double GetOffset() const { return m_offset; }

    /// An SI value in this unit: (v - offset) / factor; v / factor for a difference of two
    /// values (`isDelta`), which the offset does not touch.
    double ToDisplay(double value, bool isDelta) const
    {
        return isDelta ? value / m_factor : (value - m_offset) / m_factor;
    }
    /// A value shown in this unit in SI: v x factor + offset; v x factor for a difference.
    double FromDisplay(double value, bool isDelta) const
    {
        return isDelta ? value * m_factor : value * m_factor + m_offset;
    }

    /// Archive form: name, text, factor, offset (strings, then two doubles).
    void Write(CArchive& ar) const;
    /// Reads the archive form. All four fields are always consumed; they are taken only when
    /// the stored scale is valid, otherwise the unit is left as it was and the result is
    /// false, so that a damaged or degenerate stored unit never reaches a conversion.
    [[nodiscard]] bool Read(CArchive& ar);

    /// Bytes of the smallest archive form (two empty strings and two doubles), for checking a
    /// stored count against the bytes left.
    static constexpr unsigned int kMinStoredSize = 1 + 1 + 8 + 8;

private:
    CString m_name;
    CString m_text;
    double m_factor = 1.0;
    double m_offset = 0.0;
};
