// TUnitDef: the validity rule of a unit's scale and the unit's archive form.
#include "foundation/TUnitDef.h"

#include "platform/CArchive.h"

#include <cmath>

// Read and direct callers both change a unit through Set, which asks IsValidScale before it
// touches a field, so a refused factor of 0 never becomes the divisor of ToDisplay.
bool TUnitDef::IsValidScale(double factor, double offset)
{
    return std::isfinite(factor) && factor != 0.0 && std::isfinite(offset);
}

bool TUnitDef::Set(const CString& name, const CString* text, double factor, double offset)
{
    if (!IsValidScale(factor, offset))
        return false;
    m_name = name;
    if (text)
        m_text = *text;
    m_factor = factor;
    m_offset = offset;
    return true;
}

void TUnitDef::Write(CArchive& ar) const
{
    ar << m_name << m_text << m_factor << m_offset;
}

bool TUnitDef::Read(CArchive& ar)
{
    CString name;
    CString text;
    double factor = 1.0;
    double offset = 0.0;
    // The order must match Write, since the archive form carries no field names.
    ar >> name >> text >> factor >> offset;
    return Set(name, &text, factor, offset);
}
