// The gas material: values and the monatomic flag by index, distance, archive form.
#include "model/materials/CMaterialGas.h"

#include "model/materials/MaterialProperties.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cstdint>

// Stores a gas as four doubles and an integer flag, and offers them by property index, through the
// archive and for comparison. The doubles are found through FindDoubleValue, while the flag is
// handled here first and every other index is passed to the base class. Saving and loading must
// keep the same field order, since the values are written without labels.
IMPLEMENT_SERIAL(CMaterialGas, CMaterialObj, VERSIONABLE_SCHEMA | 0)

namespace
{

constexpr unsigned int kSchema = 0;
constexpr unsigned int kExcludeMonatomic = 0x04;

} // namespace

void CMaterialGas::Init(const CString& name, double molecularMass, double heatCapacity,
                        int monatomic, double collisionDiameter, double energy)
{
    SetName(name);
    m_molecularMass = molecularMass;
    m_heatCapacity = heatCapacity;
    m_nMonatomic = monatomic;
    m_collisionDiameter = collisionDiameter;
    m_energy = energy;
}

void CMaterialGas::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CMaterialObj::Serialize(ar);
        // The flag is written between the doubles with a fixed width of 32 bits, so the format
        // does not depend on the size of int.
        ar << m_molecularMass << m_heatCapacity << static_cast<std::int32_t>(m_nMonatomic)
           << m_collisionDiameter << m_energy;
    }
    else
    {
        CheckArchiveSchema(ar, kSchema);
        CMaterialObj::Serialize(ar);
        std::int32_t monatomic = 0;
        ar >> m_molecularMass >> m_heatCapacity >> monatomic >> m_collisionDiameter >> m_energy;
        m_nMonatomic = monatomic;
    }
}

std::unique_ptr<CMaterialObj> CMaterialGas::Clone() const
{
    return std::unique_ptr<CMaterialObj>(new CMaterialGas(*this));
}

// The pointer refers to a member of this object, so it is valid only as long as the object. The
// monatomic index gives null because that member is an int.
const double* CMaterialGas::FindDoubleValue(int index) const
{
    switch (index)
    {
    case kMatPropMolecularMass:
        return &m_molecularMass;
    case kMatPropHeatCapacity:
        return &m_heatCapacity;
    case kMatPropCollisionDiameter:
        return &m_collisionDiameter;
    case kMatPropCharacteristicEnergy:
        return &m_energy;
    default:
        return nullptr;
    }
}

bool CMaterialGas::GetProperty(int index, VARIANT* value) const
{
    if (index == kMatPropMonatomic)
        return SetVariantBoolFromInt(value, m_nMonatomic);
    return CMaterialObj::GetProperty(index, value);
}

bool CMaterialGas::SetProperty(int index, const VARIANT& value)
{
    if (index == kMatPropMonatomic)
    {
        m_nMonatomic = VariantToBoolInt(value);
        return true;
    }
    return CMaterialObj::SetProperty(index, value);
}

double CMaterialGas::GetDistance(const CMaterialObj* other, unsigned int flags) const
{
    static constexpr TDistanceTerm kTerms[] = {
        {kMatPropMolecularMass, 0x01},
        {kMatPropHeatCapacity, 0x02},
        {kMatPropCollisionDiameter, 0x08},
        {kMatPropCharacteristicEnergy, 0x10},
    };
    if (!IsComparable(other))
        return kNoDistance;
    // With flags 0, a gas marked 1 and one marked 0 give kNoDistance at once; with 0x04 set the
    // flags are not read and the sum decides. Bit 0x04 is therefore missing from the terms above.
    if (!(flags & kExcludeMonatomic))
    {
        int mine = 0;
        int theirs = 0;
        if (!GetBoolProperty(kMatPropMonatomic, &mine) ||
            !other->GetBoolProperty(kMatPropMonatomic, &theirs) || mine != theirs)
            return kNoDistance;
    }
    return SumOfSquares(*other, kTerms, flags);
}
