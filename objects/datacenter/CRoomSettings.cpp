// The room settings' stored form.
#include "objects/datacenter/CRoomSettings.h"

#include "objects/datacenter/CCoolMdl.h"
#include "objects/datacenter/CCoolMdlLayout.h"
#include "objects/datacenter/LeakageResistance.h"

#include "document/CSorvikDoc.h"
#include "document/ISettingsDocument.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "model/tree/RoomObjectIds.h"

#include "foundation/ArchiveSchema.h"
#include "foundation/CTransform.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

#include <cmath>
#include <cstdint>

// Stores the data center room's settings and applies them to the model. CreateFloorAndCeiling
// removes the old floor and ceiling, resizes the room if asked, inserts new plates and lifts the
// contents with the floor. It then walks the interior with this object as processor, and Process
// rebuilds the equipment that depends on the room. GetEquipmentLevel works out from the same
// settings the height at which a piece of equipment belongs. The model is reached through
// m_pDocument; without a suitable document the rebuild does nothing.
IMPLEMENT_SERIAL(CRoomSettings, CObject, 1 | VERSIONABLE_SCHEMA)

namespace
{
constexpr unsigned int kRoomSchema = 1;
} // namespace

void CRoomSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << FloorHeight << TileSize << static_cast<std::int32_t>(RaisedFloor) << CeilingHeight
           << static_cast<std::int32_t>(DropCeiling) << static_cast<std::int32_t>(ReturnDucts)
           << FloorLeakage << CeilingLeakage;
        return;
    }
    // The flags are stored as 32-bit integers, so they are read into integers of that size first.
    // Schema 0 has no leakage values and ends up with 0.2 and 0 percent.
    const unsigned int schema = CheckArchiveSchema(ar, kRoomSchema);
    std::int32_t raised = 0;
    std::int32_t drop = 0;
    std::int32_t ducts = 0;
    ar >> FloorHeight >> TileSize >> raised >> CeilingHeight >> drop >> ducts;
    RaisedFloor = raised;
    DropCeiling = drop;
    ReturnDucts = ducts;
    FloorLeakage = 0.2;
    CeilingLeakage = 0.0;
    if (schema >= 1)
        ar >> FloorLeakage >> CeilingLeakage;
    // An archive without a settings document leaves the present pointer as it is.
    if (ISettingsDocument* document = GetArchiveSettingsDocument(ar))
        m_pDocument = document;
}

namespace
{
/// Node flags of a newly made floor or ceiling before the user changed any.
constexpr std::uint32_t kRoomPartFlags = 0x4D7E0;
constexpr int kRoomPlateProps = 3;
constexpr int kRoomRectangle = 0;
constexpr double kFloorThickness = 0.05;
constexpr double kCeilingThickness = 0.01;
constexpr double kFloorPlateSize = 0.0254;
constexpr double kCeilingPlateSize = 0.001;
constexpr COLORREF kFloorColor = 0xB1C1CC;
constexpr COLORREF kCeilingColor = 0xFBF0DB;
/// Leakage below this percentage makes a closed plate.
constexpr double kSmallestLeakage = 0.01;
/// Floor height changes up to this size leave the contents where they are, m.
constexpr double kFloorMoveTolerance = 0.001;

/// Takes the room part of that identifier out of the model; its flags, or the defaults when
/// there is none.
std::uint32_t RemoveRoomPart(CSorvikDoc& doc, const GUID& id)
{
    CNodeObj* node = doc.FindNodeById(id);
    if (!node)
        return kRoomPartFlags;
    // Read before the removal, since the node may not exist afterwards. The caller puts these
    // flags on the replacement, so what the user changed on the old part carries over.
    const std::uint32_t flags = node->GetFlags();
    (void)doc.RemoveNode(node, true);
    return flags;
}

/// A plate, or a leakage resistance when the leakage is large enough.
ObjRefHolder<CModelProps> NewRoomPartProps(double leakage, double thickness,
                                           IModelDocument* document)
{
    // Leakage is a percentage and the resistance takes a fraction: 0.2 becomes 0.002. Anything
    // below 0.01 percent counts as closed.
    if (leakage >= kSmallestLeakage)
        return CreateLeakageResistance(leakage * 0.01, thickness, true, document);
    ObjRefHolder<CModelProps> props(CreateModelProps(kRoomPlateProps));
    if (props && document)
        props->ApplyDocumentSettings(document);
    return props;
}

ObjRefHolder<CCompObj> NewRoomPart(CModelProps* props, const GUID& id, const CString& name,
                                   std::uint32_t flags, COLORREF color)
{
    ObjRefHolder<CCompObj> part = CreateComponentWithProps(props, kRoomRectangle, false);
    part->SetGuid(id);
    part->SetName(name);
    part->ModifyFlags(flags, 0);
    if (part->GetVisualProps())
        part->GetVisualProps()->SetColor(color);
    return part;
}
} // namespace

// Pass the floor height in force before the change, as the contents are moved by the difference. A
// zero room size means that the room keeps its present size.
void CRoomSettings::CreateFloorAndCeiling(TPoint3D roomSize, double previousFloorHeight)
{
    auto* doc = dynamic_cast<CSorvikDoc*>(m_pDocument);
    auto* root = doc ? dynamic_cast<CPackageObj*>(doc->GetModelRoot()) : nullptr;
    if (!root)
        return;
    // Both parts go even if they are no longer wanted, which is how switching one off removes it.
    // It also keeps the old plates out of the loop that moves the contents.
    const std::uint32_t floorFlags = RemoveRoomPart(*doc, GetRoomFloorId());
    const std::uint32_t ceilingFlags = RemoveRoomPart(*doc, GetRoomCeilingId());

    if (std::sqrt(DotProduct(roomSize, roomSize)) == 0.0)
        roomSize = root->GetSize();
    else
    {
        doc->BeginUpdateBatch();
        doc->SetEnclosureBox(nullptr);
        const int keepContents[3] = {0, 0, 0};
        (void)doc->ResizeEnclosure(roomSize, keepContents, false);
        doc->EndUpdateBatch(false);
    }

    CInteriorObj* interior = root->GetInterior();
    if (!interior)
        return;
    if (RaisedFloor || DropCeiling)
        interior->ModifyFlags(NODE_NO_INSERT, 0);
    else
        interior->ModifyFlags(0, NODE_NO_INSERT);

    if (RaisedFloor)
    {
        const ObjRefHolder<CModelProps> props =
            NewRoomPartProps(FloorLeakage, kFloorThickness, doc);
        const ObjRefHolder<CCompObj> floor = NewRoomPart(
            props.Get(), GetRoomFloorId(), LoadResStringOr(5327, "Floor"), floorFlags, kFloorColor);
        // The flag is cleared as well as set, because floorFlags may bring it along from the
        // previous floor.
        if (DropCeiling)
            floor->ModifyFlags(NODE_NO_INSERT, 0);
        else
            floor->ModifyFlags(0, NODE_NO_INSERT);
        // The new floor starts at the old height on purpose: the loop below moves every child of
        // the interior, this one included. Going from 0.3 to 0.45 lifts the floor and what stands
        // in the room by 0.15 alike.
        floor->GetTransform().Translate(TPoint3D{0.0, previousFloorHeight, 0.0});
        floor->GetTransform().RotateQuarterTurns(0, 1);
        // After the quarter turn about x the rectangle's second side lies along z, so the room's
        // depth goes into the y size.
        floor->SetSize(TPoint3D{roomSize.x, roomSize.z, kFloorPlateSize});
        InsertChild(interior, 0, floor.Get(), false);
        const double rise = FloorHeight - previousFloorHeight;
        if (std::fabs(rise) > kFloorMoveTolerance)
            for (int i = 0; i < interior->GetChildCount(); ++i)
            {
                CTransform& placement = interior->GetChild(i)->GetTransform();
                TPoint3D at = placement.GetTranslation();
                at.y += rise;
                placement.SetTranslation(at);
            }
    }

    if (DropCeiling)
    {
        const ObjRefHolder<CModelProps> props =
            NewRoomPartProps(CeilingLeakage, kCeilingThickness, doc);
        const ObjRefHolder<CCompObj> ceiling =
            NewRoomPart(props.Get(), GetRoomCeilingId(), LoadResStringOr(5384, "Ceiling"),
                        ceilingFlags, kCeilingColor);
        ceiling->GetTransform().RotateQuarterTurns(0, 1);
        // Inserted after the contents were moved, so the floor's rise is not applied to the
        // ceiling. It takes the place after the floor if there is one.
        InsertChild(interior, RaisedFloor ? 1 : 0, ceiling.Get(), false);
        CNodeObj* placed = doc->FindNodeById(GetRoomCeilingId());
        if (!placed)
            return;
        placed->SetSize(TPoint3D{roomSize.x, roomSize.z, kCeilingPlateSize});
        // Only the height is replaced; x and z stay as the insertion left them.
        TPoint3D at = placed->GetTransform().GetTranslation();
        at.y = CeilingHeight + FloorHeight;
        placed->GetTransform().SetTranslation(at);
    }

    // Runs last, so equipment is rebuilt against the finished floor and ceiling. A rack, for one,
    // adds an opening above its exhaust duct only under a dropped ceiling.
    NodeTraversalSetup setup;
    setup.processor = this;
    setup.visitGroups = true;
    (void)TraverseNodeTree(setup, interior);
}

bool CRoomSettings::GetEquipmentLevel(const CNodeObj& node, double roomHeight, double& y) const
{
    const auto* equipment = dynamic_cast<const CCoolMdl*>(&node);
    if (!equipment)
        return false;
    const double floor = RaisedFloor ? FloorHeight : 0.0;
    // Without a dropped ceiling the room's own height is used, and a raised floor does not add to
    // it.
    const double ceiling = DropCeiling ? floor + CeilingHeight : roomHeight;
    switch (equipment->GetPlacementMode())
    {
    case CCoolMdl::PLACE_ON_FLOOR:
        y = floor;
        return true;
    case CCoolMdl::PLACE_IN_CEILING:
        y = ceiling;
        return true;
    case CCoolMdl::PLACE_BELOW_CEILING:
        y = ceiling - equipment->GetSize().y;
        return true;
    default:
        return false;
    }
}

// Called for the nodes of the traversal; returns 1 on every path, whether or not the node was
// equipment.
int CRoomSettings::Process(const NodeTraversal& record)
{
    auto* equipment = dynamic_cast<CCoolMdl*>(record.node);
    const CCoolMdlLayout* layout = equipment ? equipment->GetCoolLayout() : nullptr;
    if (!layout)
        return 1;
    switch (layout->GetEquipmentType())
    {
    case CCoolMdlLayout::EQUIPMENT_CRAC:
        // Ducts need both a dropped ceiling and the return-duct setting. This is set before
        // Regenerate so that the rebuild takes it into account.
        equipment->SetDuctToCeiling(DropCeiling != 0 && ReturnDucts != 0);
        equipment->Regenerate();
        break;
    case CCoolMdlLayout::EQUIPMENT_COOLING_DEVICE:
    case CCoolMdlLayout::EQUIPMENT_RACK:
        equipment->Regenerate();
        break;
    default:
        break;
    }
    return 1;
}
