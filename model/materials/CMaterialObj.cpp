// The material base: name, archive form, VARIANT defaults and the distance helpers that the
// kinds share.
#include "model/materials/CMaterialObj.h"

#include "model/materials/MaterialProperties.h"

#include "foundation/CUnitsTable.h"

#include "platform/CArchive.h"

#include <utility>

IMPLEMENT_SERIAL(CMaterialObj, CObject, 0)

void CMaterialObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strName;
    else
        ar >> m_strName;
}

std::unique_ptr<CMaterialObj> CMaterialObj::Clone() const
{
    return std::unique_ptr<CMaterialObj>(new CMaterialObj(*this));
}

bool CMaterialObj::GetProperty(int index, VARIANT* value) const
{
    if (const double* member = FindDoubleValue(index))
        return SetVariantDouble(value, *member);
    VariantClear(value);
    return false;
}

bool CMaterialObj::SetProperty(int index, const VARIANT& value)
{
    double* member = FindMutableDoubleValue(index);
    if (!member)
        return false;
    *member = VariantToDouble(value);
    return true;
}

const double* CMaterialObj::FindDoubleValue(int /*index*/) const
{
    return nullptr;
}

double* CMaterialObj::FindMutableDoubleValue(int index)
{
    return const_cast<double*>(std::as_const(*this).FindDoubleValue(index));
}

double CMaterialObj::GetDistance(const CMaterialObj* /*other*/, unsigned int /*flags*/) const
{
    // A bare material has no values, so no distance can be formed: were it 0, a search for the
    // closest material would name it for every probe.
    return kNoDistance;
}

bool CMaterialObj::GetBoolProperty(int index, int* value) const
{
    VARIANT v;
    if (!GetProperty(index, &v) || v.vt != VT_BOOL)
        return false;
    *value = v.boolVal != VARIANT_FALSE ? 1 : 0;
    return true;
}

bool CMaterialObj::GetDoubleProperty(int index, double* value, const CUnitsTable* units) const
{
    VARIANT v;
    if (!GetProperty(index, &v) || v.vt != VT_R8)
        return false;
    if (units)
    {
        // Values are shown as they are, with the quantity's offset, except the melting range:
        // a width in kelvin is shown as that many degrees, not as a temperature.
        const bool isDelta = index == kMatPropMeltingRange;
        *value = units->ToDisplay(MaterialPropertyUnitKind(index), v.dblVal, isDelta);
    }
    else
    {
        *value = v.dblVal;
    }
    return true;
}

bool CMaterialObj::IsComparable(const CMaterialObj* other) const
{
    return other && other->IsKindOf(GetRuntimeClass());
}

double CMaterialObj::SumOfSquares(const CMaterialObj& other, std::span<const TDistanceTerm> terms,
                                  unsigned int flags) const
{
    double sum = 0.0;
    for (const TDistanceTerm& term : terms)
    {
        if (flags & term.excludeBit)
            continue;
        VARIANT mine;
        VARIANT theirs;
        if (!GetProperty(term.index, &mine) || !other.GetProperty(term.index, &theirs))
            return kNoDistance;
        const double difference = VariantToDouble(mine) - VariantToDouble(theirs);
        sum += difference * difference;
    }
    return sum;
}
