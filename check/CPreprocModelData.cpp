// The preprocessed model: collection of the components and grid zones of one tree.
#include "check/CPreprocModelData.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"

#include "document/IProgramLog.h"
#include "model/ActiveDocument.h"
#include "model/CObjBase.h"
#include "model/IObjectGrid.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FANx.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
bool IsFinite(const TPoint3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool IsFinite(const TBox3D& box)
{
    return IsFinite(box.min) && IsFinite(box.max);
}

/// Whether the node is the package or lies below one.
bool IsInPackage(const CNodeObj& node)
{
    for (const CNodeObj* n = &node; n; n = n->GetParent())
        if (const CGroupObj* group = n->AsGroupObj(); group && group->AsPackageObj())
            return true;
    return false;
}

/// A node whose numbers cannot be placed is left out, and the session log says so.
void LogNonFinite(const CNodeObj& node, const char* what)
{
    TRegistry<IProgramLog>::Get().AppendSessionLog(FormatString(
        "%s '%s' has a coordinate or size that is not a number and is left out of the model.",
        what, node.GetName().GetString()));
}
} // namespace

CPreprocModelData::CPreprocModelData() : m_nObjectId(NewObjectId())
{
    m_modelBox = TBox3D(TPoint3D(0.0, 0.0, 0.0), TPoint3D(1.0, 1.0, 1.0));
}

CPreprocModelData::~CPreprocModelData()
{
    Clear();
}

void CPreprocModelData::Clear()
{
    m_objects.clear();
    m_zones.clear();
    m_nFloorIndex = -1;
    m_nCeilingIndex = -1;
}

void CPreprocModelData::Update()
{
    if (m_pLastRoot)
        Rebuild(m_pLastRoot);
}

void CPreprocModelData::Rebuild(CNodeObj* root)
{
    const int id = root ? root->GetObjectId() : 0;
    if (root == m_pLastRoot && id == m_nLastRootId && (root || m_zones.size() == 1))
        return;
    m_pLastRoot = root;
    m_nLastRootId = id;
    Clear();
    auto rootZone = std::make_unique<CPreprocGrid>(this);
    rootZone->m_box = TBox3D(TPoint3D(-DBL_MAX, -DBL_MAX, -DBL_MAX),
                             TPoint3D(DBL_MAX, DBL_MAX, DBL_MAX));
    m_zones.push_back(std::move(rootZone));
    m_pRoot = root;
    if (root)
    {
        NodeTraversalSetup setup;
        setup.processor = this;
        setup.visitGroups = true;
        (void)TraverseNodeTree(setup, root);
        BuildZoneIntersections();
        if (!m_objects.empty())
        {
            m_modelBox = m_objects.front()->m_box;
            for (const auto& object : m_objects)
                m_modelBox.Include(object->m_box);
            const TPoint3D size = m_modelBox.GetSize();
            m_largestExtent =
                std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
            m_tolerance = 0.8 * GetMinObjectSize();
        }
    }
    else
    {
        m_tolerance = 0.0;
        m_largestExtent = 1.0;
        m_modelBox = TBox3D(TPoint3D(0.0, 0.0, 0.0), TPoint3D(1.0, 1.0, 1.0));
    }
    m_nObjectId = NewObjectId();
}

int CPreprocModelData::Process(const NodeTraversal& record)
{
    CNodeObj* node = record.node;
    if (!node)
        return 1;
    if (CGroupObj* group = node->AsGroupObj();
        group && group->GetObjectGrid() && !group->HasFlags(NODE_DISABLED) && IsInPackage(*group))
        AddZone(record, *group);
    if (CCompObj* component = node->AsCompObj(); component && !component->HasFlags(NODE_DISABLED))
        AddComponent(record, *component);
    return 1;
}

void CPreprocModelData::AddZone(const NodeTraversal& record, CGroupObj& group)
{
    IObjectGrid* grid = group.GetObjectGrid();
    TBox3D box;
    group.GetVisibleBoundingBox(box, record.transform);
    if (box.IsEmpty())
    {
        // An empty zone still has the box of its grid's size at the group's placement.
        const CTransform& placement = record.transform;
        box.SetCorners(placement.TransformPoint(TPoint3D(0.0, 0.0, 0.0)),
                       placement.TransformPoint(grid->GetGridSize()));
    }
    if (!IsFinite(box))
    {
        LogNonFinite(group, "The grid zone");
        return;
    }
    grid->SetGridBox(box);
    auto zone = std::make_unique<CPreprocGrid>(this);
    zone->m_pGrid = grid;
    zone->m_transform = record.transform;
    zone->m_box = box;
    CPreprocGrid* const added = zone.get();
    m_zones.push_back(std::move(zone));
    m_zones.front()->InsertZone(added);
}

void CPreprocModelData::AddComponent(const NodeTraversal& record, CCompObj& component)
{
    ObjRefHolder<CPreprocObj> object(new CPreprocObj);
    object->m_transform = record.transform;
    component.GetBoundingBox(object->m_box, record.transform);
    object->m_size = component.GetSize();
    if (!IsFinite(object->m_box) || !IsFinite(object->m_size) ||
        !IsFinite(record.transform.GetTranslation()))
    {
        LogNonFinite(component, "The component");
        return;
    }
    object->SetComponent(&component);
    object->m_nKind = component.GetProps() ? component.GetProps()->GetTypeCode() : -1;
    object->m_nGeomCode = component.GetGeometry() ? component.GetGeometry()->GetGeomCode() : -1;
    object->m_nIndex = static_cast<int>(m_objects.size());
    // Every face and edge of the box is visible until later components are cut out of it.
    object->m_pieces.push_back({object->m_box, 0x000FFF3Fu});
    if (IsEnclosureSideKind(object->m_nKind))
    {
        for (const NodeTraversal* r = &record; r && r->parent; r = r->parent)
            if (r->parent->node && r->parent->node->AsEnclosureObj())
            {
                object->m_nSideIndex = r->index;
                break;
            }
    }
    m_objects.push_back(std::move(object));
}

void CPreprocModelData::BuildZoneIntersections()
{
    for (std::size_t z = 0; z < m_zones.size(); ++z)
    {
        CPreprocGrid* zone = m_zones[z].get();
        const std::size_t count = zone->m_children.size();
        for (std::size_t i = 0; i < count; ++i)
            for (std::size_t j = i + 1; j < count; ++j)
            {
                CPreprocGrid* a = zone->m_children[i];
                CPreprocGrid* b = zone->m_children[j];
                TBox3D common = a->m_box;
                if (!common.Intersect(b->m_box))
                    continue;
                const TPoint3D size = common.GetSize();
                if (!(size.x > 0.0 && size.y > 0.0 && size.z > 0.0) || common == a->m_box)
                    continue;
                auto overlap = std::make_unique<CPreprocGrid>(this);
                overlap->m_bIntersection = true;
                overlap->m_pGrid = b->m_pGrid;
                overlap->m_transform = b->m_transform;
                overlap->m_box = common;
                overlap->m_pParent = a;
                a->m_children.push_back(overlap.get());
                m_zones.push_back(std::move(overlap));
            }
    }
}

int CPreprocModelData::GetObjectCount(bool htcOnly) const
{
    if (!htcOnly)
        return static_cast<int>(m_zones.size());
    return static_cast<int>(std::ranges::count_if(
        m_zones, [](const auto& zone) { return zone->GetZoneKind() == GRID_ZONE_HTC; }));
}

int CPreprocModelData::GetActiveFans(int& commonAxis)
{
    int count = 0;
    commonAxis = -1;
    for (const auto& object : m_objects)
    {
        if (object->m_nKind != PROPS_FAN && object->m_nKind != PROPS_EFN)
            continue;
        const CCompObj* component = object->GetComponent();
        if (!component || component->HasFlags(NODE_DISABLED))
            continue;
        const auto* fan = dynamic_cast<const CProps_FANx*>(component->GetProps());
        if (!fan || fan->Values().failed)
            continue;
        const CProps_FANx::TValues& values = fan->Values();
        if (values.flowInput == CProps_FANx::FLOW_INPUT_VELOCITY &&
            !(std::fabs(values.velocity) > DBL_MIN))
            continue;
        if (values.flowInput == CProps_FANx::FLOW_INPUT_RATE && fan->GetFlowValueInForce().IsZero())
            continue;
        const int axis = object->m_transform.GetLocalAxis(2);
        commonAxis = count == 0 ? axis : (commonAxis == axis ? axis : -1);
        ++count;
    }
    return count;
}

std::unique_ptr<IPreprocModelData> CPreprocModelDataFactory::Create() const
{
    return std::make_unique<CPreprocModelData>();
}
