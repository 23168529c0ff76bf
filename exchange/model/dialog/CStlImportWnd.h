// CStlImportWnd: the modeless window in which the user gathers triangulated bodies read from
// STL files (mode 1) or converted from one STEP file (mode 2), sets their import type, look and
// resolution, and imports them into the project as one assembly group. The main frame owns
// one object for its whole life and makes the window on demand; the bodies stay with the
// object when the window closes and come back into the tree when it is shown again.
//
// A STEP file is converted on a worker thread: each converted part is read there into a body
// of its own and handed to the window's thread, which appends it to the list and the tree
// while the "Please Wait..." dialog runs; nothing the preview or the tree sees is changed by
// the worker.
#pragma once

#include "exchange/model/CStlImportData.h"
#include "exchange/model/dialog/CStlImportLegend.h"
#include "exchange/model/dialog/CStlInfoPage.h"
#include "exchange/model/dialog/CToolBarSTL.h"

#include "ui/CMultiTree.h"

#include "foundation/IUpdateListener.h"
#include "foundation/ObjRefHolder.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CImageList.h"

#include <memory>
#include <thread>
#include <vector>

class C3DViewStl;
class CGroupObj;
class CSorvikDoc;
class CTarrowConverter;
class CUnitsTable;

/// What the preview beside the tree is asked to do by the window.
class IStlImportPreview
{
public:
    virtual void RepaintPreview() = 0;
    /// The rotation centre and model size after the bodies changed; the camera is reset.
    virtual void SetExtents(const double centre[3], double size) = 0;
    virtual int GetPreviewMode() const = 0;
    virtual void SetPreviewMode(int mode) = 0;
    virtual int GetDisplayMode() const = 0;
    virtual void SetDisplayMode(int mode) = 0;
    virtual void ReloadColors() = 0;

protected:
    IStlImportPreview() = default;
    IStlImportPreview(const IStlImportPreview&) = default;
    IStlImportPreview& operator=(const IStlImportPreview&) = default;
    ~IStlImportPreview() = default;
};

class CStlImportWnd : public CDialog, public IUpdateListener
{
    DECLARE_DYNAMIC(CStlImportWnd)

public:
    static constexpr UINT kTemplate = 377;
    static constexpr int IDC_TREE = 11072;
    static constexpr int IDC_PREVIEW = 11073;
    static constexpr int IDC_INFO = 11074;
    static constexpr int IDC_EMPTY = 11077;
    static constexpr int IDC_STATUS = 11078;
    /// The placeholder the toolbar is made over.
    static constexpr int IDC_TOOLBAR = 59392;
    static constexpr int kModeStl = 1;
    static constexpr int kModeStep = 2;
    static constexpr int kHelpTopicStl = 131686;
    static constexpr int kHelpTopicStep = 131691;
    /// The smallest size the window may be dragged to, pixels.
    static constexpr CSize kMinTrackSize{500, 400};
    /// The temporary file each converted part is written to, in the private temporary folder.
    static constexpr const char* kTempStlName = "STLTEMP.STL";

    CStlImportWnd();
    ~CStlImportWnd() override;

    /// Makes the window over the desktop (the first showing), on the document.
    BOOL CreateImportWnd(CSorvikDoc* document, CWnd* owner);
    /// A later showing: the document is stored and the window shown normally.
    void ShowFor(CSorvikDoc* document);
    /// The process-wide mode (1 STL, 2 STEP) and the window's title for it.
    void SetImportMode(int mode);
    static int GetImportMode();
    /// The help topic the main frame shows for the current mode.
    static int GetHelpTopic();

    /// The converter library's entries; STEP files are converted only while it can.
    void SetConverter(const CTarrowConverter* converter) { m_converter = converter; }
    /// The folder of the temporary STL file (the application's private temporary folder).
    void SetTempFolder(const CString& folder);
    /// Where the window keeps its last path and its placement between showings; the owner
    /// stores them in the application settings and the layout. Either may be null.
    void SetSettingsStores(CString* lastPath, CRect* placement);
    /// The preview beside the tree while the window exists; null otherwise.
    C3DViewStl* GetPreview() const { return m_pPreview.get(); }

    // ---- Commands --------------------------------------------------------------------------
    /// By mode: STL files (several) or one STEP file, chosen in a file dialog.
    void OnOpen();
    /// Reads the files in order; one that does not read is skipped and named in the status
    /// line. With `recognise` the shape recognition of every body follows.
    void OpenStlFiles(const std::vector<CString>& paths, bool recognise);
    /// Converts one STEP file into bodies; false when nothing could run (no converter).
    bool ConvertStepFile(const CString& path);
    /// Dropped paths are read as STL files, whatever the mode; folders are ignored.
    void OnDropFiles(const std::vector<CString>& paths);
    /// The bodies chosen in the tree (all of them with the assembly) into the model; with
    /// none chosen the user is told what to choose. Closing the window asks about bodies
    /// never imported.
    void ImportSelected();
    void OnNewAssembly();
    void OnUnhideAll();
    void OnUnitChange();
    void OnHelp();
    void OnAbout();
    void OnPreviewMode(UINT id);
    void OnPreviewDisplay(UINT id);
    /// The arrow of a toolbar button: Import's menu (the approximation's optimisation, with
    /// the last choice checked) or, converting STEP files, Help's (About...), at the cursor.
    void OnToolBarDropDown(UINT command);

    // ---- Calls the preview makes -----------------------------------------------------------
    void ClickSelectBody(CStlObject* body, bool toggle);
    void SelectBodies(const std::vector<CStlObject*>& bodies);
    void SetBodyShown(CStlObject* body, int shown, bool redraw);
    void DeleteSelectedBodies();
    void UpdateToolbarChecks();
    bool IsBodySelected(const CStlObject* body) const;

    // ---- The window's own steps ------------------------------------------------------------
    void UpdateExtents();
    /// The panel's values into every selected body; false when the panel refuses them.
    bool CommitPanel();
    void ShowPanelForSelection();
    void MarkImportedHidden();
    /// The panel's colour changed: committed at once, the preview repainted.
    void OnPanelColorChanged();
    /// A tree click at a point of the tree's client area: on an eye, the body's shown flag
    /// flips (on the root every body's flag becomes the opposite of the assembly's).
    void OnTreeClickAt(CPoint point);
    /// A key pressed in the tree: Delete removes the selected bodies, F2 edits the label of
    /// the one selected item. True when taken.
    bool OnTreeKey(UINT key);

    // ---- STEP conversion -------------------------------------------------------------------
    /// The legend's confirmed Cancel: the converter stops before its next part.
    void RequestStepCancel();
    bool IsStepConversionCancelled() const;
    /// Appends the parts the worker has handed over to the list and the tree; the worker
    /// waits for this before it goes on. True while a conversion runs.
    bool ServeStepParts();
    /// Parts handed over and not yet taken by the window.
    int GetPendingStepParts() const;

    // ---- State -----------------------------------------------------------------------------
    const std::vector<std::unique_ptr<CStlObject>>& GetBodies() const { return m_bodies; }
    std::vector<CStlObject*> GetSelectedBodies() const;
    CSorvikDoc* GetDocument() const { return m_document; }
    CMultiTree& GetTree() { return m_tree; }
    CToolBarSTL& GetToolBar() { return m_toolBar; }
    CStlInfoPage& GetInfoPage() { return m_infoPage; }
    CStlDummyInfoPage& GetEmptyPanel() { return m_emptyPanel; }
    CStlImportLegend& GetStlLegend() { return m_stlLegend; }
    CStepImportLegend& GetStepLegend() { return m_stepLegend; }
    bool IsInfoPanelShown() const { return m_panelShown; }
    CString GetStatusText() const;
    CGroupObj* GetAssemblyGroup() const { return m_group.Get(); }
    int GetUnitIndex() const { return m_unitIndex; }
    const CUnitsTable& GetImportUnits() const;
    HTREEITEM FindItem(const CStlObject* body) const;
    CStlObject* BodyOf(HTREEITEM item) const;
    HTREEITEM GetRootItem() const { return m_root; }

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);

    struct TStepRun;

protected:
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnUnitsCombo();
    void OnToolBarNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnNewAssemblyCommand();
    void OnOpenCommand();
    void OnImportCommand();
    void OnUnhideAllCommand();
    void OnHelpCommand();
    void OnPreviewModeCommand(UINT id);
    void OnPreviewDisplayCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void FillTreeItem(HTREEITEM item, const CStlObject& body);
    HTREEITEM InsertBodyItem(CStlObject& body);
    void InsertAllItems();
    void MakeImageLists();
    void FillUnitsCombo();
    void RefreshSelection();
    void ClearTreeSelection();
    void RefillPanel();
    void RecogniseShapes();
    /// Selects the bodies from index `firstNew` on, the ones just opened; false when there
    /// are none or no tree.
    bool SelectNewBodies(std::size_t firstNew);
    void RemoveBody(HTREEITEM item);
    bool IsGroupInModel() const;
    std::uint32_t NewBodyColor() const;
    void RepaintPreview();
    /// Counts one use of the window's command in the application's statistics.
    static void CountUse(UINT id);
    CString BaseName(const CString& path) const;
    void SetStatusText(const CString& text);
    void StopWorker();

    CSorvikDoc* m_document = nullptr;
    const CTarrowConverter* m_converter = nullptr;
    IStlImportPreview* m_preview = nullptr;
    std::unique_ptr<C3DViewStl> m_pPreview;
    ObjRefHolder<CGroupObj> m_group;
    CToolBarSTL m_toolBar;
    CComboBox m_unitsCombo;
    int m_unitIndex = 0;
    CMultiTree m_tree;
    HTREEITEM m_root = nullptr;
    CImageList m_images;
    CImageList m_stateImages;
    CStlInfoPage m_infoPage;
    CStlDummyInfoPage m_emptyPanel;
    CStlImportLegend m_stlLegend;
    CStepImportLegend m_stepLegend;
    CStlImportData m_importData;
    std::vector<std::unique_ptr<CStlObject>> m_bodies;
    std::vector<HTREEITEM> m_selection;
    std::vector<CStlObject*> m_importList;
    CString m_currentPath;
    CString* m_lastPathStore = nullptr;
    CRect* m_placementStore = nullptr;
    CString m_tempStlPath;
    CString m_failedFiles;
    /// The mode in which the bodies of the list were opened.
    int m_bodiesMode = kModeStl;
    bool m_ignoreSelection = false;
    bool m_panelShown = false;
    std::shared_ptr<TStepRun> m_run;
    std::thread m_worker;
};
