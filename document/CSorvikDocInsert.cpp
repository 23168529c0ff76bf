// CSorvikDoc: the insert commands. Each makes a new object, lets the document history place,
// size, fill and name it, and makes it current, all in one undoable edit (and in the objects
// library's own undo step when the current object lies in the open library).
#include "document/CSorvikDoc.h"

#include "document/CDocHistory.h"
#include "document/DocCommandTable.h"
#include "document/DocInsertEdit.h"
#include "document/DocPcbParts.h"
#include "document/IDocumentHost.h"
#include "document/IRackImport.h"
#include "document/IUndoHost.h"

#include "model/UniqueName.h"
#include "model/library/CObjLib.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNameChecker.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/IObjectWrapper.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/TBox3D.h"

#include "platform/CStringTable.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace
{
/// A component insert: the property kind and the shape of the new component, and the
/// drop-down menu whose remembered choice the command becomes (0 for none).
struct TComponentInsert
{
    UINT command;
    int propsCode;
    int geometryCode;
    int menuGroup;
};

// By ascending command.
constexpr TComponentInsert kComponentInserts[] = {
    {32822, PROPS_CLP, GEOM_BOX, 0},
    {32823, PROPS_CUT, GEOM_CUTOUT_BOX, 0},
    {32824, PROPS_EFN, GEOM_RECT, 0},
    {32825, PROPS_EOP, GEOM_RECT, 0},
    {32826, PROPS_EVT, GEOM_RECT, 0},
    {32827, PROPS_EWP, GEOM_RECT, 0},
    {32829, PROPS_FSR, GEOM_RECT, 3},
    {32830, PROPS_GAU, GEOM_RECT, 0},
    {32831, PROPS_HS2, GEOM_RECT, 0},
    {32832, PROPS_HS3, GEOM_BOX, 0},
    {32834, PROPS_PLT, GEOM_BAFFLE, 0},
    {32835, PROPS_PLT, GEOM_BAFFLE, 6},
    {32840, PROPS_PPR, GEOM_RECT, 0},
    {32841, PROPS_PVR, GEOM_BOX, 0},
    {32842, PROPS_SBL, GEOM_BOX, 0},
    {32843, PROPS_SBL, GEOM_CAP, 4},
    // The cylinder has a toolbar button of its own, outside the complex-shape menu.
    {32844, PROPS_SBL, GEOM_CYLINDER, 0},
    {32845, PROPS_SBL, GEOM_PRISM, 4},
    {32846, PROPS_SBL, GEOM_PYRAMID, 4},
    {32847, PROPS_SBL, GEOM_TETRAHEDRON, 4},
    {32848, PROPS_SMO, GEOM_BOX, 0},
    {32922, PROPS_MPO, GEOM_POINT, 0},
    {32940, PROPS_CTR, GEOM_RECT, 0},
    {32947, PROPS_TEC, GEOM_BOX, 0},
    {32994, PROPS_RGN, GEOM_BOX, 0},
    {33016, PROPS_SBL, GEOM_IBLOCK, 4},
    {33047, PROPS_HPP, GEOM_BOX, 0},
    {33068, PROPS_CPL, GEOM_BOX, 0},
    {33079, PROPS_PCM, GEOM_BOX, 0},
    {33089, PROPS_FAN, GEOM_BAFFLE, 0},
};

/// A parametric insert: the class of the new object (made by name, so that the document needs
/// none of the kinds' code), the fin choice of kinds that build plate or pin fins (-1: none),
/// the drop-down menu whose remembered choice the command becomes, and the layout type of
/// kinds that have several (-1: none).
struct TParametricInsert
{
    UINT command;
    const char* className;
    int pinFins;
    int menuGroup;
    int layoutKind = -1;
    /// Whether a generated part carries the object's own name (rebuilt once it is placed).
    bool partTakesName = false;
};

// By ascending command. The IC package commands make a two-resistor package, a DIP, a BGA or a
// QFP.
constexpr TParametricInsert kParametricInserts[] = {
    {32828, "CFanHubShroudObj", -1, 3},
    {32836, "CCompArrayObj", -1, 0},
    {32837, "CHollowBoxObj", -1, 0},
    {32839, "CPcbObj", -1, 0},
    {32949, "CHeatSinkPinsObj", 0, 1},
    {32950, "CHeatSinkPinsObj", 1, 1},
    {32951, "CRadialHeatSinkObj", -1, 1},
    {32965, "CChipObj", -1, 0, 0},
    {32993, "CCrossflowFanObj", -1, 3},
    {33011, "CInclinedObj", -1, 6},
    {33022, "CChipObj", -1, 7, 0},
    {33023, "CChipObj", -1, 7, 3},
    {33024, "CChipObj", -1, 7, 2},
    {33025, "CChipObj", -1, 7, 4},
    {33037, "CCRAC", -1, 0},
    {33038, "CCoolDevice", -1, 0},
    {33040, "CRack", -1, 0},
    {33042, "CTile", -1, 0},
    {33046, "CLedObj", -1, 0, -1, true},
    {33065, "CBlowerObj", -1, 3},
};

constexpr int kGridZoneMenuGroup = 5;
constexpr unsigned int kRackImportInvalidId = 1694;
constexpr const char* kRackImportInvalid =
    "Invalid file format%s. The Windows Clipboard contains invalid format or data.";
constexpr unsigned int kNewObjectNameId = 676;
constexpr const char* kNewObjectName = "Obj-1";
constexpr const char* kProbeSuffix = " - Probe";
constexpr const char* kNameNumberFormat = "-%d";

const TComponentInsert* FindComponentInsert(UINT id)
{
    const auto* end = std::end(kComponentInserts);
    const auto* it =
        std::lower_bound(std::begin(kComponentInserts), end, id,
                         [](const TComponentInsert& row, UINT key) { return row.command < key; });
    return it != end && it->command == id ? it : nullptr;
}

const TParametricInsert* FindParametricInsert(UINT id)
{
    const auto* end = std::end(kParametricInserts);
    const auto* it =
        std::lower_bound(std::begin(kParametricInserts), end, id,
                         [](const TParametricInsert& row, UINT key) { return row.command < key; });
    return it != end && it->command == id ? it : nullptr;
}

/// A new parametric object of the named class; empty when this program has no such class.
ObjRefHolder<CParametricObj> CreateParametricObject(const char* className)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CParametricObj)))
        return {};
    CObject* object = cls->CreateObject();
    return ObjRefHolder<CParametricObj>(static_cast<CParametricObj*>(object));
}

/// `name` made unique among the group's children.
CString UniqueAmongChildren(const CGroupObj* group, const CString& name)
{
    const CNodeNameChecker checker(group, nullptr);
    CString unique;
    (void)MakeUniqueName(checker, name, unique, kNameNumberFormat, 0);
    return unique;
}

} // namespace

bool IsDocCommandEnabled(CSorvikDoc& doc, UINT id)
{
    bool enabled = false;
    int check = -1;
    return doc.EvaluateCommandRule(id, enabled, check) && enabled;
}

CObjLib* BeginInsertEdit(CSorvikDoc& doc)
{
    CObjLib* library = CSorvikDoc::GetLibraryOfTree(doc.GetCurrentTree());
    if (library)
        library->BeginUndoStep();
    doc.BeginUndoableEdit();
    return library;
}

void EndInsertEdit(CSorvikDoc& doc, CObjLib* library, CNodeObj* node, bool placed,
                   std::uint64_t hint, bool makeCurrent)
{
    if (!placed)
    {
        if (library)
            library->EndUndoStep(false);
        doc.EndUndoableEdit(0);
        return;
    }
    const bool inLibrary = doc.GetNodeTree(node) == kTreeLibrary;
    if (library)
        library->EndUndoStep(inLibrary);
    doc.EndUndoableEdit(inLibrary ? 0 : 1);
    doc.BeginUpdateBatch();
    doc.SetNodeTreeModified(node);
    if (makeCurrent)
        doc.SetCurrentObject(node, true, true, true);
    doc.NotifyUpdate(nullptr, hint, node);
    doc.EndUpdateBatch(true);
}

void CSorvikDoc::InsertNode(CNodeObj* node, bool makeCurrent)
{
    if (!node || !m_pComponentsRoot)
        return;
    if (makeCurrent)
        RefreshBeforeEdit();
    // The snapshot must hold the project objects, and the mode may change with the current
    // object: both trees are stored unless the project objects are shown already.
    BeginUndoableEdit(m_nMode == kModeComponents ? 0 : 1);
    m_pComponentsRoot->AddChild(node);
    BeginUpdateBatch();
    if (makeCurrent)
    {
        SetCurrentObject(node, false, true, true);
        NotifyUpdate(nullptr, kHintTreeChanged, node);
    }
    EndUpdateBatch(true);
    EndUndoableEdit(1);
}

void CSorvikDoc::OnInsertComponent(UINT id)
{
    const TComponentInsert* insert = FindComponentInsert(id);
    if (!insert || !IsDocCommandEnabled(*this, id))
        return;
    if (insert->menuGroup)
        TRegistry<IDocumentHost>::Get().SetLastMenuChoice(insert->menuGroup, static_cast<int>(id));
    RefreshBeforeEdit();
    if ((id == ID_INSERT_SBL_CYL || id == ID_INSERT_CTR) && TryPcbInsert(*this, id))
        return;
    const ObjRefHolder<CCompObj> component =
        CreateComponent(insert->propsCode, insert->geometryCode);
    if (!component)
        return;
    CObjLib* const library = BeginInsertEdit(*this);
    const bool placed = m_pHistory && m_pHistory->InsertNewComponent(component.Get()) != 0;
    if (placed && id == ID_INSERT_PLT)
    {
        // The plate is the baffle shape without thickness.
        TPoint3D size = component->GetSize();
        size.z = 0.0;
        component->SetSize(size);
    }
    EndInsertEdit(*this, library, component.Get(), placed);
}

void CSorvikDoc::OnInsertParametric(UINT id)
{
    const TParametricInsert* insert = FindParametricInsert(id);
    if (!insert || !m_pHistory || !IsDocCommandEnabled(*this, id))
        return;
    if (insert->menuGroup)
        TRegistry<IDocumentHost>::Get().SetLastMenuChoice(insert->menuGroup, static_cast<int>(id));
    RefreshBeforeEdit();
    if (id >= ID_INSERT_POBJ_HEAT_SINK_PLATE && id <= ID_INSERT_POBJ_HEAT_SINK_RADIAL &&
        TryPcbInsert(*this, id))
        return;
    const ObjRefHolder<CParametricObj> object = CreateParametricObject(insert->className);
    if (!object)
        return;
    if (insert->pinFins >= 0)
        object->SetPinFins(insert->pinFins != 0);
    if (insert->layoutKind >= 0)
        object->SetLayoutKind(insert->layoutKind);
    CObjLib* const library = BeginInsertEdit(*this);
    const bool placed = m_pHistory->PlaceNewParametricObject(object.Get()) != 0;
    // A package's block (and an LED's) takes the object's name, which the placing gave after
    // the first build.
    if (placed && (insert->layoutKind >= 0 || insert->partTakesName))
        object->Regenerate();
    EndInsertEdit(*this, library, object.Get(), placed);
}

void CSorvikDoc::OnInsertNewObject(UINT id)
{
    if (!m_pComponentsRoot || !IsDocCommandEnabled(*this, id))
        return;
    RefreshBeforeEdit();
    // A snapshot of the shown tree alone would not take back a group added to the other one.
    BeginUndoableEdit(m_nMode == kModeComponents ? 0 : 1);
    CContainerObj* const root = m_pComponentsRoot.Get();
    SetCurrentObject(root, false, false, false);
    (void)SetDocumentMode(kModeComponents);
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    // An open assembly: its parts can be picked on their own.
    group->ModifyFlags(0, NODE_COLLAPSED);
    const CString base = LoadResStringOr(kNewObjectNameId, kNewObjectName);
    group->SetName(UniqueAmongChildren(root, base));
    group->SetTransform(CTransform());
    root->AddChild(group.Get());
    EndUndoableEdit(1);
    BeginUpdateBatch();
    SetModifiedFlag(TRUE);
    SetCurrentObject(group.Get(), false, false, false);
    NotifyUpdate(nullptr, kHintNewObjectShown, group.Get());
    EndUpdateBatch(true);
}

void CSorvikDoc::OnImportRacks(UINT /*id*/)
{
    if (!m_pComponentsRoot)
        return;
    IWindowHost& host = TRegistry<IWindowHost>::Get();
    CString text;
    CString place;
    ObjRefHolder<CGroupObj> racks;
    if (host.IsClipboardTextAvailable() && host.GetClipboardText(text) && !text.IsEmpty())
        racks = TRegistry<IRackImport>::Get().ImportRacks(text, m_pComponentsRoot.Get(), this,
                                                          place);
    if (!racks)
    {
        CString message;
        message.Format(LoadResStringOr(kRackImportInvalidId, kRackImportInvalid),
                       place.GetString());
        ShowError(message);
        return;
    }
    InsertNode(racks.Get(), true);
    SetModifiedFlag(TRUE);
}

void CSorvikDoc::OnInsertGridZone(UINT id)
{
    if (!m_pHistory || !IsDocCommandEnabled(*this, id))
        return;
    TRegistry<IDocumentHost>::Get().SetLastMenuChoice(kGridZoneMenuGroup, static_cast<int>(id));
    RefreshBeforeEdit();
    BeginUndoableEdit(m_nMode == kModePackage ? 0 : 1);
    // Grid zones belong to the model: the history places them only in package mode.
    (void)SetDocumentMode(kModePackage);
    const ObjRefHolder<CGroupObj> zone(new CGroupObj);
    zone->ModifyFlags(NODE_NO_INSERT, NODE_COLLAPSED | NODE_SIZE_LOCKED);
    if (!m_pHistory->PlaceNewGridZone(zone.Get(), id == ID_INSERT_GRIDBLOCK_TYPE2))
    {
        EndUndoableEdit(0);
        return;
    }
    EndUndoableEdit(1);
    BeginUpdateBatch();
    SetModifiedFlag(TRUE);
    SetCurrentObject(zone.Get(), false, true, false);
    NotifyUpdate(nullptr, kHintNewObjectShown, zone.Get());
    EndUpdateBatch(true);
}

void CSorvikDoc::OnInsertMonitorProbe(UINT id)
{
    CNodeObj* const object = m_pCurrentObject;
    CGroupObj* const parent = object ? object->GetParent() : nullptr;
    if (!parent || !IsDocCommandEnabled(*this, id))
        return;
    ObjRefHolder<CCompObj> probe = CreateComponent(PROPS_MPO, GEOM_POINT);
    if (!probe)
        return;
    probe->SetName(UniqueAmongChildren(parent, object->GetName() + kProbeSuffix));
    TBox3D box;
    object->GetBoundingBox(box, object->GetTransform());
    CTransform placement;
    if (!box.IsEmpty())
        placement.SetTranslation((box.min + box.max) * 0.5);
    probe->SetTransform(placement);
    AssignNewGuids(probe.Get());

    CObjLib* const library = BeginInsertEdit(*this);
    InsertChild(parent, parent->IndexOfChild(object) + 1, probe.Get(), true);
    EndInsertEdit(*this, library, probe.Get(), true);
    // The probe's settings are asked for at once; the insert stands whatever the answer.
    (void)probe->EditProperties(this, GetDialogParent());
}

void CSorvikDoc::OnInsertObjectsArray(UINT id)
{
    CNodeObj* const object = m_pCurrentObject;
    CGroupObj* const parent = object ? object->GetParent() : nullptr;
    if (!parent || !m_pHistory || m_bSynchronizing || !IsDocCommandEnabled(*this, id))
        return;
    const int index = parent->IndexOfChild(object);
    const ObjRefHolder<CParametricObj> array = CreateParametricObject("CObjArrayObj");
    auto* const wrapper = dynamic_cast<IObjectWrapper*>(array.Get());
    if (index < 0 || !wrapper)
        return;
    RefreshBeforeEdit();
    // Named while the object still stands among its siblings: its own name is taken.
    const CString name = UniqueAmongChildren(parent, object->GetName());
    CObjLib* const library = BeginInsertEdit(*this);
    const ObjRefHolder<CNodeObj> wrapped(object);
    CTransform placement;
    placement.SetTranslation(object->GetTransform().GetTranslation());
    array->SetTransform(placement);
    AssignNewGuids(array.Get());
    (void)parent->ReplaceChild(index, array.Get());
    (void)wrapper->WrapObject(wrapped.Get());
    array->SetDefaults(this);
    array->SetName(name);
    m_pHistory->SetName(name);
    EndInsertEdit(*this, library, array.Get(), true);
    // Cancelling the first edit of the array puts the object back.
    m_bEditOfNewObject = 1;
    TRegistry<IDocumentHost>::Get().CountCommandUse(ID_EDIT_PROPERTIES);
    OnEditProperties(ID_EDIT_PROPERTIES);
    if (!m_bObjectEditOpen)
        m_bEditOfNewObject = 0;
}
