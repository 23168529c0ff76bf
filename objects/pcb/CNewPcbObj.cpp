// The PCB object: its layer stack, the board questions of the solver preparation and the model
// check, the node behaviour that keeps mounted parts on a growing board, the conversion of old
// boards, the archive form and the drawing of the layers' artwork.
#include "objects/pcb/CNewPcbObj.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbLayerEntity.h"
#include "objects/pcb/IPcbLayoutDialogs.h"

#include "model/props/CDependentPropImpl.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CProps_THV.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/INodeProcessor.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

// Ties the list m_layers to m_pBoardGroup, a plain pointer to one of the object's own children.
// Code that copies or reloads the children must therefore look the pointer up again, which
// FindBoardGroup does. Layer heights are derived data: AddLayer places a new layer on the stack,
// RestackLayers recomputes them from the thicknesses, and removal leaves them alone. Loading a
// schema 0 archive leaves no board group until ConvertOldBoard has run, so the methods that need
// one test for null first. Thickness, coverage and resizing all start from the group's size.
IMPLEMENT_SERIAL(CNewPcbObj, CGroupObj, VERSIONABLE_SCHEMA | CNewPcbObj::kSchema)

namespace
{
constexpr std::uint32_t kPcbFlags = NODE_NO_DISASSEMBLE | NODE_NO_INSERT;

/// Every thermal via (props code 22) below a node, in tree order.
class CThermalViaCollector : public INodeProcessor
{
public:
    int Process(const NodeTraversal& record) override
    {
        // Nodes that are not components, and components without props, are passed over.
        CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
        if (component && component->GetProps() && component->GetProps()->GetTypeCode() == PROPS_THV)
            vias.push_back(component);
        return 1;
    }
    std::vector<CCompObj*> vias;
};

TPoint3D Abs(const TPoint3D& p)
{
    return {std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)};
}
} // namespace

CNewPcbObj::CNewPcbObj()
{
    m_layers.push_back(std::make_unique<CNewPcbLayer>(1363, 0, 3.4e-5, 20.0));
    m_layers.push_back(std::make_unique<CNewPcbLayer>(1364, 0, 1.7e-5, 90.0));
    m_layers.push_back(std::make_unique<CNewPcbLayer>(1365, 0, 1.7e-5, 90.0));
    m_layers.push_back(std::make_unique<CNewPcbLayer>(1366, 0, 3.4e-5, 20.0));
    RestackLayers();
    auto* board = new CNewPcbBoardGrp(true);
    AppendChild(board);
    m_pBoardGroup = board;
    board->UpdateEffectiveProps();
    ModifyFlags(kPcbFlags, NODE_SIZE_LOCKED);
}

// Copies the layers deeply and drops empty slots, so indices can shift against the source. The
// board group is searched for among the copy's own children, because the source's pointer would
// name a node of the other tree.
CNewPcbObj::CNewPcbObj(const CNewPcbObj& other)
    : CGroupObj(other), IBoardLayersDrawing(), I2DBoardDrawing()
{
    m_layers.reserve(other.m_layers.size());
    for (const auto& layer : other.m_layers)
        if (layer)
            m_layers.push_back(std::make_unique<CNewPcbLayer>(*layer));
    FindBoardGroup();
}

CNewPcbObj::~CNewPcbObj() = default;

CNodeObj* CNewPcbObj::Clone() const
{
    return new CNewPcbObj(*this);
}

// Gives null both for an index out of range and for an empty slot, which loading can leave in the
// list.
CNewPcbLayer* CNewPcbObj::GetLayer(int index) const
{
    if (index < 0 || index >= GetLayerCount())
        return nullptr;
    return m_layers[static_cast<std::size_t>(index)].get();
}

// A null source gives a default layer instead of failing, unlike the overload below, which turns
// null away.
CNewPcbLayer* CNewPcbObj::AddLayer(const CNewPcbLayer* source)
{
    return AddLayer(source ? std::make_unique<CNewPcbLayer>(*source)
                           : std::make_unique<CNewPcbLayer>(1363, 0, 3.4e-5, 20.0));
}

CNewPcbLayer* CNewPcbObj::AddLayer(std::unique_ptr<CNewPcbLayer> layer)
{
    if (!layer)
        return nullptr;
    // The new layer goes on the highest top face found, not on the last entry's. With layers at 0
    // to 0.1 mm and 0.1 to 0.3 mm it starts at 0.3 mm. Gaps left by removed layers stay as they
    // are.
    double top = 0.0;
    for (const auto& existing : m_layers)
        if (existing)
            top = std::max(top, existing->m_dZ + existing->m_dThickness);
    layer->m_dZ = top;
    m_layers.push_back(std::move(layer));
    return m_layers.back().get();
}

// The layers above keep their m_dZ, so a gap remains until RestackLayers runs. Pointers to the
// removed layer, such as those from GetLayer, dangle afterwards.
void CNewPcbObj::RemoveLayer(int index)
{
    if (index < 0 || index >= GetLayerCount())
        return;
    m_layers.erase(m_layers.begin() + index);
}

void CNewPcbObj::RemoveAllLayers()
{
    m_layers.clear();
}

// Lays the layers on each other from height 0 in list order and returns the total thickness.
// Thicknesses of 0.1, 0.2 and 0.1 mm give heights 0, 0.1 and 0.3 mm and the result 0.4 mm.
double CNewPcbObj::RestackLayers()
{
    double z = 0.0;
    for (const auto& layer : m_layers)
    {
        if (!layer)
            continue;
        layer->m_dZ = z;
        z += layer->m_dThickness;
    }
    return z;
}

double CNewPcbObj::GetBoardThickness() const
{
    if (!m_pBoardGroup)
        return 0.0;
    const TPoint3D size = m_pBoardGroup->GetSize();
    if (m_pBoardGroup->GetChildCount() == 0)
        return size.z;
    // The group may hold its board block turned, so the group's size is taken into the block's
    // frame, where z is the thickness. With the block's z along the group's y, a size of (0.1,
    // 0.0016, 0.08) gives 0.0016. The rotation can flip the sign, hence the fabs.
    TPoint3D local;
    m_pBoardGroup->GetChild(0)->GetTransform().GetOrientation().ApplyInverse(size, local);
    return std::fabs(local.z);
}

bool CNewPcbObj::LayersFitBoard() const
{
    if (!m_pBoardGroup)
        return true;
    const double h = GetBoardThickness();
    // A board without a usable thickness counts as fitting; written with a negation, the test also
    // catches NaN.
    if (!(h > FLT_MIN))
        return true;
    double total = 0.0;
    for (const auto& layer : m_layers)
        if (layer)
            total += layer->m_dThickness;
    return total <= h;
}

bool CNewPcbObj::IsBoardFlat() const
{
    const double h = GetBoardThickness();
    // GetBoardThickness gives 0 when there is no group, so this return also protects the
    // dereference below.
    if (!(h > FLT_MIN))
        return true;
    const TPoint3D size = m_pBoardGroup->GetSize();
    return h <= size.x && h <= size.y;
}

void CNewPcbObj::UpdateBoardProperties()
{
    if (m_pBoardGroup)
        m_pBoardGroup->UpdateEffectiveProps();
}

// The order of the tests matters: a missing group, an empty layer list or manual mode gives 0 even
// when a layer has artwork. Otherwise imported vias or a layer with m_nArtwork 1 give 2, and the
// rest give 1.
int CNewPcbObj::GetThermalModelKind() const
{
    if (!m_pBoardGroup || m_layers.empty() ||
        m_pBoardGroup->m_nConductionMode == CNewPcbBoardGrp::kModeManual)
        return 0;
    if (m_pBoardGroup->m_nConductionMode == CNewPcbBoardGrp::kModeLayersImportedVias)
        return 2;
    return HasType1Layer() ? 2 : 1;
}

void CNewPcbObj::UpdateArtworkCoverage()
{
    if (!m_pBoardGroup)
        return;
    const TPoint3D size = m_pBoardGroup->GetSize();
    const double area = size.x * size.y;
    // Keeps the division below away from a zero board area; the coverages then stay unchanged.
    if (area < DBL_EPSILON)
        return;
    for (const auto& layer : m_layers)
    {
        if (!layer || layer->m_nArtwork == 0)
            continue;
        // Copper share in percent, capped at 100 when the artwork exceeds the board. On a 0.1 by
        // 0.08 board, an artwork area of 0.002 gives 0.002 / 0.008 = 25; a negative layer takes
        // the rest, 75.
        const double p = std::min(1.0, layer->m_dArtworkArea / area) * 100.0;
        layer->m_dCoverage = layer->m_nNegative ? 100.0 - p : p;
    }
}

void CNewPcbObj::UpdateLayerJouleHeat()
{
    for (const auto& layer : m_layers)
        if (layer)
            layer->UpdateJouleHeat();
}

// With a via given, only that one is updated; with null, all those found below this object are.
// Their effective properties depend on the via's size and the board group, so they go stale when
// either changes.
void CNewPcbObj::UpdateThermalVias(CCompObj* via)
{
    auto update = [this](CCompObj* component)
    {
        auto* props = dynamic_cast<CProps_THV*>(component->GetProps());
        if (!props)
            return;
        const TPoint3D size = component->GetSize();
        props->ComputeEffectiveProps(size.x, size.y, m_pBoardGroup);
    };
    if (via)
    {
        update(via);
        return;
    }
    // The vias are gathered first and updated after the traversal has ended.
    CThermalViaCollector collector;
    NodeTraversalSetup setup;
    setup.processor = &collector;
    TraverseNodeTree(setup, this);
    for (CCompObj* component : collector.vias)
        update(component);
}

// Second half of loading a schema 0 archive: Serialize only reads the old board and sets the
// pending flag. The flag makes later calls do nothing, although m_oldBoard stays set.
void CNewPcbObj::ConvertOldBoard()
{
    if (!m_oldBoard || !m_bOldBoardPending)
        return;
    // The old board leaves its parent before the new group enters as child 0, the place SetSize
    // expects it in. Its data is still read through m_oldBoard afterwards.
    if (CGroupObj* parent = m_oldBoard->GetParent())
        (void)parent->RemoveChild(m_oldBoard.Get());
    auto* board = new CNewPcbBoardGrp(true);
    InsertChild(this, 0, board, true);
    m_pBoardGroup = board;
    board->CopyFromOldBoard(m_oldBoard.Get());
    m_bOldBoardPending = false;
}

// Compares the layers pairwise in list order. A missing board group or an empty layer slot on
// either side makes the result false, so an object without a board group does not even equal
// itself.
bool CNewPcbObj::IsEqual(const CNewPcbObj& other) const
{
    if (!m_pBoardGroup || !other.m_pBoardGroup || !m_pBoardGroup->IsEqual(*other.m_pBoardGroup))
        return false;
    if (m_layers.size() != other.m_layers.size())
        return false;
    for (std::size_t i = 0; i < m_layers.size(); ++i)
    {
        const CNewPcbLayer* a = m_layers[i].get();
        const CNewPcbLayer* b = other.m_layers[i].get();
        if (!a || !b || !a->IsEqual(*b))
            return false;
    }
    return true;
}

// Takes over the board's material data, conduction mode and layers, but sets no size and touches
// no mounted parts.
void CNewPcbObj::AssignFrom(const CNewPcbObj& other)
{
    CNewPcbBoardGrp* mine = m_pBoardGroup;
    const CNewPcbBoardGrp* theirs = other.m_pBoardGroup;
    // Self-assignment must stop here, since clearing m_layers below would empty the source as
    // well.
    if (!mine || !theirs || &other == this)
        return;
    CProps_SBL* myProps = mine->GetBoardBlockProps();
    const CProps_SBL* theirProps = theirs->GetBoardBlockProps();
    if (myProps && theirProps)
        myProps->CopyFrom(*theirProps);
    mine->m_nConductionMode = theirs->m_nConductionMode;
    mine->m_dDielectricK = theirs->m_dDielectricK;
    mine->m_dDielectricDensity = theirs->m_dDielectricDensity;
    mine->m_dDielectricHeatCapacity = theirs->m_dDielectricHeatCapacity;
    for (int i = 0; i < 3; ++i)
        mine->m_dBoardK[i] = theirs->m_dBoardK[i];
    mine->m_dBoardDensity = theirs->m_dBoardDensity;
    mine->m_dBoardHeatCapacity = theirs->m_dBoardHeatCapacity;
    // AddLayer sets each copy's height anew, so the layers end up stacked without the gaps the
    // source may have.
    m_layers.clear();
    for (const auto& layer : other.m_layers)
        if (layer)
            AddLayer(layer.get());
}

bool CNewPcbObj::IsSizeValid(const TPoint3D& size) const
{
    return m_pBoardGroup && m_pBoardGroup->IsSizeValid(size);
}

void CNewPcbObj::SetSize(const TPoint3D& v)
{
    if (!m_pBoardGroup)
        return;
    double stack = 0.0;
    for (const auto& layer : m_layers)
        if (layer)
            stack += layer->m_dThickness;
    // The smallest extent is taken as the thickness and must exceed the layer stack; the other two
    // must exceed 0.01. For v = (0.1, 0.0016, 0.08), c is 1 and row {2, 0} names z and x. An unfit
    // size, NaN included, is ignored silently.
    const int c = v.GetMinorAxis();
    static constexpr int kOthers[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    if (!(v[kOthers[c][0]] > 0.01 && v[kOthers[c][1]] > 0.01 && v[c] > stack))
        return;
    // GetSize measures the whole object's bounding box, not the board alone, so the board is given
    // the difference rather than v itself. Changes up to 1e-6 count as none.
    const TPoint3D d = v - GetSize();
    if (!(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}) > 1e-6))
        return;
    const TAxesOrientation& orientation = m_pBoardGroup->GetTransform().GetOrientation();
    TPoint3D mapped;
    // The change is in this object's frame, the group's size in its own, so the size is turned
    // out, enlarged and turned back. For a group turned 90 degrees about z with size (0.1, 0.08,
    // 0.0016), mapped is (0.08, 0.1, 0.0016); growing x by 0.02 gives (0.1, 0.1, 0.0016), so the
    // group's y grows.
    orientation.Apply(m_pBoardGroup->GetSize(), mapped);
    mapped = Abs(mapped) + d;
    TPoint3D back;
    orientation.ApplyInverse(mapped, back);
    m_pBoardGroup->SetSize(Abs(back));
    if (m_pBoardGroup->GetChildCount() > 0 && GetChildCount() >= 2)
    {
        CTransform placement;
        placement.SetProduct(m_pBoardGroup->GetTransform(),
                             m_pBoardGroup->GetChild(0)->GetTransform());
        // k is the axis of this object along which the board block's z lies; without such an axis
        // the children stay put.
        const int k = placement.GetLocalAxis(2);
        if (k < 0 || k > 2)
            return;
        TPoint3D move;
        move[k] = d[k];
        TPoint3D axis;
        TPoint3D unit;
        unit[2] = 1.0;
        placement.GetOrientation().Apply(unit, axis);
        // Growing the thickness from 0.0016 to 0.002 shifts the mounted parts by 0.0004 along k.
        // When the block's z points to positive k, child 0, the board group, stays; otherwise it
        // moves too. This relies on the group being child 0.
        const int start = axis[k] >= 0.0 ? 1 : 0;
        TransformChildren(start, GetChildCount() - start, CTransform(move, TAxesOrientation()));
    }
}

TPoint3D CNewPcbObj::GetSize() const
{
    TBox3D box;
    GetBoundingBox(box, CTransform());
    return box.IsEmpty() ? TPoint3D() : box.GetSize();
}

int CNewPcbObj::EditProperties(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPcbLayoutDialogs>::Get().RunPcbPropsDialog(*this, document, parent);
}

CDialog* CNewPcbObj::CreatePropertiesDialog(IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPcbLayoutDialogs>::Get().CreatePcbPropsDialog(*this, document, parent);
}

CProps_SBL* CNewPcbObj::BoardBlockProps() const
{
    return m_pBoardGroup ? m_pBoardGroup->GetBoardBlockProps() : nullptr;
}

// Like the four methods after it, answers only for the heat power parameter, passing it to the
// board block's props; other types, or a missing board, give false.
bool CNewPcbObj::IsParamSupported(int type) const
{
    const CProps_SBL* props = BoardBlockProps();
    return type == kHeatPowerParam && props && props->IsParamSupported(type);
}

bool CNewPcbObj::GetParamDependent(int type, CDependentPropImpl& value) const
{
    const CProps_SBL* props = BoardBlockProps();
    return type == kHeatPowerParam && props && props->GetParamDependent(type, value);
}

bool CNewPcbObj::GetParamValue(int type, double& value) const
{
    const CProps_SBL* props = BoardBlockProps();
    return type == kHeatPowerParam && props && props->GetParamValue(type, value);
}

bool CNewPcbObj::SetParamDependent(int type, const CDependentPropImpl& value)
{
    CProps_SBL* props = BoardBlockProps();
    return type == kHeatPowerParam && props && props->SetParamDependent(type, value);
}

bool CNewPcbObj::SetParamValue(int type, double value)
{
    CProps_SBL* props = BoardBlockProps();
    return type == kHeatPowerParam && props && props->SetParamValue(type, value);
}

bool CNewPcbObj::HasType1Layer() const
{
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [](const auto& layer) { return layer && layer->m_nArtwork == 1; });
}

void CNewPcbObj::DrawType1Layers3D(const CTransform& placement, const TPoint3D& size) const
{
    for (const auto& layer : m_layers)
    {
        // Only visible layers with m_nArtwork 1 are drawn, in list order.
        if (!layer || layer->m_nArtwork != 1 || !layer->m_nVisible)
            continue;
        for (int i = 0; i < layer->GetEntityCount(); ++i)
            if (const CNewPcbLayerEntity* entity = layer->GetEntity(i))
                entity->DrawGL(placement, size);
    }
}

void CNewPcbObj::DrawType1Layers2D(CDrawContext2D& ctx, const CTransform& toView,
                                   const TPoint3D& size) const
{
    for (const auto& layer : m_layers)
    {
        if (!layer || layer->m_nArtwork != 1 || !layer->m_nVisible)
            continue;
        for (int i = 0; i < layer->GetEntityCount(); ++i)
            if (const CNewPcbLayerEntity* entity = layer->GetEntity(i))
                entity->Draw2D(ctx, toView, size);
    }
}

// GetVias lists the imported vias in any conduction mode, so a caller has to ask here whether they
// apply.
bool CNewPcbObj::AreViasSuppressed() const
{
    return !m_pBoardGroup ||
           m_pBoardGroup->m_nConductionMode != CNewPcbBoardGrp::kModeLayersImportedVias;
}

std::vector<TBoardVia> CNewPcbObj::GetVias() const
{
    std::vector<TBoardVia> vias;
    if (!m_pBoardGroup)
        return vias;
    for (const ImportedVia& via : m_pBoardGroup->GetImportedVias())
        vias.push_back({via.x, via.y, via.diameter});
    return vias;
}

bool CNewPcbObj::FromJson(const nlohmann::json& value)
{
    CGroupObj::FromJson(value);
    FindBoardGroup();
    return true;
}

// Takes the first board group among the direct children, or null when there is none.
void CNewPcbObj::FindBoardGroup()
{
    m_pBoardGroup = nullptr;
    for (int i = 0; i < GetChildCount() && !m_pBoardGroup; ++i)
        m_pBoardGroup = GetChild(i)->AsNewPcbBoardGrp();
}

void CNewPcbObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        StoreBasePart(ar, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
        ar << static_cast<std::int32_t>(m_layers.size());
        for (const auto& layer : m_layers)
            ar.WriteObject(layer.get());
        ar.WriteObject(m_pBoardGroup);
        return;
    }
    // Read before the base part and the layers, as the schema belongs to this object's own tag.
    unsigned int schema = ar.GetObjectSchema();
    if (schema > kSchema)
        schema = kSchema;
    LoadBasePart(ar, RUNTIME_CLASS(CGroupObj), [&] { CGroupObj::Serialize(ar); });
    std::int32_t count = 0;
    ar >> count;
    // A negative count would turn into a huge size in the unsigned casts below.
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // Each layer takes at least its two-byte tag.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 2);
    m_layers.clear();
    m_layers.reserve(static_cast<std::size_t>(count));
    // A null object read here keeps its slot, which is why loops over m_layers test each entry.
    for (std::int32_t i = 0; i < count; ++i)
        m_layers.emplace_back(
            static_cast<CNewPcbLayer*>(ar.ReadOwnedObject(RUNTIME_CLASS(CNewPcbLayer))));
    if (schema == 0)
    {
        m_oldBoard = ObjRefHolder<CNewPcbBoard>(
            static_cast<CNewPcbBoard*>(ar.ReadObject(RUNTIME_CLASS(CNewPcbBoard))));
        // The group stays null until ConvertOldBoard builds it from the old board.
        m_bOldBoardPending = m_oldBoard.Get() != nullptr;
        m_pBoardGroup = nullptr;
        RestackLayers();
    }
    else
    {
        auto* board = static_cast<CNewPcbBoardGrp*>(ar.ReadObject(RUNTIME_CLASS(CNewPcbBoardGrp)));
        // The board group is normally child 0 already; one stored only here joins the children.
        if (board && IndexOfChild(board) < 0)
            InsertChildAt(0, board);
        m_pBoardGroup = board;
        if (!m_pBoardGroup)
            FindBoardGroup();
        // Schema 1 gets its heights recomputed like schema 0; later ones keep the heights as
        // loaded.
        if (schema == 1)
            RestackLayers();
    }
    ModifyFlags(0, NODE_SIZE_LOCKED);
}
