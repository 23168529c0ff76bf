// CSorvikDoc: command routing through the document's command table (then its grid commands),
// the update rules that enable and check the commands, and the handlers of the commands that
// act on the current object, the selection, the document mode and the project file.
#include "document/CSorvikDoc.h"

#include "document/CDocConfigFile.h"
#include "document/CGlobalSettings.h"
#include "document/CViewModeState.h"
#include "document/DocCommandTable.h"
#include "document/DocPcbParts.h"
#include "document/DocumentParts.h"
#include "document/IConstructorDialogs.h"
#include "document/IDocumentHost.h"
#include "document/IGlobalSettingsSheet.h"
#include "document/IRoomDialog.h"
#include "document/ISolverSettingsSheet.h"
#include "document/IStudyDialogs.h"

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

#include "foundation/CommandIds.h"
#include "foundation/FileUtils.h"

#include "platform/window/CCmdUI.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Clipboard.h"

#include <utility>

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

/// The interaction mode a mode command sets; an id of no mode command means select.
int InteractionModeOfCommand(UINT id)
{
    switch (id)
    {
    case ID_VIEW_ZOOM:
        return CViewModeState::kZoom;
    case ID_VIEW_PAN:
        return CViewModeState::kPanRotate;
    case ID_PAINT_APPLY:
        return CViewModeState::kPaint;
    case ID_PAINT_ROTATE:
        return CViewModeState::kRotateTexture;
    case ID_PAINT_PICKUP:
        return CViewModeState::kPickPaint;
    case ID_EDIT_MATING:
        return CViewModeState::kMate;
    default:
        return CViewModeState::kSelect;
    }
}

/// The update rule of Start/Stop and Restart/Stop: while a run goes, only the command that
/// started it (so that it stops it). Both need the solver programs and no optimiser dialog.
bool IsSolverRunCommandEnabled(const CSorvikDoc& doc, UINT id)
{
    const IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    if (!host.HasSolverPrograms() || host.IsOptCenterOpen())
        return false;
    // The command whose button started the run stops it; a run started otherwise (a batch, a
    // study, the command file) may be stopped by either.
    const int started = doc.GetRunState().GetSwapCommand(CDocRunState::kRunSlot);
    return !host.IsSolverRunning() || started == -1 || started == static_cast<int>(id);
}

/// A running image left on a run command's button after its run goes back.
void RestoreIdleRunButton(CSorvikDoc& doc)
{
    if (!TRegistry<IDocumentHost>::Get().IsSolverRunning())
        doc.GetRunState().RestoreRunButtonImage(CDocRunState::kRunSlot);
}

/// Start viewer: the plot file the viewer is handed is there and the viewer program is known.
bool CanStartViewer(const CSorvikDoc& doc)
{
    if (!doc.GetSolverSettings() || !TRegistry<IDocumentHost>::Get().HasViewerProgram())
        return false;
    const CString plot = doc.GetViewerPlotPath();
    return !plot.IsEmpty() && IsRegularFile(plot.GetString());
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
            // A running image that outlived its run goes back first.
            if (row->rule == EDocRule::solverRun)
                RestoreIdleRunButton(*this);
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
            if (row->feature == EDocFeature::document)
                (this->*(row->handler))(nID);
            else
                GetDocCommandSet(row->feature)->Execute(*this, nID);
            return TRUE;
        }
    }
    // Then the grid commands.
    return m_pGridUi && m_pGridUi->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Update rules ---------------------------------------------------------------------------

namespace
{
/// What the conditions of an update rule look at: the document, the command asked about and
/// its current object with that object's flags (0 without one).
struct TRuleContext
{
    CSorvikDoc& doc;
    UINT id;
    const CNodeObj* current;
    std::uint32_t flags;
};

/// The named conditions an update rule is made of. A rule enables its command when all of its
/// conditions hold and the current object has none of the rule's forbidden flags.
enum ERuleCondition : std::uint64_t
{
    /// No edit in progress.
    kFree = 1ull << 0,
    kNotGridMode = 1ull << 1,
    kGridMode = 1ull << 2,
    kCurrent = 1ull << 3,
    /// The current object is a group.
    kGroup = 1ull << 4,
    /// The current object is a group with at least one child.
    kHasChildren = 1ull << 5,
    /// The current object is a parametric object.
    kParametric = 1ull << 6,
    /// The current object does not lie inside a parametric object.
    kOutsideParametric = 1ull << 7,
    /// The current object's parent can be selected.
    kSelectableParent = 1ull << 8,
    kHasParent = 1ull << 9,
    /// The flag summary of the last idle pass: some node selected, disabled, hidden.
    kSomeSelected = 1ull << 10,
    kSomeDisabled = 1ull << 11,
    kSomeHidden = 1ull << 12,
    /// The dialog that copies library properties into the model is closed.
    kNoLibraryDialog = 1ull << 13,
    kHasPropertiesDialog = 1ull << 14,
    /// Not a sub-model whose enclosure holds the current object.
    kNotSubmodelEnclosure = 1ull << 15,
    /// Outside grid mode any object, in grid mode a component.
    kComponentInGridMode = 1ull << 16,
    /// A box-shaped component or an LED.
    kBoxOrLed = 1ull << 17,
    /// An imported body, or a box-shaped solid block or porous resistance that can turn.
    kRotatable = 1ull << 18,
    /// The enclosure components need a model that is not a sub-model.
    kEnclosureInsertAllowed = 1ull << 19,
    /// Inside the model's interior or in the project objects.
    kPlacedForArray = 1ull << 20,
    /// The current object is a PCB or lies inside one.
    kInsidePcb = 1ull << 21,
    kClipboardHasModel = 1ull << 22,
    kPriorityMovable = 1ull << 23,
    kAlignAllowed = 1ull << 24,
    kSaveAllowed = 1ull << 25,
    kUndoAvailable = 1ull << 26,
    kRedoAvailable = 1ull << 27,
    /// The program has the shape constructors' dialogs.
    kConstructorDialogs = 1ull << 28,
    /// Start/Stop and Restart/Stop: the solver programs are there, no optimiser dialog is
    /// open, and while a run goes only the command that started it.
    kSolverRunCommand = 1ull << 29,
    /// The viewer program is known and the project's plot file is there.
    kViewerAndPlotFile = 1ull << 30,
    /// Solver Settings: its update handler allows it (no optimiser dialog is open).
    kSolverSettingsAllowed = 1ull << 31,
    /// Change Side: the current package or resistor component can move to the other face.
    kPcbSideChangeable = 1ull << 32,
    /// The application found the IDF model loader at start.
    kIdfLoader = 1ull << 33,
    /// Never holds: the command stays disabled. The last bit.
    kNever = 1ull << 34,
};

bool IsSubmodel(const CSorvikDoc& doc)
{
    return doc.GetPackageRoot() && GetSubmodelBoundary(doc.GetPackageRoot());
}

bool IsInSubmodelEnclosure(const TRuleContext& c)
{
    const CPackageObj* root = c.doc.GetPackageRoot();
    const CNodeObj* enclosure = root ? root->GetEnclosure() : nullptr;
    const bool inEnclosure =
        c.current && enclosure && (c.current == enclosure || c.current->IsDescendantOf(enclosure));
    return inEnclosure && IsSubmodel(c.doc);
}

bool IsRotatable(const CNodeObj* current)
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
    return rotatable;
}

bool IsPlacedForArray(const TRuleContext& c)
{
    const CPackageObj* root = c.doc.GetPackageRoot();
    const CNodeObj* interior = root ? root->GetInterior() : nullptr;
    return c.current && ((interior && c.current->IsDescendantOf(interior)) ||
                         c.doc.GetNodeTree(c.current) == kTreeComponents);
}

/// What the undo or redo update handler answers.
bool IsUndoStepEnabled(CSorvikDoc& doc, UINT id, bool undo)
{
    CRecordingCmdUI ui;
    ui.m_nID = id;
    if (undo)
        doc.GetUndo().OnUpdateEditUndo(&ui);
    else
        doc.GetUndo().OnUpdateEditRedo(&ui);
    return ui.m_bEnabled;
}

const CGroupObj* GroupOf(const CNodeObj* node)
{
    return node ? node->AsGroupObj() : nullptr;
}

struct TRuleCondition
{
    ERuleCondition bit;
    bool (*holds)(const TRuleContext&);
};

/// Each condition's test, cheap ones first: a rule stops at the first that fails.
constexpr TRuleCondition kRuleConditions[] = {
    {kFree, [](const TRuleContext& c) { return !c.doc.IsObjectEditOpen(); }},
    {kNotGridMode, [](const TRuleContext& c) { return c.doc.GetMode() != kModeGrid; }},
    {kGridMode, [](const TRuleContext& c) { return c.doc.GetMode() == kModeGrid; }},
    {kCurrent, [](const TRuleContext& c) { return c.current != nullptr; }},
    {kGroup, [](const TRuleContext& c) { return GroupOf(c.current) != nullptr; }},
    {kHasChildren,
     [](const TRuleContext& c)
     {
         const CGroupObj* group = GroupOf(c.current);
         return group && group->GetChildCount() > 0;
     }},
    {kParametric, [](const TRuleContext& c) { return c.current && c.current->AsParametricObj(); }},
    {kOutsideParametric,
     [](const TRuleContext& c) { return !IsInsideParametricObject(c.current); }},
    {kSelectableParent, [](const TRuleContext& c)
     { return c.current && c.current->GetParent() && c.current->GetParent()->IsSelectable(); }},
    {kHasParent, [](const TRuleContext& c) { return c.current && c.current->GetParent(); }},
    {kSomeSelected,
     [](const TRuleContext& c) { return (c.doc.GetShownFlagsAny() & NODE_SELECTED) != 0; }},
    {kSomeDisabled,
     [](const TRuleContext& c) { return (c.doc.GetShownFlagsAny() & NODE_DISABLED) != 0; }},
    {kSomeHidden,
     [](const TRuleContext& c) { return (c.doc.GetShownFlagsAny() & NODE_HIDDEN) != 0; }},
    {kNoLibraryDialog, [](const TRuleContext& c) { return !c.doc.IsLibraryDialogOpen(); }},
    {kHasPropertiesDialog,
     [](const TRuleContext& c) { return c.current && c.current->HasPropertiesDialog(); }},
    {kNotSubmodelEnclosure, [](const TRuleContext& c) { return !IsInSubmodelEnclosure(c); }},
    {kComponentInGridMode, [](const TRuleContext& c)
     { return c.doc.GetMode() != kModeGrid || (c.current && c.current->AsCompObj()); }},
    {kBoxOrLed,
     [](const TRuleContext& c)
     {
         // IC packages of the two-resistor layout join with the IC packages.
         return GeomCodeOf(c.current) == GEOM_BOX || IsNodeOfClass(c.current, "CLedObj");
     }},
    {kRotatable, [](const TRuleContext& c) { return IsRotatable(c.current); }},
    {kEnclosureInsertAllowed, [](const TRuleContext& c)
     { return c.id < ID_INSERT_ENCL_EFN || c.id > ID_INSERT_ENCL_EWP || !IsSubmodel(c.doc); }},
    {kPlacedForArray, [](const TRuleContext& c) { return IsPlacedForArray(c); }},
    {kInsidePcb, [](const TRuleContext& c) { return IsInsidePcb(c.current); }},
    {kClipboardHasModel,
     [](const TRuleContext&)
     {
         return IsClipboardFormatAvailable(
                    TRegistry<IDocumentHost>::Get().GetObjectClipboardFormat()) != FALSE;
     }},
    {kPriorityMovable,
     [](const TRuleContext& c) { return c.doc.CanChangePriority(c.id == ID_EDIT_PRIORITY_UP); }},
    {kAlignAllowed, [](const TRuleContext& c) { return c.doc.IsAlignEnabled(c.id); }},
    {kSaveAllowed, [](const TRuleContext& c) { return c.doc.IsSaveEnabled(); }},
    {kUndoAvailable, [](const TRuleContext& c) { return IsUndoStepEnabled(c.doc, c.id, true); }},
    {kRedoAvailable, [](const TRuleContext& c) { return IsUndoStepEnabled(c.doc, c.id, false); }},
    {kConstructorDialogs,
     [](const TRuleContext&) { return TRegistry<IConstructorDialogs>::IsRegistered(); }},
    {kSolverRunCommand,
     [](const TRuleContext& c) { return IsSolverRunCommandEnabled(c.doc, c.id); }},
    {kViewerAndPlotFile, [](const TRuleContext& c) { return CanStartViewer(c.doc); }},
    {kSolverSettingsAllowed,
     [](const TRuleContext&) { return !TRegistry<IDocumentHost>::Get().IsOptCenterOpen(); }},
    {kPcbSideChangeable, [](const TRuleContext& c) { return CanChangePcbSide(c.doc); }},
    {kIdfLoader,
     [](const TRuleContext&) { return TRegistry<IDocumentHost>::Get().CanImportIdf(); }},
    {kNever, [](const TRuleContext&) { return false; }},
};

/// What checks a command: its drop-down menu's remembered choice (or nothing), a flag of the
/// current object, the object's appearance, a document state, or a mark that stays clear.
enum class ERuleCheck : std::uint8_t
{
    menuChoice,
    disabled,
    positionLocked,
    selected,
    hidden,
    appearance,
    cleared,
    mode,
    showGridCells,
    /// The command of the current interaction mode.
    interactionMode,
    /// 32929 while one face is painted, 32930 while the whole object is.
    paintTarget,
    /// While the Measure window is open.
    measureOpen,
    /// While the Model Check window is open.
    modelCheckOpen,
};

struct TRuleRow
{
    EDocRule rule;
    std::uint64_t conditions;
    /// Flags of the current object that disable the command.
    std::uint32_t forbidden;
    ERuleCheck check;
};

constexpr ERuleCheck kMenuChoice = ERuleCheck::menuChoice;

/// One row per rule, in the order of EDocRule.
constexpr TRuleRow kRuleRows[] = {
    {EDocRule::none, 0, 0, kMenuChoice},
    {EDocRule::always, 0, 0, kMenuChoice},
    {EDocRule::never, kNever, 0, kMenuChoice},
    {EDocRule::copy, kFree | kCurrent, NODE_NO_COPY, kMenuChoice},
    {EDocRule::cut, kFree | kCurrent, NODE_NO_COPY | NODE_NO_DELETE, kMenuChoice},
    {EDocRule::remove, kFree | kCurrent | kNoLibraryDialog, NODE_NO_DELETE, kMenuChoice},
    {EDocRule::paste, kFree | kClipboardHasModel, 0, kMenuChoice},
    {EDocRule::clone, kFree | kCurrent | kOutsideParametric | kSelectableParent, NODE_NO_COPY,
     kMenuChoice},
    {EDocRule::freeWithSelection, kFree | kSomeSelected, 0, kMenuChoice},
    {EDocRule::selection, kSomeSelected, 0, kMenuChoice},
    {EDocRule::disassemble, kFree | kGroup | kHasChildren | kOutsideParametric, NODE_NO_DISASSEMBLE,
     kMenuChoice},
    {EDocRule::convertToComplex, kFree | kParametric | kHasChildren, NODE_NO_DISASSEMBLE,
     kMenuChoice},
    {EDocRule::convertToResistor, kFree | kGroup, NODE_NO_DELETE | NODE_NO_COPY | NODE_NO_DISABLE,
     kMenuChoice},
    {EDocRule::priority, kFree | kPriorityMovable, 0, kMenuChoice},
    {EDocRule::disable, kCurrent, NODE_NO_DISABLE, ERuleCheck::disabled},
    {EDocRule::lockPosition, kCurrent, NODE_NO_DELETE, ERuleCheck::positionLocked},
    {EDocRule::selectCurrent, kCurrent, 0, ERuleCheck::selected},
    {EDocRule::hide, kCurrent, 0, ERuleCheck::hidden},
    {EDocRule::objectAppearance, kCurrent, 0, ERuleCheck::appearance},
    {EDocRule::enableAll, kSomeDisabled, 0, kMenuChoice},
    {EDocRule::unhideAll, kSomeHidden, 0, kMenuChoice},
    {EDocRule::notes, kFree | kCurrent, 0, kMenuChoice},
    {EDocRule::properties,
     kFree | kNoLibraryDialog | kCurrent | kHasPropertiesDialog | kNotSubmodelEnclosure |
         kComponentInGridMode,
     NODE_NO_PROPERTIES, kMenuChoice},
    {EDocRule::rename, kFree | kCurrent, NODE_NO_RENAME, kMenuChoice},
    {EDocRule::resetOrigin, kFree | kGroup, NODE_POS_LOCKED, kMenuChoice},
    {EDocRule::painting, kFree | kCurrent, NODE_NO_PAINT, kMenuChoice},
    {EDocRule::localTriad, kFree | kBoxOrLed, 0, kMenuChoice},
    {EDocRule::objectRotate, kRotatable, 0, kMenuChoice},
    {EDocRule::align, kAlignAllowed, 0, kMenuChoice},
    {EDocRule::componentInsert, kFree | kNotGridMode | kEnclosureInsertAllowed, 0, kMenuChoice},
    {EDocRule::parametricInsert, kFree | kNotGridMode, 0, kMenuChoice},
    {EDocRule::objectsArray, kFree | kNotGridMode | kCurrent | kOutsideParametric | kPlacedForArray,
     NODE_NO_COPY, kMenuChoice},
    {EDocRule::pcbInsert, kFree | kNotGridMode | kInsidePcb, 0, kMenuChoice},
    {EDocRule::changeSide, kFree | kNotGridMode | kPcbSideChangeable, 0, kMenuChoice},
    {EDocRule::monitorProbe, kFree | kNotGridMode | kCurrent | kHasParent, NODE_NO_INSERT,
     kMenuChoice},
    {EDocRule::freeNotGrid, kFree | kNotGridMode, 0, kMenuChoice},
    {EDocRule::constructor, kFree | kNotGridMode | kConstructorDialogs, 0, kMenuChoice},
    {EDocRule::free, kFree, 0, kMenuChoice},
    {EDocRule::measure, kFree | kNotGridMode, 0, ERuleCheck::measureOpen},
    {EDocRule::measureTool, kFree | kNotGridMode, 0, kMenuChoice},
    {EDocRule::modelCheck, kFree, 0, ERuleCheck::modelCheckOpen},
    {EDocRule::mode, kFree, 0, ERuleCheck::mode},
    {EDocRule::showGridCells, kGridMode, 0, ERuleCheck::showGridCells},
    {EDocRule::startViewer, kViewerAndPlotFile, 0, kMenuChoice},
    {EDocRule::interactionMode, 0, 0, ERuleCheck::interactionMode},
    {EDocRule::paintTarget, 0, 0, ERuleCheck::paintTarget},
    {EDocRule::save, kSaveAllowed, 0, kMenuChoice},
    {EDocRule::saveAs, 0, 0, kMenuChoice},
    {EDocRule::undo, kUndoAvailable, 0, kMenuChoice},
    {EDocRule::redo, kRedoAvailable, 0, kMenuChoice},
    {EDocRule::solverRun, kSolverRunCommand, 0, kMenuChoice},
    {EDocRule::noOptimiser, kSolverSettingsAllowed, 0, kMenuChoice},
    {EDocRule::idfImport, kFree | kIdfLoader, 0, kMenuChoice},
};

constexpr bool RowsFollowTheRules()
{
    for (std::size_t i = 0; i < std::size(kRuleRows); ++i)
        if (static_cast<std::size_t>(kRuleRows[i].rule) != i)
            return false;
    return static_cast<std::size_t>(EDocRule::idfImport) + 1 == std::size(kRuleRows);
}
static_assert(RowsFollowTheRules(), "one row per rule, in the order of EDocRule");

constexpr bool ConditionsAreEachTestedOnce()
{
    std::uint64_t seen = 0;
    for (const TRuleCondition& condition : kRuleConditions)
    {
        if (seen & condition.bit)
            return false;
        seen |= condition.bit;
    }
    return seen == (kNever << 1) - 1;
}
static_assert(ConditionsAreEachTestedOnce(), "every condition has one test");

bool AllConditionsHold(std::uint64_t conditions, const TRuleContext& context)
{
    for (const TRuleCondition& condition : kRuleConditions)
        if ((conditions & condition.bit) && !condition.holds(context))
            return false;
    return true;
}

/// The check mark of a rule's command; -1 leaves the command without one.
int CheckOf(ERuleCheck check, const TRuleContext& c, int menuCheck)
{
    const auto mark = [](bool on) { return on ? 1 : 0; };
    switch (check)
    {
    case ERuleCheck::menuChoice:
        return menuCheck;
    case ERuleCheck::disabled:
        return mark(c.flags & NODE_DISABLED);
    case ERuleCheck::positionLocked:
        return mark(c.flags & NODE_POS_LOCKED);
    case ERuleCheck::selected:
        return mark(c.flags & NODE_SELECTED);
    case ERuleCheck::hidden:
        return mark(c.flags & NODE_HIDDEN);
    case ERuleCheck::appearance:
        return mark(c.current && (c.flags & kAppearanceField) == AppearanceOfCommand(c.id));
    case ERuleCheck::cleared:
        return 0;
    case ERuleCheck::mode:
        return mark(c.doc.GetMode() == ModeOfCommand(c.id));
    case ERuleCheck::showGridCells:
        return mark(c.doc.IsShowGridCells());
    case ERuleCheck::interactionMode:
        return mark(c.doc.GetViewModeState().GetMode() == InteractionModeOfCommand(c.id));
    case ERuleCheck::measureOpen:
        return mark(c.doc.GetWindows().IsMeasureActive());
    case ERuleCheck::modelCheckOpen:
        return mark(c.doc.GetWindows().GetModelCheckDialog() != nullptr);
    case ERuleCheck::paintTarget:
        return mark(c.doc.GetViewModeState().GetApplyToFace() == (c.id == ID_PAINT_FACE ? 1 : 0));
    }
    return menuCheck;
}
} // namespace

bool CSorvikDoc::EvaluateCommandRule(UINT id, bool& enabled, int& check)
{
    const TDocCommand* command = FindDocCommand(id);
    enabled = false;
    check = -1;
    if (!command)
        return false;

    // A member of a drop-down menu is checked while it is the menu's remembered choice.
    int menuCheck = -1;
    if (command->menuGroup && !(command->flags & kDocCmdMenuButton))
    {
        const int choice = TRegistry<IDocumentHost>::Get().GetLastMenuChoice(command->menuGroup);
        menuCheck = choice == static_cast<int>(id) ? 1 : 0;
    }
    const CNodeObj* const current = m_pCurrentObject;
    const TRuleContext context{*this, id, current, current ? current->GetFlags() : 0};
    const TRuleRow& row = kRuleRows[static_cast<std::size_t>(command->rule)];
    enabled = !(context.flags & row.forbidden) && AllConditionsHold(row.conditions, context);
    check = CheckOf(row.check, context, menuCheck);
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

void CSorvikDoc::OnInteractionMode(UINT id)
{
    int mode = InteractionModeOfCommand(id);
    // Mate is a toggle: chosen again it goes back to selecting.
    if (mode == CViewModeState::kMate && m_pViewModeState->GetMode() == CViewModeState::kMate)
        mode = CViewModeState::kSelect;
    m_pViewModeState->SetMode(mode);
}

void CSorvikDoc::OnPaintTarget(UINT id)
{
    m_pViewModeState->SetApplyToFace(id == ID_PAINT_FACE ? 1 : 0);
}

void CSorvikDoc::OnEditProperties(UINT /*id*/)
{
    if (m_bObjectEditOpen || m_bLibraryDialogOpen || m_bSynchronizing || !m_pCurrentObject ||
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
        m_pSelection->ToggleNodeSelection(m_pCurrentObject, false);
}

void CSorvikDoc::OnUnselectAll(UINT /*id*/)
{
    m_pSelection->UnselectAll();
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

void CSorvikDoc::OnRoom(UINT /*id*/)
{
    if (m_bObjectEditOpen || !m_pPackageRoot)
        return;
    BeginTreeEdit(nullptr);
    const bool accepted = TRegistry<IRoomDialog>::Get().RunRoomDialog(this, GetDialogParent());
    if (accepted)
    {
        SetModifiedFlag(TRUE);
        NotifyUpdate(nullptr, kHintPropertiesApplied, nullptr);
    }
    EndTreeEdit(nullptr, accepted);
}

void CSorvikDoc::OnOptimizationParameters(UINT /*id*/)
{
    (void)TRegistry<IStudyDialogs>::Get().RunParametersLibrary(*this, GetDialogParent());
}

void CSorvikDoc::OnConfigFile(UINT id)
{
    if (id == ID_FILE_SAVE_CONFIG)
        (void)CDocConfigFile::Save(*this, false);
    else
        (void)CDocConfigFile::Open(*this, false);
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
    if (id == ID_EDIT_UNDO)
        m_pUndo->OnEditUndo();
    else
        m_pUndo->OnEditRedo();
}

void CSorvikDoc::OnClipboardCommand(UINT id)
{
    switch (id)
    {
    case ID_EDIT_COPY:
        m_pClipboard->Copy();
        break;
    case ID_EDIT_CUT:
        m_pClipboard->Cut();
        break;
    case ID_EDIT_PASTE:
        m_pClipboard->Paste();
        break;
    default:
        // Nothing goes while the synchronisation dialog lists the model's copies.
        if (!m_bSynchronizing)
            m_pClipboard->Delete();
        break;
    }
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

// ---- Global settings ------------------------------------------------------------------------

void CSorvikDoc::OnGlobalSettingsClosed()
{
    m_pWindows->SetGlobalSettingsDlg(nullptr);
    if (m_pGlobalSettings)
        m_pGlobalSettings->UpdateSolarVector();
    SetModifiedFlag(TRUE);
    NotifyUpdate(nullptr, kHintGlobalSettingsClosed, nullptr);
    m_bObjectEditOpen = 0;
}
