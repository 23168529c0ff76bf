// CSorvikDoc: the one project document of the modeller. It owns the two object trees (the
// model under its package root and the loose components under the components root), the
// settings objects, the history and the mates, carries the file life cycle (new, open, save,
// close, the automatic save and the backup kept at the first save after opening) and is the
// hub of change notification: every edit ends in update hints that reach the document's own
// listeners and then the application's.
#pragma once

#include "document/CDocClipboard.h"
#include "document/CDocManipulator.h"
#include "document/CDocRunState.h"
#include "document/CDocSelection.h"
#include "document/CDocUndo.h"
#include "document/CDocWindows.h"
#include "document/ISettingsDocument.h"

#include "ui/IObjectEditDocument.h"

#include "model/IModelDocument.h"

#include "foundation/CUpdateListenerList.h"
#include "foundation/GUID.h"
#include "foundation/IJsonSerializer.h"
#include "foundation/IUpdateListener.h"
#include "foundation/TAxesOrientation.h"
#include "foundation/TBox3D.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"
#include "foundation/UpdateHints.h"

#include "platform/CString.h"
#include "platform/window/CDocument.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CArchive;
class CCmdUI;
class CContainerObj;
class CDialog;
class CDocHistory;

class CDocProperties;
class CGroupObj;
class CGlobalSettings;
class CMateAnchor;
class CNodeObj;
class CObjLib;
class CPackageObj;
class CProjectSettings;
class CRefPoints;
class CSmBoundaryData;
class CSolverSettings;
class CUnitsTable;
class IGridLineEditor;
class IGridShift;
class IMonitorDataPart;
struct TPlacementAbilities;
class INodeProcessor;
class IPreprocModelData;
class IRoomSettingsPart;

/// The type text of project files.
inline constexpr const char* kProjectFileType = "Sorvik Project File ";
/// The document-format version of the body this program writes (20.0.0).
inline constexpr std::uint32_t kProjectBodyVersion = 0x14000000u;

/// The document modes: the model (package), the project objects (components), the grid.
inline constexpr int kModePackage = 0;
inline constexpr int kModeComponents = 1;
inline constexpr int kModeGrid = 2;

class CViewModeState;

class CSorvikDoc : public CDocument,
                   public IUpdateListener,
                   public IIdleListener,
                   public IJsonSerializer,
                   public ISettingsDocument,
                   public IModelDocument,
                   public IObjectEditDocument
{
    DECLARE_DYNCREATE(CSorvikDoc)

public:
    /// Open batch levels at most.
    static constexpr int kMaxHintLevels = 64;
    /// Default automatic-save interval, seconds.
    static constexpr unsigned int kDefaultAutoSaveSeconds = 600;

    CSorvikDoc();
    ~CSorvikDoc() override;

    /// Registers the application's listener (non-owning), which hears every notice after the
    /// document's own listeners; null removes it. Returns the one before.
    static IUpdateListener* SetApplicationListener(IUpdateListener* listener);
    /// Whether the application's listener is registered.
    static bool HasApplicationListener();

    void NotifyUpdate(CObject* sender, std::uint64_t hint, CNodeObj* node) override;
    void BeginUpdateBatch() override;
    void EndUpdateBatch(bool notify) override;
    int GetOpenBatchLevels() const { return m_nHintTop; }
    bool AddListener(IUpdateListener* listener) { return m_listeners.Add(listener); }
    bool RemoveListener(IUpdateListener* listener) { return m_listeners.Remove(listener); }
    /// The document's own reaction, then its listeners.
    void OnUpdate(const void* sender, std::uint64_t hint, CObject* object) override;

    void SetPathName(const char* path, BOOL addToRecentFiles = TRUE) override;
    BOOL IsModified() override { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) override { m_bModified = modified; }
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const char* path) override;
    BOOL OnSaveDocument(const char* path) override;
    /// Save: to the project's file, or, for a project never saved, to a path the user picks.
    BOOL DoFileSave() override;
    void OnDocumentEvent(DocumentEvent event) override;
    void ReportSaveLoadException(const char* path, const std::exception* error,
                                 BOOL saving) override;
    void Serialize(CArchive& ar) override;

    /// Sets up a new, untitled project with its defaults.
    void InitNewDocument();
    /// The defaults of a new project (also used by the reader of old files).
    void CreateDefaults();
    /// Brings objects saved by older versions up to date and marks the project loaded.
    void AfterLoad();
    /// The upgrade of old projects: every parametric object whose layout is flagged invalid
    /// becomes current in turn and is converted into a plain group of its parts.
    void ConvertInvalidParametricObjects();
    /// Forgets both trees' preprocessed data, so that each is built again on its next use.
    void RebuildPreprocData();

    /// Reads or writes a project file outside open and save: no path, title or modified-flag
    /// change. 0 when the file cannot be opened or any error occurs.
    [[nodiscard]] int ReadFromFile(const char* path);
    [[nodiscard]] int WriteToFile(const char* path);
    /// Reads the mates of a body (count, then the mate objects) and appends them.
    void LoadMates(CArchive& ar);

    /// Replaces the global settings and the model root with those the JSON object names by
    /// "Type" under "GlobalSettings" and "Package"; a member that is missing, untyped or of
    /// an unknown class, and a model root without its enclosure and interior, leave the
    /// document's object as it is. True when anything was replaced.
    bool FromJson(const nlohmann::json& value) override;
    /// Writes "GlobalSettings" and "Package", each with "Type" and the object's own members.
    void ToJson(nlohmann::json& value) const override;

    /// The backup name of a project path: the path less its extension, ".Backup", the
    /// extension ("a.hcc" gives "a.Backup.hcc").
    static CString MakeBackupPath(const CString& path);

    void OnCloseDocument() override;

    /// The idle pass: the automatic save's check, then the flags of the shown subtree.
    void OnIdle() override;
    void SetAutoSave(bool enabled, unsigned int intervalSeconds);
    /// Whether the save command is enabled now.
    bool IsSaveEnabled() const;

    CPackageObj* GetPackageRoot() const { return m_pPackageRoot.Get(); }
    CContainerObj* GetComponentsRoot() const { return m_pComponentsRoot.Get(); }
    CNodeObj* GetShownRoot() const { return m_pShownRoot; }
    CNodeObj* GetShownComponent() const { return m_pShownComponent; }
    int GetMode() const { return m_nMode; }
    /// The interaction mode of the project's views.
    CViewModeState& GetViewModeState() const { return *m_pViewModeState; }
    std::uint32_t GetFileVersion() const { return m_nFileVersion; }
    std::uint32_t GetDocVersion() const { return m_nDocVersion; }
    bool IsInitialized() const { return m_bInitialized != 0; }
    bool IsBackupPending() const { return m_bBackupPending != 0; }
    bool IsObjectEditOpen() const { return m_bObjectEditOpen != 0; }
    void SetObjectEditOpen(bool open) { m_bObjectEditOpen = open ? 1 : 0; }
    bool IsManipulating() const { return m_bManipulating; }
    void SetManipulating(bool active) { m_bManipulating = active; }
    /// Set while the object trees are deleted or replaced.
    void SetReplacingTrees(bool replacing) { m_bReplacingTrees = replacing ? 1 : 0; }
    const CString& GetFolder() const { return m_strFolder; }
    /// Whether the project still has the title a new project gets: it has no place of its own.
    bool IsUntitled() const;
    std::uint32_t GetLastSaveTick() const { return m_nLastSaveTick; }
    std::uint32_t GetShownFlagsAny() const { return m_nShownFlagsAny; }
    std::uint32_t GetShownFlagsAll() const { return m_nShownFlagsAll; }

    CGlobalSettings* GetGlobalSettingsObject() const { return m_pGlobalSettings.get(); }
    CProjectSettings* GetProjectSettings() const { return m_pProjectSettings.get(); }
    CSolverSettings* GetSolverSettings() const { return m_pSolverSettings.get(); }
    CDocProperties* GetDocProperties() const { return m_pProperties.get(); }
    /// The project's descriptive texts, made when missing.
    CDocProperties& GetOrMakeDocProperties();
    CRefPoints* GetRefPoints() const { return m_pRefPoints.get(); }
    CDocHistory* GetHistory() const { return m_pHistory.get(); }
    /// The undo history.
    CDocUndo& GetUndo() const { return *m_pUndo; }
    /// Opens an undoable edit (CDocUndo::BeginEdit); closes it (CDocUndo::EndEdit).
    void BeginUndoableEdit(int bothTrees = 0) { m_pUndo->BeginEdit(bothTrees); }
    void EndUndoableEdit(int commit = 1) { m_pUndo->EndEdit(commit); }
    /// Copy, Cut, Paste and Delete of the current object.
    CDocClipboard& GetClipboard() const { return *m_pClipboard; }
    CObject* GetRoomSettings() const { return m_pRoomSettings.get(); }
    CObject* GetModelErrors() const { return m_pModelErrors.get(); }
    CObject* GetMonitorData() const { return m_pMonitorData.get(); }
    CObject* GetPcbComps() const { return m_pPcbComps.get(); }
    /// The user parameters (a CCmdParametersLib of the studies' layer), made empty on first
    /// request and owned by the document; null when that layer is not in the program.
    CObject* GetParametersLib();
    /// The optimiser study (a COptCenter of the studies' layer), made on first request and
    /// owned by the document; null when that layer is not in the program.
    CObject* GetOptCenter();
    /// The parametric study (a CParametrizationCenter), made on first request like the
    /// optimiser study.
    CObject* GetParametrizationCenter();
    int GetMateCount() const { return static_cast<int>(m_mates.size()); }
    CMateAnchor* GetMate(int index) const;
    /// Appends a mate; the document holds it from then on. Null is not taken.
    void AddMate(CMateAnchor* anchor);
    /// Removes member `member` of mate `mate`, or the whole mate with member -1, in one
    /// undoable edit (hint 0x20); nothing for a mate outside the list.
    void RemoveMate(int mate, int member);
    /// Whether member `member` of mate `mate` faces the anchor face in its plane; false
    /// outside the list or the mate's members.
    bool IsMateAligned(int mate, int member) const;
    /// The windows open on the document: the editing tools, the Model Check window and the
    /// settings sheets.
    CDocWindows& GetWindows() const { return *m_pWindows; }
    /// The node at the path below the shown tree's root becomes current (none: no object
    /// is current).
    void SelectObjectByName(const CString& path);
    /// Grid mode, the zone group at the path (below the shown tree's root) current and the
    /// grid line of the axis at the coordinate selected, when there is one.
    void SelectGridLineAt(int axis, double coordinate, const CString& zonePath);
    /// The root group of the objects library open in the application, or null.
    CNodeObj* GetObjLibRoot() const { return GetObjectsLibraryRoot(); }
    IPreprocModelData* GetPackagePreproc() const { return m_pPackagePreproc.get(); }
    IPreprocModelData* GetComponentsPreproc() const { return m_pComponentsPreproc.get(); }
    /// The model tree's preprocessed data brought up to date; null without a model check.
    IPreprocModelData* GetPreprocModelData();
    /// The same for the tree shown now: the model tree's data when the shown root is the
    /// model root, else the other data rebuilt for the shown root.
    IPreprocModelData* GetCurrentPreprocData();

    /// The units whose selection a project stores; the document's own default table until the
    /// application gives its table (non-owning).
    void SetUnitsTable(CUnitsTable* table);
    CUnitsTable& GetUnitsTable() const;
    /// The private temporary folder of the program (the thumbnail's picture is drawn there).
    void SetTempFolder(const CString& folder) { m_strTempFolder = folder; }

    /// Shows a message (none while the batch queue runs its projects).
    virtual void ShowMessage(const CString& text);
    /// Shows an error with the error icon.
    virtual void ShowError(const CString& text);
    /// Shows a notice with the information icon.
    virtual void ShowInformation(const CString& text);
    /// The window the document's dialogs belong to.
    virtual CWnd* GetDialogParent() const;

    /// Draws the main project view into a picture file; false without a project view.
    virtual bool WriteViewPicture(const CString& path);

    /// Set while the objects library's synchronisation dialog is open on this document:
    /// Delete, Properties and the insertion of an objects array then do nothing.
    bool IsSynchronizing() const { return m_bSynchronizing != 0; }
    void SetSynchronizing(bool on) { m_bSynchronizing = on ? 1 : 0; }
    /// The global settings sheet's window is going: the sun direction is derived again, the
    /// document counts as modified and everyone hears of the new settings.
    void OnGlobalSettingsClosed();
    /// The anchor of the mate being built in the mate mode.
    CMateAnchor* GetMateAnchor() const { return m_pMateAnchor.Get(); }

    /// A drop of `node` on `target` in the objects manager: 0 refused, 1 copied, 2 moved (Ctrl
    /// held moves across trees). With `testOnly` only the answer is given; otherwise the drop
    /// is performed and the undoable edit that the caller opened is closed.
    [[nodiscard]] int MoveOrCopyNode(CNodeObj* node, CNodeObj* target, bool testOnly,
                                     bool ctrlHeld);
    /// Whether the node may be dragged: it has a parent and lacks NODE_NO_DRAG.
    bool CanDragNode(const CNodeObj* node) const;
    /// The history shows its refusals through the document's messages.
    friend class CDocHistory;

    double GetLargestModelDimension() const override;
    bool GetActiveFanCount(int& count) const override;
    bool GetInteriorBox(TBox3D& box) const override;
    double GetModelScale() const override;
    CString CompleteProjectPath(const CString& name) const override;
    CString GetProjectPathTail(const CString& path) const override;
    bool GetTransformInShownRoot(const CNodeObj* node, CTransform& transform) const override;
    CNodeObj* GetCurrentObject() const override { return m_pCurrentObject; }
    /// Makes the node current without refresh or change of mode, notifying.
    void SetCurrentObject(CNodeObj* node) override;
    void SetCurrentObjectPlacement(const CTransform& placement) override;

    CGroupObj* GetModelRoot() const override;
    int GetNodeTree(const CNodeObj* node) const override;
    bool IsSettingUp() const override { return m_bCreatingNew != 0; }
    bool IsRoomModel() const override;
    void CreateRoomFloorAndCeiling() override {}
    double GetLengthTolerance() const override;
    bool GetMinObjectSize(double& size) const override;
    bool IsTransient() const override;
    const IGlobalSettings* GetGlobalSettings() const override;
    CString GetSubmodelNameText() const override { return CString(); }
    bool MakeUniqueSubmodelFileName(const CString& name, CString& unique) const override;
    void SetNodeDisabled(CNodeObj* node, bool disable) override;
    CNodeObj* GetSelectableAncestor(CNodeObj* node) const override;

    /// Makes the node (or null) current. With `refresh` the pre-edit refresh runs first and an
    /// open edit refuses the change (unless the optimiser dialog holds it); with `switchTree`
    /// a node of the other tree switches the mode; with `notify` the hint is sent. 1 when the
    /// node is (now) current, 0 when refused.
    int SetCurrentObject(CNodeObj* node, bool refresh, bool switchTree, bool notify);
    /// The selectable ancestor of the node becomes current, always notifying.
    int SelectNode(CNodeObj* node, bool refresh, bool switchTree);
    /// The objects library is about to close: when the shown root lies in it, the selection
    /// is cleared, the model root becomes current, a mode other than package mode (grid mode
    /// too, whose grids go) gives way to package mode, the selection anchor is re-established
    /// and the views are told (shown root and mode, or mode alone). The last shown top-level
    /// object is forgotten either way.
    void LeaveObjectsLibrary();
    /// The objects manager expanded (open) or collapsed a group's item.
    void SetGroupOpen(CNodeObj* group, bool open);
    /// Climbing from the node: the first package object, or the last node below the
    /// project-objects root, whichever comes first; null outside that tree.
    CNodeObj* GetTopLevelObject(CNodeObj* node) const;
    /// The tree of the current object: 1 model, 2 project objects, 3 objects library, 0 none.
    int GetCurrentTree() const { return m_nCurrentTree; }
    /// Switches to mode 0 (package), 1 (components) or 2 (grid); false when refused (grid
    /// mode with conflicts in the model).
    bool SetDocumentMode(int mode);
    /// The multiple selection, its anchor and the edit group of multi-object dialogs.
    CDocSelection& GetSelection() const { return *m_pSelection; }
    /// Brings the shown tree's preprocessed data up to date before an edit; always 1.
    int RefreshBeforeEdit();
    /// Whether the model check finds conflicts in the model; unless silent, says so.
    bool HasModelConflicts(bool silent);
    /// The modeless property dialog of the current object ended, accepted or not.
    void EndCurrentObjectEdit(BOOL commit) override;
    /// Detaches the node from its parent (with `release` dropping one reference) and clears
    /// the references into it: bit 0x8000 when the current object went, 0x10000 when the
    /// shown root went.
    std::uint64_t RemoveNode(CNodeObj* node, bool release);
    /// The open modeless property dialog of the current object; null when none.
    CDialog* GetEditDialog() const { return m_pEditDialog; }
    /// Marks the object whose property dialog is about to open as made for that edit, so that
    /// cancelling the dialog takes it back.
    void SetEditOfNewObject(bool isNew) { m_bEditOfNewObject = isNew ? 1 : 0; }
    bool IsEditOfNewObject() const { return m_bEditOfNewObject != 0; }
    bool IsLibraryDialogOpen() const { return m_bLibraryDialogOpen != 0; }
    void SetLibraryDialogOpen(bool open) { m_bLibraryDialogOpen = open ? 1 : 0; }
    bool IsShowGridCells() const { return m_bShowGridCells != 0; }
    /// Shows or hides the solver grid cells; switching them on fills their drawing.
    void SetShowGridCells(bool show);
    CNodeObj* GetLastShownTopLevel() const { return m_pShownComponent; }

    /// Gives the model root the new size; with a mask (three entries, x, y, z) the contents
    /// follow the size change along the axes whose entry is not 0, and the solver grids with
    /// them. With `test` nothing changes. 0 (nothing changed) when a size is not positive,
    /// else 1.
    int ResizeEnclosure(const TPoint3D& size, const int* axisMask, bool test);
    /// Gives the model a sub-model boundary (its box becomes the model's box; plates on its
    /// faces become wall patches of the enclosure) or, with null, drops it.
    void SetEnclosureBox(CSmBoundaryData* data);
    /// Makes the package the model root, the old one deleted.
    void ReplaceModel(CPackageObj* package);

    // Each of these returns 1 on success; a refusal shows its message and changes nothing.
    int RenameCurrentObject(const CString& text);
    int SetCurrentObjectSize(const TPoint3D& size);
    int SetCurrentObjectThickness(double value);
    /// The point is in the shown root's frame.
    int SetCurrentObjectOrigin(const TPoint3D& point);
    /// The box is in the shown root's frame (the size-and-move dialog).
    int SetCurrentObjectBox(const TBox3D& box);
    /// Turns the current object about the shown root's axis (0..2) by quarter turns.
    int RotateCurrentObject(int axis, int quarterTurns);
    /// Moves the current object, which lies on an enclosure side, to the side at the end (0
    /// min, 1 max) of the axis.
    int MoveToEnclosureSide(int axis, int side);
    int GetPlacementAbilities(TPlacementAbilities& abilities, bool fixedAxes) const;
    /// The current object's twelve edit flags (as GetPlacementAbilities) and world box; with
    /// `identityOrder` the flags stand at the world axes, else at the object's axis map. All
    /// zero (and 0 returned) without a current object.
    int GetCurrentObjectEditFlags(int flags[12], TBox3D& box, bool identityOrder) const;
    /// The node's transform in the world of the views: relative to the shown root, which is the
    /// model root in package mode. False for a node outside the shown tree.
    bool GetNodeWorldTransform(const CNodeObj* node, CTransform& transform) const;
    /// Gives the current object a new world transform (converted into its parent's frame) in
    /// one undoable edit, hint 0x22000. 0 without a current object or for the shown root.
    int SetCurrentObjectTransform(const CTransform& world);
    /// The orientation of a turn about axis a by b quarter turns (the rotation table).
    static TAxesOrientation GetQuarterTurn(int axis, int quarterTurns);
    /// The hint that announces the node moved or resized by an edit or a drag: kHintMoved,
    /// or for a chip the package's form of it.
    static std::uint64_t GetMovedHint(const CNodeObj* node);
    /// After a drag: the history records the current object's position, size and name.
    void RecordCurrentObjectInHistory();

    /// A drag starts: kind 0 position, 1 (or 3 in package mode) size, 2 grid line (grid mode),
    /// with the direction of the handle and the view's length scale. Null when the mode and
    /// kind do not go together or the drag may not start.
    CDocManipulator* BeginManipulation(int kind, const TPoint3D& direction, double scale);
    /// The drag ends, committed or not; the manipulator is deleted.
    void EndManipulation(CDocManipulator* manipulator, bool commit);
    CDocManipulator* GetManipulator() const { return m_pManipulator.get(); }
    /// Grid mode with the node at the path current and the grid line of the axis at the
    /// coordinate selected (the model check's pages).
    void ShowGridLine(int axis, double coordinate, const CString& objectPath);

    /// Opens the edit of a change to the node: the objects library's undo step when the node
    /// lies in the open library, else an undoable edit.
    void BeginNodeEdit(const CNodeObj* node);
    void EndNodeEdit(const CNodeObj* node, bool commit);
    /// Marks the open objects library or the document modified, by the node's tree.
    void SetNodeTreeModified(const CNodeObj* node);
    /// The open objects library when the tree (as GetNodeTree numbers it) is the library's,
    /// else null. The edit brackets below take it: with a library they act on its undo steps,
    /// without one on the document's undoable edits.
    static CObjLib* GetLibraryOfTree(int tree);
    void BeginTreeEdit(CObjLib* library, int bothTrees = 0);
    void EndTreeEdit(CObjLib* library, bool commit);
    void SetTreeModified(CObjLib* library);
    /// The room's tile size (0 without room settings) and first enabling flag.
    double GetRoomTileSize() const;
    bool HasRaisedFloor() const;
    /// Shifts the solver grids by the vector (nothing without the grid layer).
    void ShiftGrids(const TPoint3D& vector);
    /// The grid layer's parts the drags and resizes use; null without that layer.
    virtual IGridLineEditor* GetGridLineEditor() const;
    virtual IGridShift* GetGridShift() const;
    /// Moves the nodes (non-deletable ones left out and unselected) into a new group named
    /// `name` (or "Obj-1"), placed at the corner of their common box, appended to their common
    /// parent with a unique name and made current. Interactive: refusals are shown, and the
    /// edit is committed with hint 0x400; otherwise the caller's enclosing edit commits.
    /// With `open` the group is not collapsed. The group, or null when nothing was assembled.
    CGroupObj* AssembleNodes(const std::vector<CNodeObj*>& nodes, bool interactive,
                             const char* name, bool open);
    /// Whether the current object may move one place towards the end of its siblings
    /// (`increase`) or towards the front, never among a parent's generated children.
    bool CanChangePriority(bool increase) const;
    /// The objects an align (mode codes 0 to 5) or equispace (6, 7) command hands the active
    /// view besides the anchor; false, with res 1441 shown, when too few of them can move.
    bool CollectAlignNodes(int modeCode, std::vector<CNodeObj*>& nodes);
    /// The update rule of an align or equispace command.
    bool IsAlignEnabled(UINT id) const;

    /// Hides or shows the node's subtree in an undoable edit of its own.
    void SetNodeHidden(CNodeObj* node, bool hide);
    /// Set the appearance field of the node's subtree.
    void SetCustomAppearance(CNodeObj* node);
    void SetTypeColorAppearance(CNodeObj* node);
    void SetWireframeAppearance(CNodeObj* node);
    /// The edit group of a multi-object property dialog (CDocSelection).
    void ApplyToSelectedObjects() override { m_pSelection->ApplyToSelectedObjects(); }
    void RevertSelectedObjects() override { m_pSelection->RevertSelectedObjects(); }
    /// The objects a parametric object's own dialog changes together, the first one being the
    /// object it shows; cleared (with their saved states) after that dialog.
    void SetMultiEditSet(const std::vector<CNodeObj*>& nodes)
    {
        m_pSelection->SetSelectedEditGroup(nodes);
    }
    void ClearMultiEditSet() { m_pSelection->FreeSelectedStates(); }
    /// Moves the group's origin to the corner of its contents' box, nothing moving in the
    /// world; false when the group has nothing to measure.
    bool ResetGroupOrigin(CGroupObj* group);

    /// The document's own command table, then its grid commands.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    /// What the command's update rule says now (enabled, check state), whether its handler
    /// exists yet or not. False for an id outside the table.
    bool EvaluateCommandRule(UINT id, bool& enabled, int& check);
    /// The command target of the grid commands; null while the program has none.
    CCmdTarget* GetGridUi() const { return m_pGridUi.get(); }
    /// The grid layer's part (grid lines and solver elements); null without that layer.
    CObject* GetGridsPart() const { return m_pGrids.get(); }
    /// The drawing of the solver elements; null without the views' layer.
    CObject* GetSolverElementDrawing() const { return m_pSolverElemDrawing.get(); }
    /// Fills the solver-element drawing again from the current elements while the solver grid
    /// cells are shown; does nothing otherwise.
    void RefreshSolverElementDrawing();

    /// Appends the node to the project-objects tree in one undoable edit; with `makeCurrent`
    /// the pre-edit refresh runs first and, in one update batch, the node becomes current and
    /// hint 0x400 is sent. The tree takes its own reference.
    void InsertNode(CNodeObj* node, bool makeCurrent);

    /// The model's nodes that can serve as temperature probes (monitor probes, monitored solid
    /// blocks, resistor models of a non-zero type) and, with `withGauges`, the gauges, in the
    /// model's order; the count.
    int CollectMonitoredObjects(std::vector<CNodeObj*>& list, bool withGauges);
    /// The index among the probe nodes (without gauges) of the node at `path`; -1 for an empty
    /// path, a path naming no node and a node that is no probe.
    int GetProbeIndex(const CString& path) override;
    /// Depth first from the model root, the node before its children: the first node with
    /// that identifier, or null.
    CNodeObj* FindNodeById(const GUID& id) const;
    /// The model's enclosure carries sub-model boundary data.
    bool IsSubmodel() const;
    bool HasMonitorData() const { return m_pMonitorData != nullptr; }
    /// Exchanges the monitor data of the two documents (a run copy stored with the history
    /// of its run borrows it so).
    void SwapMonitorData(CSorvikDoc& other) { m_pMonitorData.swap(other.m_pMonitorData); }
    /// What the document keeps of its solver runs: the run-check code, the run's start time
    /// and project copy, the running images on the toolbar.
    CDocRunState& GetRunState() const { return *m_pRunState; }
    /// Sets the modified flag of the open objects library, when one with content is open.
    void SetLibraryModified(bool modified);

    /// Runs the model check and answers whether the model has conflicts (1) or not (0);
    /// without the model check the session log says they were not checked and the answer is
    /// 0. Not silent, conflicts are announced and the Model Check window opens.
    int CheckConflicts(int silent);
    /// Switches radiation off on the components too small to radiate; true when any changed.
    bool UpdateEmissivities();
    /// The plot file Start viewer hands to the viewer: the one the solver settings name beside
    /// the project, or for an untitled project the one its last run wrote into the program's
    /// run folder (empty when it has not run).
    CString GetViewerPlotPath() const;

protected:
    /// The millisecond tick count (wraps after 49.7 days).
    virtual std::uint32_t GetTickCount() const;
    /// Posts the save command to the main window; false when there is no enabled one.
    virtual bool PostSaveCommand();
    void SetLastSaveTick(std::uint32_t tick) { m_nLastSaveTick = tick; }

    /// The command table names the handlers.
    friend struct TDocCommandRows;
    void OnDocumentMode(UINT id);
    /// The interaction-mode commands (select, zoom, pan/rotate, the paint modes, mate).
    void OnInteractionMode(UINT id);
    /// Paint one face (32929) or the whole object (32930).
    void OnPaintTarget(UINT id);
    void OnEditProperties(UINT id);
    void OnSelectCurrent(UINT id);
    void OnUnselectAll(UINT id);
    void OnResetViews(UINT id);
    void OnEnclosureProperties(UINT id);
    /// The room dialog, one undoable edit; on OK the document is modified and the views hear
    /// of it.
    void OnRoom(UINT id);
    /// The user parameters library (its dialog, through the studies' dialogs).
    void OnOptimizationParameters(UINT id);
    /// Open and Save Configuration File (CDocConfigFile).
    void OnConfigFile(UINT id);
    void OnFileSave(UINT id);
    void OnFileSaveAs(UINT id);
    /// A toolbar drop-down button: posts the command last chosen from its menu.
    void OnMenuGroupButton(UINT id);
    /// Undo and Redo by their ids.
    void OnUndoCommand(UINT id);
    /// Copy, Cut, Paste and Delete by their ids.
    void OnClipboardCommand(UINT id);
    void OnAssemble(UINT id);
    void OnDisassemble(UINT id);
    void OnConvertToComplex(UINT id);
    void OnPriority(UINT id);
    void OnAlign(UINT id);
    void OnDisable(UINT id);
    void OnLockPosition(UINT id);
    void OnHide(UINT id);
    void OnUnhideAll(UINT id);
    void OnEnableAll(UINT id);
    void OnResetOrigin(UINT id);
    void OnSelectedDisable(UINT id);
    void OnSelectedDelete(UINT id);
    /// The file dialog of Save As; false on Cancel.
    virtual bool ChooseSavePath(CString& path);

    /// A component of the command's property kind and shape, placed by the history.
    void OnInsertComponent(UINT id);
    /// The parametric inserts: a new object of the command's kind, given its defaults.
    void OnInsertParametric(UINT id);
    /// An empty open assembly in the project objects.
    void OnInsertNewObject(UINT id);
    /// Racks with their server lists from tab-separated text on the clipboard, as one new group
    /// in the project objects; invalid text is refused with a message and inserts nothing.
    void OnImportRacks(UINT id);
    /// A grid zone (33009: for heat-transfer coefficients) in the model's interior.
    void OnInsertGridZone(UINT id);
    /// A monitor probe at the centre of the current object, right after it in its parent.
    void OnInsertMonitorProbe(UINT id);
    /// Wraps the current object in place into a new objects array and opens its dialog.
    void OnInsertObjectsArray(UINT id);

private:
    // The parts that work on the document's trees and messages.
    friend class CDocClipboard;
    friend class CDocUndo;

    void ClearContents();
    /// Walks the components tree, then the package tree.
    void RunOverTrees(INodeProcessor& processor, bool visitGroups);
    void SerializeHeader(CArchive& ar);
    void StoreBody(CArchive& ar);
    void LoadBody(CArchive& ar);
    void WriteThumbnail(CArchive& ar);
    /// The node or null when it belongs to neither tree (a damaged file's stray node).
    CNodeObj* KeepTreeNode(CNodeObj* node) const;
    void RecomputeShownRoot();
    IRoomSettingsPart* GetRoomPart() const;
    /// Lets the model check's findings follow this document's model changes.
    void BindModelErrors();
    IMonitorDataPart* GetMonitorPart() const;
    /// Puts a study engine in its slot: the engine that leaves stops hearing of changes, the
    /// one that comes (a listener) hears of them from now on.
    void SetStudyPart(std::unique_ptr<CObject>& slot, std::unique_ptr<CObject> part);
    /// The snapshot of an undoable edit (CSorvikDocUndo.cpp).
    void WriteUndoSnapshot(CArchive& ar, int bothTrees);
    /// Loads a record of the history back; one that cannot be read changes nothing.
    void LoadUndoSnapshot(CArchive& ar);
    /// Recomputes the shown root from the mode and the current object; true when it changed.
    bool UpdateShownRoot();
    /// Stores the mode and does what entering or leaving it needs, without the conflict
    /// test and without notification.
    void SetDocumentModeQuiet(int mode);
    CNodeObj* GetObjectsLibraryRoot() const;

    CString m_strFolder;
    CString m_strTempFolder;
    CUpdateListenerList<IUpdateListener> m_listeners;
    int m_nHintTop = 0;
    std::array<std::uint32_t, kMaxHintLevels> m_hintStack = {};
    int m_nMode = 0;
    std::unique_ptr<CViewModeState> m_pViewModeState;
    int m_bInitialized = 0;
    int m_bObjectEditOpen = 0;
    std::unique_ptr<CObject> m_pPcbComps;
    ObjRefHolder<CContainerObj> m_pComponentsRoot;
    std::unique_ptr<CObject> m_pParameters;
    std::unique_ptr<CObject> m_pOptCenter;
    std::unique_ptr<CObject> m_pParamCenter;
    ObjRefHolder<CPackageObj> m_pPackageRoot;
    std::unique_ptr<IPreprocModelData> m_pPackagePreproc;
    CNodeObj* m_pShownRoot = nullptr;
    std::unique_ptr<IPreprocModelData> m_pComponentsPreproc;
    std::uint32_t m_nShownFlagsAny = 0;
    std::uint32_t m_nShownFlagsAll = 0;
    CNodeObj* m_pCurrentObject = nullptr;
    int m_nCurrentTree = 0;
    CNodeObj* m_pShownComponent = nullptr;
    std::unique_ptr<CGlobalSettings> m_pGlobalSettings;
    std::unique_ptr<CProjectSettings> m_pProjectSettings;
    std::unique_ptr<CSolverSettings> m_pSolverSettings;
    std::unique_ptr<CObject> m_pModelErrors;
    std::unique_ptr<CDocProperties> m_pProperties;
    std::unique_ptr<CObject> m_pRoomSettings;
    std::unique_ptr<CDocHistory> m_pHistory;
    std::unique_ptr<CObject> m_pMonitorData;
    std::unique_ptr<CRefPoints> m_pRefPoints;
    bool m_bManipulating = false;
    std::uint32_t m_nFileVersion;
    std::uint32_t m_nDocVersion;
    int m_bBackupPending = 0;
    std::uint32_t m_nLastSaveTick = 0;
    int m_bReplacingTrees = 0;
    int m_bCreatingNew = 0;
    std::vector<ObjRefHolder<CMateAnchor>> m_mates;
    ObjRefHolder<CMateAnchor> m_pMateAnchor;
    int m_bSynchronizing = 0;
    bool m_bAutoSave = true;
    unsigned int m_nAutoSaveSeconds = kDefaultAutoSaveSeconds;
    CUnitsTable* m_pUnits = nullptr;
    std::unique_ptr<CUnitsTable> m_pOwnUnits;
    std::unique_ptr<CDocUndo> m_pUndo;
    std::unique_ptr<CDocClipboard> m_pClipboard;
    std::unique_ptr<CDocSelection> m_pSelection;
    std::unique_ptr<CDocWindows> m_pWindows;
    int m_bLibraryDialogOpen = 0;
    CDialog* m_pEditDialog = nullptr;
    int m_bEditOfNewObject = 0;
    int m_bShowGridCells = 0;
    /// The solver grids and elements, and the target of the grid commands: parts of the grid
    /// layer, made by class name; null while the program has no such layer.
    std::unique_ptr<CObject> m_pGrids;
    std::unique_ptr<CCmdTarget> m_pGridUi;
    /// A CSolvElem3DDrawContainer, made by class name.
    std::unique_ptr<CObject> m_pSolverElemDrawing;

    /// The drag in progress; at most one per document.
    std::unique_ptr<CDocManipulator> m_pManipulator;
    std::unique_ptr<CDocRunState> m_pRunState;
    /// Shows a message of the string table (the numeric edits' refusals).
    void ShowResMessage(unsigned int id, const char* fallback);
};
