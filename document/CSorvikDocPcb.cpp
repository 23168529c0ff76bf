// CSorvikDoc: the PCB commands and the PCB paths of the component, heat-sink and package
// inserts. The PCB object's own operations do the work (reached through IPcbBoardAccess, as the
// boards' code lies above the document); each command is one undoable edit.
#include "document/CSorvikDoc.h"

#include "document/DocInsertEdit.h"
#include "document/DocumentParts.h"

#include "model/IPcbBoardAccess.h"
#include "model/UniqueName.h"
#include "model/library/CObjLib.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNameChecker.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "ui/CFileDialogExtBuf.h"

#include "platform/window/CFileDialog.h"

#include "platform/CStringTable.h"

namespace
{
constexpr unsigned int kViaNameId = 1383;
constexpr const char* kViaName = "Thermal Via";
constexpr double kBoardViaSide = 0.012;
constexpr unsigned int kPcbLayoutTitleId = 376;
constexpr unsigned int kPcbLayoutFilterId = 556;
constexpr unsigned int kPcbLayoutInvalidId = 526;
constexpr const char* kPcbLayoutInvalid = "Invalid PCB layout file";

/// The PCB object that is the node or holds it, as a group; null outside every PCB.
CGroupObj* PcbGroupOf(CNodeObj* node)
{
    for (; node; node = node->GetParent())
        if (node->AsNewPcbObj())
            return node->AsGroupObj();
    return nullptr;
}

CNewPcbObj* PcbOf(CNodeObj* node)
{
    CGroupObj* const group = PcbGroupOf(node);
    return group ? group->AsNewPcbObj() : nullptr;
}

bool IsPackage(const CNodeObj* node)
{
    return IsNodeOfClass(node, "CChipObj");
}

bool IsResistorComponent(const CNodeObj* node)
{
    return PropsCodeOf(node) == PROPS_RES;
}

/// A package or a resistor component: the parts that carry heat sinks, vias and flips.
bool IsMountedPart(const CNodeObj* node)
{
    return IsPackage(node) || IsResistorComponent(node);
}
} // namespace

bool CSorvikDoc::TryPcbInsert(UINT id)
{
    CNodeObj* const current = m_pCurrentObject;
    CNewPcbObj* const pcb = PcbOf(current);
    const bool component = id == ID_INSERT_SBL_CYL || id == ID_INSERT_CTR;
    const bool heatSink = id >= ID_INSERT_POBJ_HEAT_SINK_PLATE &&
                          id <= ID_INSERT_POBJ_HEAT_SINK_RADIAL && IsMountedPart(current) &&
                          current->GetParent();
    if (!pcb || (!component && !heatSink))
        return false;
    const IPcbBoardAccess& access = TRegistry<IPcbBoardAccess>::Get();
    CObjLib* const library = BeginInsertEdit(*this);
    CNodeObj* added = nullptr;
    if (id == ID_INSERT_SBL_CYL)
        added = access.AddPcbComponent(pcb, this, 1, nullptr);
    else if (id == ID_INSERT_CTR)
        added =
            access.AddPcbComponent(pcb, this, 2, IsResistorComponent(current) ? current : nullptr);
    else
        added = access.AddHeatSink(pcb, this, current, static_cast<int>(id));
    EndInsertEdit(*this, library, added, added != nullptr);
    return added != nullptr;
}

void CSorvikDoc::OnPcbAddPackage(UINT id)
{
    if (!IsDocCommandEnabled(*this, id))
        return;
    RefreshBeforeEdit();
    CNewPcbObj* const pcb = PcbOf(m_pCurrentObject);
    if (!pcb)
        return;
    CObjLib* const library = BeginInsertEdit(*this);
    CNodeObj* const package = TRegistry<IPcbBoardAccess>::Get().AddResistorPackage(pcb, this);
    EndInsertEdit(*this, library, package, package != nullptr);
}

void CSorvikDoc::OnPcbAttachVia(UINT id)
{
    if (!IsDocCommandEnabled(*this, id))
        return;
    RefreshBeforeEdit();
    CNodeObj* const current = m_pCurrentObject;
    CNewPcbObj* const pcb = PcbOf(current);
    if (!pcb)
        return;
    const IPcbBoardAccess& access = TRegistry<IPcbBoardAccess>::Get();
    CGroupObj* const target = IsResistorComponent(current) && current->GetParent()
                                  ? current->GetParent()
                                  : PcbGroupOf(current);
    const ObjRefHolder<CCompObj> via = CreateComponent(PROPS_THV, GEOM_BOX);
    if (!target || !via)
        return;
    const double thickness = access.GetBoardThickness(pcb);
    const bool underPart = IsMountedPart(current);
    CTransform placement;
    if (underPart && GetRelativeTransform(placement, current, target))
    {
        placement.Translate({0.0, 0.0, -thickness});
        const TPoint3D size = current->GetSize();
        via->SetSize({size.x, size.y, thickness});
    }
    else
    {
        if (const CNodeObj* board = access.GetBoardGroup(pcb))
        {
            placement = board->GetTransform();
            if (const CGroupObj* group = board->AsGroupObj(); group && group->GetChildCount() > 0)
                placement.SetProduct(board->GetTransform(), group->GetChild(0)->GetTransform());
        }
        via->SetSize({kBoardViaSide, kBoardViaSide, thickness});
    }
    via->SetTransform(placement);
    const CNodeNameChecker checker(target, nullptr);
    CString name;
    (void)MakeUniqueName(checker, LoadResStringOr(kViaNameId, kViaName), name, "-%d", 0);
    via->SetName(name);

    CObjLib* const library = BeginInsertEdit(*this);
    target->AddChild(via.Get());
    if (target->AsNewPcbObj() && underPart && current->GetParent() == target)
        (void)AssembleNodes({current, via.Get()}, false, current->GetName(), true);
    access.UpdateThermalVias(pcb, via.Get());
    EndInsertEdit(*this, library, via.Get(), true);
}

bool CSorvikDoc::CanChangePcbSide() const
{
    CNodeObj* const current = m_pCurrentObject;
    CNewPcbObj* const pcb = PcbOf(current);
    return pcb && IsMountedPart(current) &&
           TRegistry<IPcbBoardAccess>::Get().FlipComponentSide(pcb, const_cast<CSorvikDoc*>(this),
                                                               true, current);
}

void CSorvikDoc::OnPcbChangeSide(UINT id)
{
    if (!IsDocCommandEnabled(*this, id))
        return;
    RefreshBeforeEdit();
    CNodeObj* const current = m_pCurrentObject;
    CNewPcbObj* const pcb = PcbOf(current);
    if (!pcb || !IsMountedPart(current))
        return;
    CObjLib* const library = BeginInsertEdit(*this);
    const bool done =
        TRegistry<IPcbBoardAccess>::Get().FlipComponentSide(pcb, this, false, current);
    EndInsertEdit(*this, library, current, done, kHintGeometryChanged, false);
}

void CSorvikDoc::OnImportPcbLayout(UINT /*id*/)
{
    CString path;
    if (!PromptFileName(TRUE, kPcbLayoutTitleId, kPcbLayoutFilterId,
                        OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, ".pcbl", nullptr, path) ||
        path.IsEmpty())
        return;
    (void)ImportPcbLayoutFile(path);
}

bool CSorvikDoc::ImportPcbLayoutFile(const char* path)
{
    unsigned int messageId = kPcbLayoutInvalidId;
    const ObjRefHolder<CGroupObj> group =
        TRegistry<IPcbBoardAccess>::Get().ImportPcbLayout(path, GetUnitsTable(), messageId);
    if (!group)
    {
        ShowError(LoadResStringOr(messageId ? messageId : kPcbLayoutInvalidId, kPcbLayoutInvalid));
        return false;
    }
    InsertNode(group.Get(), true);
    SetModifiedFlag(TRUE);
    return true;
}
