// CModelParam and its kinds: the rows of model parameters.
#include "viewer/reader/CModelParam.h"

#include <cstring>

#include "viewer/fields/RowTemplate.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TPoint3D.h"

namespace
{

// Row templates (RTF, HTML) without and with a quantity.
constexpr TRowTemplate kIntPlain = {292, 343};
// The values Format passes must match the template in number and order: a Unit row takes the
// unit's name between the parameter's name and its value, a Plain row has no such place.
constexpr TRowTemplate kIntUnit = {291, 344};
constexpr TRowTemplate kRealPlain = {299, 345};
constexpr TRowTemplate kRealUnit = {298, 346};
constexpr TRowTemplate kVectorPlain = {315, 347};
constexpr TRowTemplate kVectorUnit = {314, 348};
constexpr TRowTemplate kText = {426, 427};
constexpr TRowTemplate kSeparator = {456, 457};

// The sign is tested first, so -1 never reaches the table. An index for which the table has no
// quantity also gives a plain row.
bool HasUnit(const CUnitsTable& units, int kind)
{
    return kind >= 0 && units.GetQuantity(kind) != nullptr;
}

} // namespace

CString CIntModelParam::Format(bool rtf, const CUnitsTable& units) const
{
    const CString name = EscapeRowText(rtf, m_name);
    if (!HasUnit(units, m_unitKind))
        return FillRowTemplate(kIntPlain, rtf, {name, static_cast<int>(m_value)});
    // The integer is converted as a double, because its value in the selected unit need not be
    // whole.
    return FillRowTemplate(
        kIntUnit, rtf,
        {name, RowUnitName(rtf, units, m_unitKind),
         units.ToDisplay(m_unitKind, static_cast<double>(m_value), false)});
}

CString CScalarModelParam::Format(bool rtf, const CUnitsTable& units) const
{
    const CString name = EscapeRowText(rtf, m_name);
    if (!HasUnit(units, m_unitKind))
        return FillRowTemplate(kRealPlain, rtf, {name, m_value});
    return FillRowTemplate(kRealUnit, rtf,
                           {name, RowUnitName(rtf, units, m_unitKind),
                            units.ToDisplay(m_unitKind, m_value, false)});
}

CString CVectorModelParam::Format(bool rtf, const CUnitsTable& units) const
{
    const CString name = EscapeRowText(rtf, m_name);
    if (!HasUnit(units, m_unitKind))
        return FillRowTemplate(kVectorPlain, rtf, {name, m_value[0], m_value[1], m_value[2]});
    // The three components are converted together and share one unit name in the row.
    const TPoint3D shown =
        units.ToDisplay(m_unitKind, TPoint3D{m_value[0], m_value[1], m_value[2]});
    return FillRowTemplate(kVectorUnit, rtf,
                           {name, RowUnitName(rtf, units, m_unitKind), shown.x, shown.y, shown.z});
}

CString CStringModelParam::Format(bool rtf, const CUnitsTable&) const
{
    // Both must be empty for a separator; a name with an empty value still makes a text row. The
    // units are not used, as the constructor fixes the kind at -1.
    if (m_name.IsEmpty() && m_value.IsEmpty())
        return FillRowTemplate(kSeparator, rtf, {CString()});
    return FillRowTemplate(kText, rtf, {EscapeRowText(rtf, m_name), EscapeRowText(rtf, m_value)});
}

// Names are compared exactly, including case, and `name` must not be null. The first real
// parameter that matches wins. One of another kind with the same name is passed over: an integer
// "Mass" of 3 followed by a real "Mass" of 2.5 gives 2.5.
bool FindScalarModelParam(const std::vector<std::unique_ptr<CModelParam>>& params, const char* name,
                          double& value)
{
    for (const std::unique_ptr<CModelParam>& param : params)
        if (std::strcmp(param->m_name, name) == 0)
            if (const auto* scalar = dynamic_cast<const CScalarModelParam*>(param.get()))
            {
                // This is the value as stored, not converted to the selected unit as in Format.
                value = scalar->m_value;
                return true;
            }
    return false;
}
