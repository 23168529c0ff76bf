// The older board's material and layers, the conductivity its layers give, and their archive
// forms with the older schemas of the material.
#include "objects/pcb/CPcbBoardProps.h"

#include "objects/pcb/PcbArchive.h"

#include "model/IDefaultDocSettings.h"
#include "model/looks/CVisualProps.h"
#include "model/looks/VisualPropsFactory.h"
#include "model/shapes/CCompGeom.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <cstdint>

// Holds the values of an older board and turns its stack of layers into one conductivity through
// the board and one along it. The board owns its layers, while the look is held by reference in
// m_look. GetLayerConductivity hands its results to the caller and leaves Method, KThroughPlane
// and KInPlane alone. Loading must take the values in the order they were stored, and then makes a
// look for records whose schema has no current one.
IMPLEMENT_SERIAL(CPcbBoardLayer, CObject, 1)
IMPLEMENT_SERIAL(CPcbBoardProps, CObject, VERSIONABLE_SCHEMA | CPcbBoardProps::kSchema)

namespace
{
/// The board is a solid block.
constexpr int kBoardPropsCode = 0;
} // namespace

void CPcbBoardLayer::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << Thickness << static_cast<std::int32_t>(Method) << K << MetalFraction << KMetal
           << KNonMetal;
        return;
    }
    std::int32_t method = 0;
    ar >> Thickness >> method >> K >> MetalFraction >> KMetal >> KNonMetal;
    Method = method;
}

double CPcbBoardLayer::MixConductivity(double percent, double kMetal, double kNonMetal)
{
    // The percentage runs from 0 to 100 and the factor 0.01 brings the sum back to a fraction: 25
    // percent of metal at 400 in a filler of 0.4 gives (75 * 0.4 + 25 * 400) * 0.01 = 100.3.
    return ((100.0 - percent) * kNonMetal + percent * kMetal) * 0.01;
}

CPcbBoardProps::CPcbBoardProps()
{
    SetDefaults();
}

CPcbBoardProps::CPcbBoardProps(const CPcbBoardProps& other)
    : CObject(), Method(other.Method), KThroughPlane(other.KThroughPlane),
      KInPlane(other.KInPlane), Power(other.Power), Emissivity(other.Emissivity),
      EmissivityEnabled(other.EmissivityEnabled)
{
    // Each layer becomes a new object, so changing a layer of the copy leaves the source alone.
    for (const auto& layer : other.Layers)
        Layers.push_back(std::make_unique<CPcbBoardLayer>(*layer));
    if (other.m_look)
        m_look.Assign(other.m_look->Clone());
}

CPcbBoardProps::~CPcbBoardProps() = default;

void CPcbBoardProps::SetDefaults()
{
    Layers.clear();
    Method = 0;
    Power = 0.0;
    m_look.Assign(CreateVisualProps(GEOM_BOX, kBoardPropsCode, nullptr));
    Emissivity = 0.9;
    EmissivityEnabled = 1;
    KThroughPlane = KInPlane =
        TRegistry<const IDefaultDocSettings>::Get().GetSolidConductivity();
}

bool CPcbBoardProps::GetLayerConductivity(double& throughPlane, double& inPlane) const
{
    double sumT = 0.0;
    double sumTOverK = 0.0;
    double sumKT = 0.0;
    for (const auto& layer : Layers)
    {
        sumT += layer->Thickness;
        // Through the board the layers lie in series, so their resistances t / k add up; along it
        // they lie side by side, so the products k t add up.
        sumTOverK += layer->Thickness / layer->K;
        sumKT += layer->K * layer->Thickness;
    }
    // Layers of no thickness would give 0/0.
    if (Layers.empty() || sumT == 0.0)
        return false;
    // Two layers of 1 mm with k 1 and 3 give 0.002 / 0.001333 = 1.5 through the board and 0.004 /
    // 0.002 = 2 along it.
    throughPlane = sumT / sumTOverK;
    inPlane = sumKT / sumT;
    return true;
}

double CPcbBoardProps::GetLayersThickness() const
{
    double sum = 0.0;
    for (const auto& layer : Layers)
        sum += layer->Thickness;
    return sum;
}

void CPcbBoardProps::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(Method) << KThroughPlane << KInPlane;
        WriteOwnedList(ar, Layers);
        ar << Power;
        ar.WriteObject(m_look.Get());
        ar << Emissivity << static_cast<std::int32_t>(EmissivityEnabled);
        return;
    }
    const unsigned int stored = CheckArchiveSchema(ar, kSchema);
    // A schema above the current one is read as the current form.
    const unsigned int schema = stored > kSchema ? kSchema : stored;
    std::int32_t value = 0;
    ar >> value >> KThroughPlane >> KInPlane;
    Method = value;
    ReadOwnedList(ar, Layers);
    ar >> Power;
    // Set before the schema is looked at, since records of schemas 0 to 2 hold no emissivity and
    // the object may carry values from before.
    Emissivity = 0.9;
    EmissivityEnabled = 1;
    if (schema == kSchema)
    {
        m_look.Assign(static_cast<CVisualProps*>(ar.ReadObject(RUNTIME_CLASS(CVisualProps))));
    }
    else if (schema >= 2)
    {
        // The holder keeps the older look alive while the new one is made from it, then gives its
        // reference back at the end of the block.
        const ObjRefHolder<CVisualProps> older(
            static_cast<CVisualProps*>(ar.ReadObject(RUNTIME_CLASS(CVisualProps))));
        m_look.Assign(CreateVisualProps(GEOM_BOX, kBoardPropsCode, older.Get()));
    }
    else
    {
        m_look.Assign(CreateVisualProps(GEOM_BOX, kBoardPropsCode, nullptr));
    }
    if (schema >= 3)
    {
        ar >> Emissivity >> value;
        EmissivityEnabled = value;
    }
}

void CPcbBoardProps::SetVisualProps(CVisualProps* look)
{
    m_look.Assign(look);
}
