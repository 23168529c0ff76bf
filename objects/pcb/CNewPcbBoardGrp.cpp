// The board group: its board block, the effective board values averaged from the PCB
// object's layers and the via array, the board shape, the conversion of old boards and the
// archive forms of the group and of the old board component.
#include "objects/pcb/CNewPcbBoardGrp.h"

#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbObj.h"

#include "common/looks/ITextureLookup.h"
#include "model/ActiveDocument.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/looks/CVisualPropsSolid.h"
#include "model/looks/VisualPropsFactory.h"
#include "model/props/CDependentPropImpl.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CProps_THV.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <cmath>
#include <cstdint>

// Keeps a board's block in step with the layers and vias of the PCB object that owns it. The group
// holds the dielectric values, the resulting board values and the via set, while its first child
// is the block whose property set receives the result. UpdateEffectiveProps reads the layers
// through the parent, averages them with the dielectric and writes both places, so it has an
// effect only once the group has a parent and a solid block set. Thickness changes travel the
// other way, from SetSize to the parent's vias. The older board component is still loaded, and
// CopyFromOldBoard carries its values into a group.
IMPLEMENT_SERIAL(CNewPcbBoardGrp, CGroupObj, VERSIONABLE_SCHEMA | CNewPcbBoardGrp::kSchema)
IMPLEMENT_SERIAL(CNewPcbBoard, CCompObj, VERSIONABLE_SCHEMA | CNewPcbBoard::kSchema)

namespace
{
/// Protections of the board group: no delete, cut, rename, dragging, copying or disassembly.
constexpr std::uint32_t kBoardGroupFlags = 0x1780;
/// The board block adds: nothing dropped into it, no Properties command.
constexpr std::uint32_t kBoardBlockFlags = 0x9d80;
constexpr std::uint32_t kLookStaleFlag = 0x40000;
constexpr unsigned int kBoardNameId = 1093;
constexpr unsigned int kBoardTextureId = 1712;
constexpr const char* kBoardTexture = "Standard/Electronic Components/PCB 1";

// Shape 0 expects a faced look and textures only two of its faces; any other shape expects a solid
// look and textures the whole. A missing texture or a look of another type leaves the block as it
// is.
void ApplyBoardTexture(CCompObj& block, int shape)
{
    ITexture* texture = TRegistry<ITextureLookup>::Get().FindTexture(
        LoadResStringOr(kBoardTextureId, kBoardTexture));
    CVisualProps* look = block.GetVisualProps();
    if (!texture || !look)
        return;
    if (shape == 0)
    {
        if (auto* faced = dynamic_cast<CVisualPropsFaced*>(look))
        {
            faced->SetFaceTexture(2, 0, texture, 0);
            faced->SetFaceTexture(2, 1, texture, 0);
        }
    }
    else if (auto* solid = dynamic_cast<CVisualPropsSolid*>(look))
        solid->SetTexture(texture, 0);
}

/// A value outside the plausible range becomes the default.
double Plausible(double value, double low, double high, double fallback)
{
    // The limits themselves are accepted. A stored density of 0 with limits 0.001 and 1e6 gives
    // the fallback.
    return value < low || value > high ? fallback : value;
}

CGroupObj* ParentPcbDialogOwner(const CNodeObj& node)
{
    // Only the direct parent is considered; a PCB object further up the tree does not count.
    CGroupObj* parent = node.GetParent();
    return parent && parent->AsNewPcbObj() ? parent : nullptr;
}
} // namespace

CNewPcbBoardGrp::CNewPcbBoardGrp() : CNewPcbBoardGrp(false)
{
}

// The via set is made even without a block. The default constructor asks for no block, so the
// methods below have to cope with a group that has no children.
CNewPcbBoardGrp::CNewPcbBoardGrp(bool withBlock) : m_viaProps(new CProps_THV)
{
    m_viaProps->SetViaCount(kDefaultViaCount);
    SetName(LoadResStringOr(kBoardNameId, "Board"));
    ModifyFlags(kBoardGroupFlags, NODE_SIZE_LOCKED);
    if (!withBlock)
        return;
    ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
    if (!block)
        return;
    if (IModelDocument* document = GetActiveSorvikDoc())
        if (block->GetProps())
            block->GetProps()->ApplyDocumentSettings(document);
    block->SetName(LoadResStringOr(kBoardNameId, "Board"));
    block->SetSize(TPoint3D{0.2, 0.4, 0.0016});
    block->ModifyFlags(kBoardBlockFlags, 0);
    ApplyBoardTexture(*block, 0);
    block->ModifyFlags(kLookStaleFlag, 0);
    AppendChild(block.Get());
}

// The via set is cloned so that editing one group's vias leaves the other's alone. A source
// without one gives the copy a fresh set.
CNewPcbBoardGrp::CNewPcbBoardGrp(const CNewPcbBoardGrp& other)
    : CGroupObj(other), m_nConductionMode(other.m_nConductionMode),
      m_dDielectricK(other.m_dDielectricK), m_dDielectricDensity(other.m_dDielectricDensity),
      m_dDielectricHeatCapacity(other.m_dDielectricHeatCapacity),
      m_dBoardDensity(other.m_dBoardDensity), m_dBoardHeatCapacity(other.m_dBoardHeatCapacity),
      m_nBoardShape(other.m_nBoardShape),
      m_viaProps(other.m_viaProps ? static_cast<CProps_THV*>(other.m_viaProps->Clone())
                                  : new CProps_THV),
      m_importedVias(other.m_importedVias)
{
    for (int i = 0; i < 3; ++i)
        m_dBoardK[i] = other.m_dBoardK[i];
}

CNewPcbBoardGrp::~CNewPcbBoardGrp() = default;

CNodeObj* CNewPcbBoardGrp::Clone() const
{
    return new CNewPcbBoardGrp(*this);
}

TPoint3D CNewPcbBoardGrp::GetSize() const
{
    CTransform reference;
    // Only the first child's translation and orientation go into the reference; anything else in
    // its transform is left out. An empty group is measured with the default transform, and an
    // empty box gives a zero size.
    if (GetChildCount() > 0)
        reference = CTransform(GetChild(0)->GetTransform().GetTranslation(),
                               GetChild(0)->GetTransform().GetOrientation());
    TBox3D box;
    CGroupObj::GetBoundingBox(box, reference);
    return box.IsEmpty() ? TPoint3D() : box.GetSize();
}

void CNewPcbBoardGrp::SetSize(const TPoint3D& size)
{
    // Read before the block is resized, because the thickness test at the end needs the old value.
    const TPoint3D before = GetSize();
    if (GetChildCount() == 1)
        if (CCompObj* block = GetChild(0)->AsCompObj())
        {
            TPoint3D local;
            // The size comes in the group's axes and the block needs it in its own. For a block
            // turned 90 degrees about z, (0.2, 0.4, 0.0016) becomes (0.4, -0.2, 0.0016); the
            // absolute values then remove the sign the rotation brought in.
            block->GetTransform().GetOrientation().ApplyInverse(size, local);
            block->SetSize(TPoint3D{std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)});
        }
    CGroupObj::SetSize(size);
    // Only a change of thickness updates the vias; a new width or length alone does not.
    if (size.z != before.z)
        if (CNewPcbObj* pcb = GetParent() ? GetParent()->AsNewPcbObj() : nullptr)
            pcb->UpdateThermalVias(nullptr);
}

bool CNewPcbBoardGrp::HasPropertiesDialog() const
{
    // The three dialog methods hand over to the PCB object, so the board has no dialog of its own.
    // Without such a parent they answer false, 0 and null.
    const CGroupObj* owner = ParentPcbDialogOwner(*this);
    return owner && owner->HasPropertiesDialog();
}

int CNewPcbBoardGrp::EditProperties(IModelDocument* document, CWnd* parent)
{
    CGroupObj* owner = ParentPcbDialogOwner(*this);
    return owner ? owner->EditProperties(document, parent) : 0;
}

CDialog* CNewPcbBoardGrp::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    CGroupObj* owner = ParentPcbDialogOwner(*this);
    return owner ? owner->CreatePropertiesDialog(document, parent) : nullptr;
}

void CNewPcbBoardGrp::GetDielectricProps(double& k, double& density, double& heatCapacity) const
{
    k = m_dDielectricK;
    density = m_dDielectricDensity;
    heatCapacity = m_dDielectricHeatCapacity;
}

void CNewPcbBoardGrp::SetDielectricProps(double k, double density, double heatCapacity)
{
    m_dDielectricK = k;
    m_dDielectricDensity = density;
    m_dDielectricHeatCapacity = heatCapacity;
    // Carries the new dielectric into the board values at once. In manual mode the call returns
    // early and the board values stay as entered.
    UpdateEffectiveProps();
}

void CNewPcbBoardGrp::GetBoardProps(double (&k)[3], double (&values)[3]) const
{
    for (int i = 0; i < 3; ++i)
        k[i] = m_dBoardK[i];
    values[0] = m_dBoardDensity;
    values[1] = m_dBoardHeatCapacity;
    const CProps_SBL* props = GetBoardBlockProps();
    // The temperature comes from the block, not from the group's fields; -1 tells the caller that
    // there is no solid block set.
    values[2] = props ? props->GetInitialTemperature() : -1.0;
}

void CNewPcbBoardGrp::SetBoardProps(double kInPlane, double kThrough, double density,
                                    double heatCapacity)
{
    // The board conducts alike along x and y, so one value fills both. The group keeps its
    // conductivities even if there is no block set to receive them.
    m_dBoardK[0] = kInPlane;
    m_dBoardK[1] = kInPlane;
    m_dBoardK[2] = kThrough;
    if (CProps_SBL* props = GetBoardBlockProps())
    {
        props->SetConductivity(kInPlane, kInPlane, kThrough);
        props->GetDensity().SetIndependentValue(density);
        props->GetHeatCapacity().SetIndependentValue(heatCapacity);
    }
}

CProps_SBL* CNewPcbBoardGrp::GetBoardBlockProps() const
{
    if (GetChildCount() == 0)
        return nullptr;
    // An imported body standing for the board keeps its set in its layout, which a body
    // of this program does not have; only a component's own set is taken.
    const CCompObj* block = GetChild(0)->AsCompObj();
    // Gives null for a block without a set or with a set of another kind, so callers must test the
    // result.
    return block ? dynamic_cast<CProps_SBL*>(block->GetProps()) : nullptr;
}

bool CNewPcbBoardGrp::HasArtworkLayer() const
{
    const CNewPcbObj* pcb = GetParent() ? GetParent()->AsNewPcbObj() : nullptr;
    if (!pcb)
        return false;
    for (int i = 0; i < pcb->GetLayerCount(); ++i)
        if (const CNewPcbLayer* layer = pcb->GetLayer(i); layer && layer->m_nArtwork == 1)
            return true;
    return false;
}

void CNewPcbBoardGrp::SetBoardShape(int shape)
{
    if (shape == m_nBoardShape)
        return;
    // Recorded before the exits below, so shape 2, or a group without a block, still remembers the
    // choice while the geometry stays unchanged.
    m_nBoardShape = shape;
    if (shape == 2 || GetChildCount() == 0)
        return;
    CCompObj* block = GetChild(0)->AsCompObj();
    // An old board component keeps its own geometry.
    if (!block || dynamic_cast<CNewPcbBoard*>(block))
        return;
    // Saved here and set again at the end, so that the block has the same extents after its
    // geometry is exchanged.
    const TPoint3D size = block->GetSize();
    const int geometry = shape == 1 ? GEOM_CYLINDER : GEOM_BOX;
    const ObjRefHolder<CCompGeom> shapeObj(CreateCompGeom(geometry));
    if (!shapeObj)
        return;
    block->SetGeometry(shapeObj.Get());
    // The look is created for the pair of geometry and property kind, so it has to be replaced
    // along with the geometry. A block without a set is treated as a solid block.
    const int propsCode = block->GetProps() ? block->GetProps()->GetTypeCode() : PROPS_SBL;
    const ObjRefHolder<CVisualProps> look(CreateVisualProps(geometry, propsCode, nullptr));
    block->SetVisualProps(look.Get());
    ApplyBoardTexture(*block, shape == 1 ? 1 : 0);
    block->SetSize(size);
}

void CNewPcbBoardGrp::UpdateEffectiveProps()
{
    CProps_SBL* props = GetBoardBlockProps();
    const CNewPcbObj* pcb = GetParent() ? GetParent()->AsNewPcbObj() : nullptr;
    // Manual mode keeps the entered values. A parent that is not a PCB object passes this test but
    // counts as having no layers, which leaves the plain dielectric values.
    if (!props || !GetParent() || m_nConductionMode == kModeManual)
        return;
    const double h = GetSize().z;
    const double kd = m_dDielectricK;
    const double rd = m_dDielectricDensity;
    const double cd = m_dDielectricHeatCapacity;
    // Sums over the layers: T is the total thickness, R the series resistance t / k for heat going
    // through the board, and K, D and C are conductivity, density and heat capacity weighted by
    // thickness.
    double T = 0.0, R = 0.0, K = 0.0, D = 0.0, C = 0.0;
    // The dielectric's conductivity is a divisor in the through-board formula, so a value of zero
    // or less rules the layered result out from the start.
    bool layeringValid = kd > 0.0;
    const int layers = pcb ? pcb->GetLayerCount() : 0;
    for (int i = 0; i < layers; ++i)
    {
        const CNewPcbLayer* layer = pcb->GetLayer(i);
        if (!layer)
            continue;
        // Coverage is a percentage, and the dielectric fills the rest of the layer. With 50 %
        // coverage, a layer conductivity of 400 and a dielectric of 0.3, ke is 0.5 * 0.3 + 0.5 *
        // 400 = 200.15.
        const double f = layer->m_dCoverage / 100.0;
        const double t = layer->m_dThickness;
        T += t;
        const double ke = (1.0 - f) * kd + f * layer->m_dConductivity;
        // A layer that conducts nothing (a dielectric of 0 from a damaged file) has no series
        // resistance to add up.
        if (ke > 0.0)
            R += t / ke;
        else
            layeringValid = false;
        K += ke * t;
        D += ((1.0 - f) * rd + f * layer->m_dDensity) * t;
        C += ((1.0 - f) * cd + f * layer->m_dHeatCapacity) * t;
    }
    double kIn = kd, kThrough = kd, density = rd, heatCapacity = cd;
    // With no layer thickness, or layers thicker than the board, the plain dielectric values stay.
    // Layers that fill the board exactly are accepted and leave g at 0.
    if (T != 0.0 && !(T > h) && layeringValid)
    {
        // The dielectric fills the thickness g that the layers leave. In the plane the parts
        // conduct in parallel, through the board in series. For h = 0.0016, one fully covered
        // layer of 0.0001 with conductivity 400, and a dielectric of 0.3, kIn is (0.00045 + 0.04)
        // / 0.0016 = 25.28, while kThrough is only about 0.32.
        const double g = h - T;
        kIn = (kd * g + K) / h;
        kThrough = h / (g / kd + R);
        density = (D + g * rd) / h;
        heatCapacity = (C + g * cd) / h;
    }
    m_dBoardK[0] = m_dBoardK[1] = kIn;
    m_dBoardK[2] = kThrough;
    m_dBoardDensity = density;
    m_dBoardHeatCapacity = heatCapacity;
    // Written before the via step, so that the group and its block already hold the layered values
    // when the via set is handed this group.
    props->SetConductivity(kIn, kIn, kThrough);
    props->GetDensity().SetIndependentValue(density);
    props->GetHeatCapacity().SetIndependentValue(heatCapacity);
    if (m_nConductionMode == kModeLayersVias && m_viaProps)
    {
        const TPoint3D size = GetSize();
        m_viaProps->ComputeEffectiveProps(size.x, size.y, this);
        kIn = m_viaProps->GetEffectiveConductivity(0);
        kThrough = m_viaProps->GetEffectiveConductivity(2);
        // Read back after the via step, so the final call writes the density and heat capacity
        // that the block's set holds by then, and only the conductivities come from the via set.
        density = props->GetDensity().GetIndependentValue();
        heatCapacity = props->GetHeatCapacity().GetIndependentValue();
    }
    SetBoardProps(kIn, kThrough, density, heatCapacity);
}

void CNewPcbBoardGrp::CopyFromOldBoard(const CNewPcbBoard* old)
{
    if (!old)
        return;
    m_dDielectricK = old->m_dDielectricK;
    // Densities and heat capacities from the old board pass a range check, so a stored 0 becomes
    // 1200 or 880 instead of reaching the model.
    m_dDielectricDensity = Plausible(old->m_dDielectricDensity, 0.001, 1e6, 1200.0);
    m_dDielectricHeatCapacity = Plausible(old->m_dDielectricHeatCapacity, 0.001, 1e10, 880.0);
    for (int i = 0; i < 3; ++i)
        m_dBoardK[i] = old->m_dBoardK[i];
    m_dBoardDensity = Plausible(old->m_dBoardDensity, 0.001, 1e6, 1200.0);
    m_dBoardHeatCapacity = Plausible(old->m_dBoardHeatCapacity, 0.001, 1e10, 880.0);
    // The group counts conduction modes one higher than the old component's field: 0 there is 1
    // here.
    m_nConductionMode = old->m_nConductionMode + 1;
    // If the old board has a solid block set, its conductivities replace those copied above. Index
    // 1 is not read, because SetBoardProps uses one value for both in-plane directions.
    if (const auto* oldProps = dynamic_cast<const CProps_SBL*>(old->GetProps()))
        SetBoardProps(oldProps->GetConductivity(0), oldProps->GetConductivity(2),
                      oldProps->GetDensity().GetIndependentValue(),
                      oldProps->GetHeatCapacity().GetIndependentValue());
    if (GetChildCount() == 0)
        return;
    CCompObj* block = GetChild(0)->AsCompObj();
    if (!block)
        return;
    block->SetProps(old->GetProps());
    block->SetVisualProps(old->GetVisualProps());
    block->SetSize(old->GetSize());
    block->SetTransform(old->GetTransform());
    // The old flags are added to those the block already has; none are cleared.
    block->ModifyFlags(old->GetFlags(), 0);
}

bool CNewPcbBoardGrp::IsEqual(const CNewPcbBoardGrp& o) const
{
    const CProps_SBL* mine = GetBoardBlockProps();
    const CProps_SBL* theirs = o.GetBoardBlockProps();
    // A group without a solid block set equals no other group, not even one that also lacks it.
    // The via sets are treated the same way below.
    if (!mine || !theirs || !mine->IsEqual(*theirs))
        return false;
    if (!m_viaProps || !o.m_viaProps || !m_viaProps->IsEqual(*o.m_viaProps))
        return false;
    // These values are compared exactly, without a tolerance. The via counts must match before the
    // loop below may index both lists.
    if (m_nConductionMode != o.m_nConductionMode || m_nBoardShape != o.m_nBoardShape ||
        m_dBoardDensity != o.m_dBoardDensity || m_dDielectricDensity != o.m_dDielectricDensity ||
        m_dDielectricHeatCapacity != o.m_dDielectricHeatCapacity ||
        m_dDielectricK != o.m_dDielectricK || m_dBoardHeatCapacity != o.m_dBoardHeatCapacity ||
        m_dBoardK[0] != o.m_dBoardK[0] || m_dBoardK[1] != o.m_dBoardK[1] ||
        m_dBoardK[2] != o.m_dBoardK[2] || m_importedVias.size() != o.m_importedVias.size())
        return false;
    for (std::size_t i = 0; i < m_importedVias.size(); ++i)
    {
        const ImportedVia& a = m_importedVias[i];
        const ImportedVia& b = o.m_importedVias[i];
        // Vias are compared pair by pair in list order with a tolerance of 1e-6, so the same vias
        // in another order count as different.
        if (std::fabs(a.x - b.x) > 1e-6 || std::fabs(a.y - b.y) > 1e-6 ||
            std::fabs(a.diameter - b.diameter) > 1e-6)
            return false;
    }
    return true;
}

void CNewPcbBoardGrp::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The base part goes first and the fields follow in the order the loading branch reads
        // them. A new field belongs at the end, read only from a raised schema on, so that
        // existing archives still load.
        StoreBasePart(ar, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
        ar << m_dDielectricK << m_dBoardK[0] << m_dBoardK[1] << m_dBoardK[2]
           << static_cast<std::int32_t>(m_nConductionMode) << m_dDielectricDensity
           << m_dDielectricHeatCapacity << m_dBoardDensity << m_dBoardHeatCapacity;
        ar.WriteObject(m_viaProps.Get());
        ar << static_cast<std::int32_t>(m_importedVias.size());
        for (const ImportedVia& via : m_importedVias)
            ar << via.x << via.y << via.diameter;
        ar << static_cast<std::int32_t>(m_nBoardShape);
        return;
    }
    // Fetched before the base part is loaded, since in MFC the schema can be asked for only once
    // per object. A number above kSchema is read as the newest layout.
    unsigned int schema = ar.GetObjectSchema();
    if (schema > kSchema)
        schema = kSchema;
    LoadBasePart(ar, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
    std::int32_t mode = 0;
    ar >> m_dDielectricK >> m_dBoardK[0] >> m_dBoardK[1] >> m_dBoardK[2] >> mode;
    // Schemas 0 and 1 stored the mode one lower, so a stored 1 loads as 2; later schemas store it
    // as it is.
    m_nConductionMode = schema < 2 ? mode + 1 : mode;
    ar >> m_dDielectricDensity >> m_dDielectricHeatCapacity >> m_dBoardDensity >>
        m_dBoardHeatCapacity;
    if (schema >= 1)
    {
        auto* via = static_cast<CProps_THV*>(ar.ReadObject(RUNTIME_CLASS(CProps_THV)));
        // A null via set in the archive is replaced by a new one. Schema 0 stored none, so the set
        // from the constructor stays.
        m_viaProps = ObjRefHolder<CProps_THV>(via ? via : new CProps_THV);
    }
    m_importedVias.clear();
    if (schema >= 2)
    {
        std::int32_t count = 0;
        ar >> count;
        // Refused before the cast below, which would turn -1 into an enormous size.
        if (count < 0)
            ar.ThrowException(CArchiveException::genericException);
        // Each via takes 24 bytes, so a count of 1000 needs 24000 bytes still to come. Checking
        // this before the resize keeps a damaged count from causing a huge allocation.
        ar.CheckRemaining(static_cast<std::uint64_t>(count), 3 * sizeof(double));
        m_importedVias.resize(static_cast<std::size_t>(count));
        for (ImportedVia& via : m_importedVias)
            ar >> via.x >> via.y >> via.diameter;
    }
    // Archives older than schema 3 carry no shape and load as shape 0.
    m_nBoardShape = 0;
    if (schema >= 3)
    {
        std::int32_t shape = 0;
        ar >> shape;
        m_nBoardShape = shape;
    }
    // Done after the base part, whose stored flags may bring the size lock back; the constructor
    // clears the same flag.
    ModifyFlags(0, NODE_SIZE_LOCKED);
}

// ---- Old board component --------------------------------------------------------------------

CNodeObj* CNewPcbBoard::Clone() const
{
    return new CNewPcbBoard(*this);
}

void CNewPcbBoard::SetSize(const TPoint3D& size)
{
    // The thickness is compared as GetSize reports it before and after the call, so a request that
    // leaves it unchanged does not update the vias.
    const double before = GetSize().z;
    CCompObj::SetSize(size);
    if (GetSize().z != before)
        if (CNewPcbObj* pcb = GetParent() ? GetParent()->AsNewPcbObj() : nullptr)
            pcb->UpdateThermalVias(nullptr);
}

bool CNewPcbBoard::HasPropertiesDialog() const
{
    const CGroupObj* owner = ParentPcbDialogOwner(*this);
    // Unlike the group, an old board outside a PCB object falls back to the ordinary component
    // dialog. The two methods below follow the same rule.
    return owner ? owner->HasPropertiesDialog() : CCompObj::HasPropertiesDialog();
}

int CNewPcbBoard::EditProperties(IModelDocument* document, CWnd* parent)
{
    CGroupObj* owner = ParentPcbDialogOwner(*this);
    return owner ? owner->EditProperties(document, parent)
                 : CCompObj::EditProperties(document, parent);
}

CDialog* CNewPcbBoard::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    CGroupObj* owner = ParentPcbDialogOwner(*this);
    return owner ? owner->CreatePropertiesDialog(document, parent)
                 : CCompObj::CreatePropertiesDialog(document, parent);
}

void CNewPcbBoard::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CCompObj), [&] { CCompObj::Serialize(ar); });
        ar << m_dDielectricK << m_dBoardK[0] << m_dBoardK[1] << m_dBoardK[2]
           << static_cast<std::int32_t>(m_nConductionMode) << m_dDielectricDensity
           << m_dDielectricHeatCapacity << m_dBoardDensity << m_dBoardHeatCapacity;
        return;
    }
    unsigned int schema = ar.GetObjectSchema();
    if (schema > kSchema)
        schema = kSchema;
    LoadBasePart(ar, RUNTIME_CLASS(CCompObj), [&] { CCompObj::Serialize(ar); });
    ar >> m_dDielectricK >> m_dBoardK[0] >> m_dBoardK[1] >> m_dBoardK[2];
    // Schema 0 has no mode in the archive, so 0 stands for it.
    m_nConductionMode = 0;
    if (schema >= 1)
    {
        std::int32_t mode = 0;
        ar >> mode;
        // Schemas 1 and 2 stored the mode one lower than later ones, so a stored 0 loads as 1.
        m_nConductionMode = schema <= 2 ? mode + 1 : mode;
    }
    // Schemas 0 and 1 end before these four values, so the defaults set here remain; they equal
    // the fallbacks in CopyFromOldBoard.
    m_dDielectricDensity = 1200.0;
    m_dDielectricHeatCapacity = 880.0;
    m_dBoardDensity = 1200.0;
    m_dBoardHeatCapacity = 880.0;
    if (schema >= 2)
        ar >> m_dDielectricDensity >> m_dDielectricHeatCapacity >> m_dBoardDensity >>
            m_dBoardHeatCapacity;
}
