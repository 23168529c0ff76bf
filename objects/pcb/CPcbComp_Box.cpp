// PCB component types: defaults, comparison, the codes of their kinds and the archive form
// with its older schemas.
#include "objects/pcb/CPcbComp_Box.h"

#include "model/IDefaultDocSettings.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/VisualPropsFactory.h"
#include "model/shapes/CCompGeom.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cstdint>

// Defines the component types that placements share, and maps each kind to the shape and property
// codes from which its look is made. A new type starts from SetDefaults, and Clone gives an
// independent one with its own look. IsEqual is what lets a container recognise a type it already
// holds. When an older record is loaded, the kind must be read before the look is made, since both
// codes follow from Type.
IMPLEMENT_SERIAL(CPcbComp_Box, CObjBase, VERSIONABLE_SCHEMA | CPcbComp_Box::kSchema)

namespace
{
// Property kinds of the built parts.
constexpr int kPropsSolidBlock = 0;
constexpr int kPropsHeatSource3D = 2;
constexpr int kPropsPlate = 3;
} // namespace

int PcbCompGeomCode(int kind)
{
    switch (kind)
    {
    case CPcbComp_Box::kPlate:
        return GEOM_RECT;
    case CPcbComp_Box::kCylinder:
        return GEOM_CYLINDER;
    // Solid blocks and heat sources share the box, and so does any number outside the enum, since
    // Serialize takes Type as it is read.
    default:
        return GEOM_BOX;
    }
}

int PcbCompPropsCode(int kind)
{
    switch (kind)
    {
    case CPcbComp_Box::kPlate:
        return kPropsPlate;
    case CPcbComp_Box::kHeatSource:
        return kPropsHeatSource3D;
    // Cylinders end up here as well: they have the properties of a solid block and differ from it
    // only in their geometry code.
    default:
        return kPropsSolidBlock;
    }
}

CPcbComp_Box::CPcbComp_Box()
{
    SetDefaults();
}

CPcbComp_Box::CPcbComp_Box(const CPcbComp_Box& other)
    : CObjBase(other), Name(other.Name), Type(other.Type), Power(other.Power),
      Isotropic(other.Isotropic), JunctionToCase(other.JunctionToCase),
      CaseToBoard(other.CaseToBoard), Emissivity(other.Emissivity),
      EmissivityEnabled(other.EmissivityEnabled)
{
    for (int i = 0; i < 3; ++i)
    {
        Min[i] = other.Min[i];
        Max[i] = other.Max[i];
        K[i] = other.K[i];
    }
    // A source without a look gives a copy without one; no default look is made here.
    if (other.m_look)
        m_look.Assign(other.m_look->Clone());
}

CPcbComp_Box::~CPcbComp_Box() = default;

CPcbComp_Box* CPcbComp_Box::Clone() const
{
    return new CPcbComp_Box(*this);
}

void CPcbComp_Box::SetDefaults()
{
    Name.Empty();
    Type = kSolidBlock;
    for (int i = 0; i < 3; ++i)
    {
        Min[i] = 0.0;
        Max[i] = 0.005;
        K[i] = TRegistry<const IDefaultDocSettings>::Get().GetSolidConductivity();
    }
    Power = 0.0;
    Isotropic = 1;
    JunctionToCase = 0.0;
    CaseToBoard = 0.0;
    // The codes are written out for the solid block set above, so a change of the default kind
    // must change them too.
    m_look.Assign(CreateVisualProps(GEOM_BOX, kPropsSolidBlock, nullptr));
    Emissivity = 0.9;
    EmissivityEnabled = 1;
}

bool CPcbComp_Box::IsEqual(const CPcbComp_Box& other) const
{
    for (int i = 0; i < 3; ++i)
    {
        // The values are compared exactly, with no tolerance: sides of 0.005 and 0.0050001 make
        // two different types.
        if (Min[i] != other.Min[i] || Max[i] != other.Max[i] || K[i] != other.K[i])
            return false;
    }
    // The isotropic switch is left out because the conductivities themselves are compared: an
    // isotropic type of 10 equals one with 10, 10 and 10 entered.
    return Name == other.Name && Type == other.Type && Power == other.Power &&
           JunctionToCase == other.JunctionToCase && CaseToBoard == other.CaseToBoard &&
           Emissivity == other.Emissivity && EmissivityEnabled == other.EmissivityEnabled;
}

int CPcbComp_Box::GetGeomCode() const
{
    return PcbCompGeomCode(Type);
}

int CPcbComp_Box::GetPropsCode() const
{
    return PcbCompPropsCode(Type);
}

void CPcbComp_Box::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << Name << static_cast<std::int32_t>(Type);
        ar << Min[0] << Min[1] << Min[2] << Max[0] << Max[1] << Max[2] << Power;
        ar << static_cast<std::int32_t>(Isotropic) << K[0];
        // An isotropic type stores K[0] alone. With K at 10, 20 and 30 and the switch on, only 10
        // is written, and loading gives 10 on all three axes.
        if (!Isotropic)
            ar << K[1] << K[2];
        ar << JunctionToCase << CaseToBoard;
        ar.WriteObject(m_look.Get());
        ar << Emissivity << static_cast<std::int32_t>(EmissivityEnabled);
        return;
    }
    const unsigned int stored = CheckArchiveSchema(ar, kSchema);
    // All ones: a direct call reads the current form.
    const unsigned int schema = stored > kSchema ? kSchema : stored;
    std::int32_t value = 0;
    ar >> Name >> value;
    Type = value;
    ar >> Min[0] >> Min[1] >> Min[2] >> Max[0] >> Max[1] >> Max[2] >> Power;
    ar >> value >> K[0];
    Isotropic = value;
    // The switch just read tells whether two more numbers follow, so it has to be tested before
    // anything else is taken from the archive.
    if (Isotropic)
        K[1] = K[2] = K[0];
    else
        ar >> K[1] >> K[2];
    ar >> JunctionToCase >> CaseToBoard;
    // These stand for schemas 0 and 1, whose records have no emissivity to replace them.
    Emissivity = 0.9;
    EmissivityEnabled = 1;
    if (schema == kSchema)
    {
        m_look.Assign(static_cast<CVisualProps*>(ar.ReadObject(RUNTIME_CLASS(CVisualProps))));
    }
    else
    {
        if (schema >= 1)
        {
            // The older look is read and dropped; held meanwhile, so that one shared with an
            // object read earlier is given back rather than deleted.
            ObjRefHolder<CVisualProps> older(
                static_cast<CVisualProps*>(ar.ReadObject(RUNTIME_CLASS(CVisualProps))));
        }
        // Type has been read by now, so the codes are those of the loaded kind and not of the
        // default block.
        m_look.Assign(CreateVisualProps(GetGeomCode(), GetPropsCode(), nullptr));
    }
    // With the schema capped at 3, this takes in schemas 2 and 3; the emissivity follows the look
    // in both, which is why the older look must be read even though it is dropped.
    if (schema == kSchema || schema == 2)
    {
        ar >> Emissivity >> value;
        EmissivityEnabled = value;
    }
}

void CPcbComp_Box::SetVisualProps(CVisualProps* look)
{
    m_look.Assign(look);
}
