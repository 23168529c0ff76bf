// CSorvikDoc: command routing through the document's command table (then its grid commands),
// the update rules that enable and check the commands, and the handlers of the commands that
// act on the current object, the selection, the document mode and the project file.
#include "document/CSorvikDoc.h"

#include "document/CommandIds.h"
#include "document/DocCommandTable.h"
#include "document/DocumentParts.h"
#include "document/IDocumentHost.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/window/CCmdUI.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Clipboard.h"

namespace
{
constexpr std::uint32_t kAppearanceField = NODE_WIREFRAME | NODE_CUSTOM_LOOK;
constexpr const char* kProjectFilter = "Sorvik Project Files (*.hcc)|*.hcc|";
/// The solid type of a solid block that Object Rotate leaves alone.
constexpr int kSolidTypeNoRotate = 2;

/// Takes the answer of an update handler that the rules ask.
class CRecordingCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}

    bool m_bEnabled = false;
};

bool IsInsideParametricObject(const CNodeObj* node)
{
    for (const CNodeObj* up = node ? node->GetParent() : nullptr; up; up = up->GetParent())
        if (up->AsParametricObj())
            return true;
    return false;
}

bool IsInsidePcb(const CNodeObj* node)
{
    for (; node; node = node->GetParent())
        if (node->AsNewPcbObj() || node->AsNewPcbBoardGrp())
            return true;
    return false;
}

/// The appearance field a whole-object appearance command sets.
std::uint32_t AppearanceOfCommand(UINT id)
{
    switch (id)
    {
    case ID_OBJ_RENDER_WIREFRAME:
        return NODE_WIREFRAME;
    case ID_OBJ_RENDER_SOLID_COLOR:
        return NODE_CUSTOM_LOOK;
    default:
        return 0;
    }
}

int ModeOfCommand(UINT id)
{
    switch (id)
    {
    case ID_MODE_BUILD:
        return kModeComponents;
    case ID_MODE_GRID:
        return kModeGrid;
    default:
        return kModePackage;
    }
}
} // namespace

// ---- Routing --------------------------------------------------------------------------------

BOOL CSorvikDoc::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CDocument::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (const TDocCommand* row = FindDocCommand(nID))
    {
        if (nCode == CN_UPDATE_COMMAND_UI && !pHandlerInfo)
        {
            auto* ui = static_cast<CCmdUI*>(pExtra);
            bool enabled = false;
            int check = -1;
            EvaluateCommandRule(nID, enabled, check);
            ui->Enable(row->IsAvailable() && enabled ? TRUE : FALSE);
            if (check >= 0)
                ui->SetCheck(row->IsAvailable() ? check : 0);
            return TRUE;
        }
        if (nCode == CN_COMMAND && row->IsAvailable())
        {
            if (pHandlerInfo)
            {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pEntry = nullptr;
                return TRUE;
            }
            if (!(row->flags & kDocCmdNoCount))
                TRegistry<IDocumentHost>::Get().CountCommandUse(nID);
            (this->*(row->handler))(nID);
            return TRUE;
        }
    }
    // Then the grid commands.
    return m_pGridUi && m_pGridUi->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Update rules ---------------------------------------------------------------------------

bool CSorvikDoc::EvaluateCommandRule(UINT id, bool& enabled, int& check)
{
    const TDocCommand* row = FindDocCommand(id);
    enabled = false;
    check = -1;
    if (!row)
        return false;

    const bool free = !m_bObjectEditOpen;
    const bool grid = m_nMode == kModeGrid;
    const CNodeObj* const current = m_pCurrentObject;
    const std::uint32_t flags = current ? current->GetFlags() : 0;
    const auto has = [flags](std::uint32_t bits) { return (flags & bits) != 0; };
    const bool selection = (m_nShownFlagsAny & NODE_SELECTED) != 0;
    const CGroupObj* const group = current ? current->AsGroupObj() : nullptr;
    const bool subModel = m_pPackageRoot && GetSubmodelBoundary(m_pPackageRoot.Get());
    const int choice =
        row->menuGroup ? TRegistry<IDocumentHost>::Get().GetLastMenuChoice(row->menuGroup) : -1;
    // A member of a drop-down menu is checked while it is the menu's remembered choice.
    if (row->menuGroup && !(row->flags & kDocCmdMenuButton))
        check = choice == static_cast<int>(id) ? 1 : 0;

    switch (row->rule)
    {
    case EDocRule::none:
    case EDocRule::always:
        enabled = true;
        break;
    case EDocRule::never:
        break;
    case EDocRule::copy:
        enabled = free && current && !has(NODE_NO_COPY);
        break;
    case EDocRule::cut:
        enabled = free && current && !has(NODE_NO_COPY | NODE_NO_DELETE);
        break;
    case EDocRule::remove:
        enabled = free && current && !has(NODE_NO_DELETE) && !m_bLibraryDialogOpen;
        break;
    case EDocRule::paste:
        enabled = free && IsClipboardFormatAvailable(
                              TRegistry<IDocumentHost>::Get().GetObjectClipboardFormat());
        break;
    case EDocRule::clone:
        enabled = free && current && !has(NODE_NO_COPY) && !IsInsideParametricObject(current) &&
                  current->GetParent() && current->GetParent()->IsSelectable();
        break;
    case EDocRule::freeWithSelection:
        enabled = free && selection;
        break;
    case EDocRule::selection:
        enabled = selection;
        break;
    case EDocRule::disassemble:
        enabled = free && group && !has(NODE_NO_DISASSEMBLE) && group->GetChildCount() > 0 &&
                  !IsInsideParametricObject(current);
        break;
    case EDocRule::convertToComplex:
        enabled = free && current && current->AsParametricObj() && !has(NODE_NO_DISASSEMBLE) &&
                  group && group->GetChildCount() > 0;
        break;
    case EDocRule::convertToResistor:
        enabled = free && group && !has(NODE_NO_DELETE | NODE_NO_COPY | NODE_NO_DISABLE);
        break;
    case EDocRule::priority:
        enabled = free && CanChangePriority(id == ID_EDIT_PRIORITY_UP);
        break;
    case EDocRule::align:
        enabled = IsAlignEnabled(id);
        break;
    case EDocRule::changeSide:
        // Its test belongs to the PCB commands, which are not here yet.
        enabled = false;
        break;
    case EDocRule::disable:
        enabled = current && !has(NODE_NO_DISABLE);
        check = has(NODE_DISABLED) ? 1 : 0;
        break;
    case EDocRule::lockPosition:
        enabled = current && !has(NODE_NO_DELETE);
        check = has(NODE_POS_LOCKED) ? 1 : 0;
        break;
    case EDocRule::selectCurrent:
        enabled = current != nullptr;
        check = has(NODE_SELECTED) ? 1 : 0;
        break;
    case EDocRule::hide:
        enabled = current != nullptr;
        check = has(NODE_HIDDEN) ? 1 : 0;
        break;
    case EDocRule::objectAppearance:
        enabled = current != nullptr;
        check = current && (flags & kAppearanceField) == AppearanceOfCommand(id) ? 1 : 0;
        break;
    case EDocRule::enableAll:
        enabled = (m_nShownFlagsAny & NODE_DISABLED) != 0;
        break;
    case EDocRule::unhideAll:
        enabled = (m_nShownFlagsAny & NODE_HIDDEN) != 0;
        break;
    case EDocRule::notes:
        enabled = free && current;
        break;
    case EDocRule::properties:
    {
        const CNodeObj* enclosure = m_pPackageRoot ? m_pPackageRoot->GetEnclosure() : nullptr;
        const bool inEnclosure =
            current && enclosure && (current == enclosure || current->IsDescendantOf(enclosure));
        enabled = free && !m_bLibraryDialogOpen && current && current->HasPropertiesDialog() &&
                  !has(NODE_NO_PROPERTIES) && !(subModel && inEnclosure) &&
                  (!grid || current->AsCompObj());
        break;
    }
    case EDocRule::rename:
        enabled = free && current && !has(NODE_NO_RENAME);
        break;
    case EDocRule::resetOrigin:
        enabled = free && group && !has(NODE_POS_LOCKED);
        break;
    case EDocRule::painting:
        enabled = free && current && !has(NODE_NO_PAINT);
        break;
    case EDocRule::localTriad:
        // IC packages of the two-resistor layout join with the IC packages.
        enabled = free && (GeomCodeOf(current) == GEOM_BOX || IsNodeOfClass(current, "CLedObj"));
        break;
    case EDocRule::objectRotate:
    {
        bool rotatable = IsNodeOfClass(current, "CImportObj");
        const CCompObj* component = current ? current->AsCompObj() : nullptr;
        if (component && GeomCodeOf(current) == GEOM_BOX && component->GetProps())
        {
            const CModelProps* props = component->GetProps();
            if (const auto* block = dynamic_cast<const CProps_SBL*>(props))
                rotatable = block->GetType() != kSolidTypeNoRotate;
            else if (const auto* porous = dynamic_cast<const CProps_PVR*>(props))
                rotatable = porous->Values().type != CProps_PVR::TYPE_LIBRARY_FILTER;
        }
        enabled = rotatable;
        break;
    }
    case EDocRule::componentInsert:
        enabled = free && !grid;
        if (id >= ID_INSERT_ENCL_EFN && id <= ID_INSERT_ENCL_EWP)
            enabled = enabled && !subModel;
        break;
    case EDocRule::parametricInsert:
    case EDocRule::freeNotGrid:
        enabled = free && !grid;
        break;
    case EDocRule::objectsArray:
    {
        const CNodeObj* interior = m_pPackageRoot ? m_pPackageRoot->GetInterior() : nullptr;
        const bool placed = current && ((interior && current->IsDescendantOf(interior)) ||
                                        GetNodeTree(current) == kTreeComponents);
        enabled = free && !grid && current && !has(NODE_NO_COPY) &&
                  !IsInsideParametricObject(current) && placed;
        break;
    }
    case EDocRule::pcbInsert:
        enabled = free && !grid && IsInsidePcb(current);
        break;
    case EDocRule::monitorProbe:
        enabled = free && !grid && current && current->GetParent() && !has(NODE_NO_INSERT);
        break;
    case EDocRule::free:
        enabled = free;
        break;
    case EDocRule::measure:
    case EDocRule::measureTool:
        // The measure dialog's own check joins with that dialog.
        enabled = free && !grid;
        break;
    case EDocRule::modelCheck:
        enabled = free;
        check = 0;
        break;
    case EDocRule::mode:
        enabled = free;
        check = m_nMode == ModeOfCommand(id) ? 1 : 0;
        break;
    case EDocRule::showGridCells:
        enabled = grid;
        check = m_bShowGridCells ? 1 : 0;
        break;
    case EDocRule::startViewer:
        // The viewer's path and the plot file join with the solver runs.
        enabled = false;
        break;
    case EDocRule::interactionMode:
    case EDocRule::paintTarget:
        // The views' interaction mode and paint target join with the views.
        enabled = row->rule == EDocRule::interactionMode;
        check = 0;
        break;
    case EDocRule::save:
        enabled = IsSaveEnabled();
        break;
    case EDocRule::saveAs:
        enabled = true;
        break;
    case EDocRule::undo:
    case EDocRule::redo:
    {
        CRecordingCmdUI ui;
        ui.m_nID = id;
        if (row->rule == EDocRule::undo)
            OnUpdateEditUndo(&ui);
        else
            OnUpdateEditRedo(&ui);
        enabled = ui.m_bEnabled;
        break;
    }
    }
    return true;
}

// ---- Handlers -------------------------------------------------------------------------------

CWnd* CSorvikDoc::GetDialogParent() const
{
    return AfxGetMainWnd();
}

void CSorvikDoc::OnDocumentMode(UINT id)
{
    if (m_bObjectEditOpen)
        return;
    const int mode = ModeOfCommand(id);
    const int tree = mode == kModeComponents ? kTreeComponents : kTreeModel;
    if (m_nCurrentTree != tree)
    {
        CNodeObj* root = mode == kModeComponents ? static_cast<CNodeObj*>(m_pComponentsRoot.Get())
                                                 : static_cast<CNodeObj*>(m_pPackageRoot.Get());
        SetCurrentObject(root, false, false, false);
    }
    SetDocumentMode(mode);
}

void CSorvikDoc::OnEditProperties(UINT /*id*/)
{
    if (m_bObjectEditOpen || m_bLibraryDialogOpen || !m_pCurrentObject ||
        !m_pCurrentObject->HasPropertiesDialog())
        return;
    CObjLib* const library = GetLibraryOfTree(m_nCurrentTree);
    BeginTreeEdit(library);
    CDialog* dialog = m_pCurrentObject->CreatePropertiesDialog(this, GetDialogParent());
    if (!dialog)
    {
        // No dialog will ever end this edit: it ends here, with nothing changed.
        EndTreeEdit(library, false);
        return;
    }
    m_pEditDialog = dialog;
    m_bObjectEditOpen = 1;
}

void CSorvikDoc::OnSelectCurrent(UINT /*id*/)
{
    if (m_pCurrentObject)
        ToggleNodeSelection(m_pCurrentObject, false);
}

void CSorvikDoc::OnUnselectAll(UINT /*id*/)
{
    UnselectAll();
}

void CSorvikDoc::OnResetViews(UINT /*id*/)
{
    // The document's own listeners only: the views.
    OnUpdate(nullptr, kHintResetViews, nullptr);
}

void CSorvikDoc::OnEnclosureProperties(UINT /*id*/)
{
    if (m_bObjectEditOpen || !m_pPackageRoot)
        return;
    if (!m_pPackageRoot->EditProperties(this, GetDialogParent()))
        return;
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintPropertiesApplied, m_pPackageRoot.Get());
}

void CSorvikDoc::OnConfigFile(UINT id)
{
    if (id == ID_FILE_SAVE_CONFIG)
        SaveConfigFile(false);
    else
        OpenConfigFile(false);
}

bool CSorvikDoc::ChooseSavePath(CString& path)
{
    CFileDialog dialog(FALSE, "hcc", m_strPathName.GetString(), OFN_OVERWRITEPROMPT, kProjectFilter,
                       GetDialogParent());
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}

BOOL CSorvikDoc::DoFileSave()
{
    // A project never saved (no folder yet) is saved under a name the user chooses.
    if (m_strFolder.IsEmpty())
    {
        CString path;
        return ChooseSavePath(path) ? DoSave(path.GetString()) : FALSE;
    }
    return DoSave(m_strPathName.GetString());
}

void CSorvikDoc::OnFileSave(UINT /*id*/)
{
    if (!IsSaveEnabled())
        return;
    (void)DoFileSave();
}

void CSorvikDoc::OnFileSaveAs(UINT /*id*/)
{
    CString path;
    if (!ChooseSavePath(path))
        return;
    DoSave(path.GetString());
}

void CSorvikDoc::OnUndoCommand(UINT id)
{
    if (id == kUndoCommandId)
        OnEditUndo();
    else
        OnEditRedo();
}

void CSorvikDoc::OnMenuGroupButton(UINT id)
{
    const TDocCommand* row = FindDocCommand(id);
    if (!row || !row->menuGroup)
        return;
    const int choice = TRegistry<IDocumentHost>::Get().GetLastMenuChoice(row->menuGroup);
    if (choice < 0)
        return;
    TRegistry<IDocumentHost>::Get().PostCommand(static_cast<UINT>(choice));
}
