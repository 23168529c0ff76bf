// The STL and STEP import window.
#include "exchange/model/dialog/CStlImportWnd.h"

#include "exchange/model/CTarrowConverter.h"
#include "exchange/model/ImportToModel.h"
#include "exchange/model/StlExport.h"
#include "exchange/model/StlReader.h"
#include "exchange/model/dialog/C3DViewStl.h"

#include "document/CSorvikDoc.h"
#include "document/IDocumentHost.h"

#include "common/looks/IColorLookupTable.h"

#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CMenu.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/CWinApp.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>

namespace
{
/// The least size the user can make the window.
constexpr int kMinWidth = 500;
constexpr int kMinHeight = 400;
constexpr unsigned int kAssemblyNameId = 742;
constexpr const char* kAssemblyName = "Assembly Object";
constexpr unsigned int kUnitsLabelId = 1351;
constexpr unsigned int kAboutId = 1508;
constexpr unsigned int kStlTitleId = 969;
constexpr unsigned int kStlFilterId = 972;
constexpr unsigned int kStepTitleId = 1506;
constexpr unsigned int kStepFailedId = 1509;
constexpr unsigned int kNotReadId = 1510;
constexpr unsigned int kMinFormatId = 578;
constexpr unsigned int kMaxFormatId = 577;
constexpr unsigned int kSizeFormatId = 1358;
constexpr const char* kTitleStl = "Import STL Files";
constexpr const char* kTitleStep = "Import STEP Files";
constexpr const char* kNoSelection = "No Selection";
constexpr const char* kRootSelected = "%s Selected";
constexpr const char* kPartFormat = "%s-%d";
constexpr const char* kChooseBodies =
    "Select the bodies to import in the tree, or the assembly to import all of them.";
constexpr const char* kNothingOpened = "Open a file first: there are no bodies to import.";
constexpr const char* kImportBeforeClosing =
    "%d of the bodies have not been imported into the model.\n"
    "Import them before the window closes?";
/// Images of the normal list: root and body, then both selected; of the state list: none,
/// eye closed, eye open.
constexpr int kImageRoot = 0;
constexpr int kImageBody = 1;
// Added to the normal image for the selected one: root 0 becomes 2 and body 1 becomes 3.
// MakeImageLists must add its four pictures in this order.
constexpr int kImageSelectedOffset = 2;
// One-based places in the state list, because a tree item with state image 0 shows none. Picture 0
// of that list is therefore an empty filler.
constexpr UINT kEyeClosed = 1;
constexpr UINT kEyeOpen = 2;
constexpr int kImageWidth = 30;
constexpr int kImageHeight = 16;
constexpr int kStateWidth = 17;
constexpr int kTreeIndent = 28;
/// Converter results that are failures: none, stopped, not readable.
constexpr int kTarrowResultFailed = 0;
constexpr int kTarrowResultStopped = 2;
constexpr int kTarrowResultUnreadable = 3;
/// How long the window waits for the worker between two looks, once the dialog has ended.
constexpr int kServePeriodMs = 30;
constexpr WPARAM kKeyF1 = 0x70;
/// The remembered choice of the Import button's menu.
constexpr int kImportMenuGroup = 0;
/// WM_SIZE's type of a minimised window.
constexpr UINT kSizeMinimized = 1;

// Shared by every window of this class and kept after a window is destroyed; the static help topic
// is chosen from it as well.
int g_importMode = CStlImportWnd::kModeStl;

/// A picture of w x h pixels (0xAARRGGBB) with a filled rectangle and an optional ring.
std::vector<std::uint32_t> Picture(int w, int h, int x0, int y0, int x1, int y1, std::uint32_t fill,
                                   std::uint32_t edge)
{
    // Every pixel starts as 0, fully transparent. Both corners of the rectangle are inclusive and
    // must lie inside w x h, since the writes below are not checked: 2,2 to 13,13 fills 12 x 12
    // pixels.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0u);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            pixels[static_cast<std::size_t>(y * w + x)] =
                (x == x0 || x == x1 || y == y0 || y == y1) ? edge : fill;
    return pixels;
}

std::vector<std::uint32_t> Eye(bool open)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kStateWidth * kImageHeight), 0u);
    const double cx = 8.0;
    const double cy = 7.5;
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 0; x < kStateWidth; ++x)
        {
            // The open eye is an ellipse with half axes 7 and 4 around (8, 7.5); r is 1 on its
            // edge. Pixel (14, 7) gives 0.735 + 0.016 = 0.75 and belongs to the outline; pixel (8,
            // 7) gives 0.016, but lies 0.5 from the centre and belongs to the pupil, whose squared
            // radius is 4.5.
            const double dx = (x - cx) / 7.0;
            const double dy = (y - cy) / 4.0;
            const double r = dx * dx + dy * dy;
            std::uint32_t& p = pixels[static_cast<std::size_t>(y * kStateWidth + x)];
            if (open)
            {
                if (r <= 1.0 && r >= 0.7)
                    p = 0xFF202020u;
                else if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 4.5)
                    p = 0xFF202020u;
            }
            else if (y == 8 && x >= 1 && x <= 15)
                p = 0xFF909090u;
        }
    return pixels;
}

bool IsDirectory(const CString& path)
{
    // The overload with an error code does not throw: a path that cannot be examined simply counts
    // as no directory, and the reader then decides about it.
    std::error_code error;
    return std::filesystem::is_directory(path.str(), error);
}
} // namespace

/// What the window and the converting worker share. The worker posts each part and waits
/// until the window's thread has taken it; the cancel byte goes the other way.
struct CStlImportWnd::TStepRun
{
    // Guards the parts, both counters, the two flags, the result and the reason while the worker
    // runs. The paths, the name and the colour need no lock, as they are written before the thread
    // starts.
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<CStlObject>> parts;
    // Counts every callback, also one whose file could not be read. The worker goes on when taken
    // has reached its own number, so both counters only grow during a run.
    int posted = 0;
    int taken = 0;
    bool done = false;
    /// The window is going away: the worker no longer waits.
    bool abandoned = false;
    int result = kTarrowResultFailed;
    /// Why the converter did not run to its end (crashed, hung, not started); empty else.
    CString reason;
    // Atomic because the converter polls it through IsStepRunCancelled without taking the mutex.
    std::atomic<int> cancel{0};
    // Worker's own, set before it starts.
    std::string stepPath;
    std::string stlPath;
    CString baseName;
    std::uint32_t color = 0;
    int counter = 0;
};

namespace
{
using TStepRun = CStlImportWnd::TStepRun;

/// The converter's part callback, on the worker thread: the temporary file, which holds the
/// part just converted, becomes a body of its own, handed to the window's thread. Nothing
/// thrown here may reach the library.
void OnStepPartConverted(void* context)
{
    auto* run = static_cast<TStepRun*>(context);
    if (!run)
        return;
    try
    {
        // Read and built before the lock is taken, so the window's thread is not held up by the
        // file. The converter uses one temporary file for all parts, hence each part must be fully
        // in memory before this callback returns.
        CStlImportData data;
        std::unique_ptr<CStlObject> body;
        if (ReadStlFile(data, run->stlPath.c_str()))
        {
            body = std::make_unique<CStlObject>(run->color);
            body->SetFromData(data);
            CString name;
            name.Format(kPartFormat, run->baseName.GetString(), run->counter);
            body->m_name = name;
        }
        // Counted on even when the file was not read, so a lost part leaves a gap in the names:
        // for gear.step the bodies are gear.step-0, gear.step-1 and so on.
        ++run->counter;
        std::unique_lock lock(run->mutex);
        if (body)
            run->parts.push_back(std::move(body));
        // Posted and waited for under the same lock, so the window cannot take the part between
        // the two unnoticed. With mine = 3 the worker sleeps until taken is 3 or more, or until
        // the run is abandoned; this keeps it at most one part ahead of the window.
        const int mine = ++run->posted;
        run->changed.notify_all();
        run->changed.wait(lock, [&] { return run->taken >= mine || run->abandoned; });
    }
    catch (...)
    {
        // A part that could not be handed over is lost; the conversion goes on.
    }
}

int IsStepRunCancelled(void* context)
{
    const auto* run = static_cast<const TStepRun*>(context);
    return run ? run->cancel.load() : 0;
}

/// The worker thread: the converter, part by part, then the result handed back. Results 0, 2
/// and 3 are failures (see the window's exit code).
void ConvertStepWorker(const std::shared_ptr<TStepRun>& run, const CTarrowConverter* converter)
{
    CString reason;
    const int result =
        converter->ConvertStep(run->stepPath.c_str(), run->stlPath.c_str(), &OnStepPartConverted,
                               &IsStepRunCancelled, run.get(), &reason);
    // The result and the reason are stored together with done under one lock. Whoever sees done
    // set therefore finds both complete, and no part can follow, because the callbacks all ran
    // inside ConvertStep.
    const std::lock_guard lock(run->mutex);
    run->result = result;
    run->reason = reason;
    run->done = true;
    run->changed.notify_all();
}
} // namespace

IMPLEMENT_DYNAMIC(CStlImportWnd, CDialog)

BEGIN_MESSAGE_MAP(CStlImportWnd, CDialog)
    ON_COMMAND(ID_TBSTL_NEWASSEMBLY, OnNewAssemblyCommand)
    ON_COMMAND(ID_TBSTL_OPENFILE, OnOpenCommand)
    ON_COMMAND(ID_TBSTL_IMPORT, OnImportCommand)
    ON_COMMAND(ID_TBSTL_UNHIDEALL, OnUnhideAllCommand)
    ON_COMMAND(ID_TBSTL_HELP, OnHelpCommand)
    ON_COMMAND(ID_STEP_ABOUT, OnAbout)
    ON_COMMAND_RANGE(ID_TBSTL_SELECT, ID_TBSTL_PAN, OnPreviewModeCommand)
    ON_COMMAND_RANGE(ID_TBSTL_WIREFRAME, ID_TBSTL_SOLID, OnPreviewDisplayCommand)
    ON_CBN_SELCHANGE(ID_TBSTL_COMBO, OnUnitsCombo)
    ON_NOTIFY(TBN_DROPDOWN, CToolBarSTL::IDC_TOOLBAR, OnToolBarNotify)
    ON_NOTIFY(TVN_SELCHANGED, CStlImportWnd::IDC_TREE, OnTreeSelChanged)
    ON_NOTIFY(TVN_ENDLABELEDIT, CStlImportWnd::IDC_TREE, OnTreeEndLabelEdit)
    ON_NOTIFY(NM_CLICK, CStlImportWnd::IDC_TREE, OnTreeClick)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

CStlImportWnd::CStlImportWnd() : CDialog(kTemplate), m_infoPage(this)
{
    // The first entry of m_bodies is always the assembly, which stands for the tree's root and is
    // never imported as a body. Loops over real bodies start at 1, and m_bodies.front() is used
    // without a check, so this entry must never be removed.
    auto assembly = std::make_unique<CStlObject>(NewBodyColor());
    assembly->m_name = LoadResStringOr(kAssemblyNameId, kAssemblyName);
    m_bodies.push_back(std::move(assembly));
    // The error code forms are used so that an unavailable folder does not throw out of the
    // constructor.
    std::error_code error;
    m_currentPath = CString(std::filesystem::current_path(error).string());
    SetTempFolder(CString(std::filesystem::temp_directory_path(error).string()));
}

CStlImportWnd::~CStlImportWnd()
{
    // The worker has to be joined before the members go: destroying a std::thread that is still
    // joinable ends the program, and its callbacks are given the run that this window serves.
    StopWorker();
    if (GetSafeHwnd())
        DestroyWindow();
}

// ---- Showing ---------------------------------------------------------------------------------

BOOL CStlImportWnd::CreateImportWnd(CSorvikDoc* document, CWnd* owner)
{
    m_document = document;
    m_pParentWnd = owner;
    // Created without a parent in the call; the owner is held in m_pParentWnd, set just before
    // because creation already runs OnInitDialog. The document must be set by then too, as the
    // units and the info page are taken from it.
    return Create(kTemplate, nullptr);
}

void CStlImportWnd::ShowFor(CSorvikDoc* document)
{
    m_document = document;
    ShowWindow(SW_SHOWNORMAL);
}

void CStlImportWnd::SetImportMode(int mode)
{
    // Any value other than kModeStep is taken as STL.
    const int chosen = mode == kModeStep ? kModeStep : kModeStl;
    // Reopened for the other kind of file: the bodies of the last one are not this one's
    // (closing asked about any that were not imported).
    const bool closed = !GetSafeHwnd() || !IsWindowVisible();
    // A size above 1 means that there are bodies besides the assembly. This is compared before
    // g_importMode changes, and a window that is still visible keeps its bodies even when the mode
    // switches.
    if (closed && m_bodies.size() > 1 && chosen != m_bodiesMode)
        OnNewAssembly();
    g_importMode = chosen;
    // Help has a menu of its own (About...) only while STEP files are converted.
    m_toolBar.SetDropDown(ID_TBSTL_HELP, g_importMode == kModeStep);
    if (GetSafeHwnd())
        SetWindowText(g_importMode == kModeStep ? kTitleStep : kTitleStl);
}

int CStlImportWnd::GetImportMode()
{
    return g_importMode;
}

int CStlImportWnd::GetHelpTopic()
{
    return g_importMode == kModeStep ? kHelpTopicStep : kHelpTopicStl;
}

void CStlImportWnd::SetTempFolder(const CString& folder)
{
    m_tempStlPath = CString((std::filesystem::path(folder.str()) / kTempStlName).string());
}

void CStlImportWnd::SetSettingsStores(CString* lastPath, CRect* placement)
{
    // Both stores belong to the caller and must outlive the window: the path is written back in
    // OnClose and the placement in OnDestroy. Either may be null, and then nothing is remembered.
    m_lastPathStore = lastPath;
    m_placementStore = placement;
    if (m_lastPathStore && !m_lastPathStore->IsEmpty())
        m_currentPath = *m_lastPathStore;
}

const CUnitsTable& CStlImportWnd::GetImportUnits() const
{
    if (m_document)
        return m_document->GetUnitsTable();
    // Without a document the default units are used. The table is built at the first call and then
    // shared, so the returned reference stays valid.
    static const CUnitsTable defaults = []
    {
        CUnitsTable table;
        table.SetDefaults();
        return table;
    }();
    return defaults;
}

std::uint32_t CStlImportWnd::NewBodyColor() const
{
    return static_cast<std::uint32_t>(
        TRegistry<const IColorLookupTable>::Get().GetColor(kColorIdNewObject));
}

BOOL CStlImportWnd::OnInitDialog()
{
    // The order matters here. The image lists must be set before the items are inserted with their
    // images, and the tree must hold its items before the selection decides which panel is shown.
    // The preview comes late because it is optional: when it cannot be created, m_preview stays
    // null and every use of it checks for that.
    CDialog::OnInitDialog();
    SetWindowText(g_importMode == kModeStep ? kTitleStep : kTitleStl);
    DragAcceptFiles(TRUE);
    m_toolBar.SetDropDown(ID_TBSTL_HELP, g_importMode == kModeStep);
    if (CWnd* slot = GetDlgItem(IDC_TOOLBAR);
        slot && slot->GetPeer() && m_toolBar.CreateToolBar(this, CPoint(0, 0)))
        TRegistry<IWindowHost>::Get().PlaceOver(*m_toolBar.GetPeer(), *slot->GetPeer());
    if (m_lastPathStore && !m_lastPathStore->IsEmpty())
        m_currentPath = *m_lastPathStore;
    SetDlgItemText(ID_TBSTL_LABEL, LoadResStringOr(kUnitsLabelId, "Units:"));
    // The document's length unit is taken over only while no body is open. With bodies kept from
    // before the window was closed, the unit chosen for them stays.
    if (const TQuantityDef* length = GetImportUnits().GetQuantity(kStlLengthQuantity);
        length && m_bodies.size() == 1)
        m_unitIndex = length->GetSelectedIndex();
    FillUnitsCombo();

    (void)m_stlLegend.CreateLegend(this);

    (void)m_tree.SubclassDlgItem(IDC_TREE, this);
    MakeImageLists();
    m_tree.SetIndent(kTreeIndent);
    InsertAllItems();
    m_tree.EnableMultiSelect(TRUE);
    UpdateExtents();

    CUnitsTable* units = m_document ? &m_document->GetUnitsTable() : nullptr;
    (void)m_infoPage.CreateInfoPage(this, IDC_INFO, units);
    (void)m_emptyPanel.CreateEmptyPanel(this, IDC_EMPTY);
    auto preview = std::make_unique<C3DViewStl>(*this);
    if (preview->CreatePreview(*this, IDC_PREVIEW))
    {
        m_pPreview = std::move(preview);
        m_preview = m_pPreview.get();
        // Repeated now that there is a preview: the earlier call could only fill the status line,
        // and the preview still needs its centre and size.
        UpdateExtents();
    }

    SetMinTrackSize(CSize(kMinWidth, kMinHeight));
    if (m_placementStore && !m_placementStore->IsRectEmpty())
        MoveWindow(*m_placementStore);
    m_stlLegend.ShowWindow(SW_HIDE);
    ShowPanelForSelection();
    UpdateToolbarChecks();
    return TRUE;
}

void CStlImportWnd::MakeImageLists()
{
    // The lists are members and outlive the window, so a reopened window uses the pictures again
    // and only attaches them to the new tree.
    if (!m_images.IsCreated())
    {
        m_images.Create(kImageWidth, kImageHeight, 0, 4, 0);
        const std::uint32_t rootFill = 0xFFD8C070u;
        const std::uint32_t bodyFill = 0xFF70A8D8u;
        const std::uint32_t edge = 0xFF303030u;
        const std::uint32_t selectedEdge = 0xFF0000C0u;
        m_images.Add(kImageWidth, kImageHeight,
                     Picture(kImageWidth, kImageHeight, 2, 2, 13, 13, rootFill, edge));
        m_images.Add(kImageWidth, kImageHeight,
                     Picture(kImageWidth, kImageHeight, 4, 3, 13, 12, bodyFill, edge));
        m_images.Add(kImageWidth, kImageHeight,
                     Picture(kImageWidth, kImageHeight, 2, 2, 13, 13, rootFill, selectedEdge));
        m_images.Add(kImageWidth, kImageHeight,
                     Picture(kImageWidth, kImageHeight, 4, 3, 13, 12, bodyFill, selectedEdge));
    }
    if (!m_stateImages.IsCreated())
    {
        m_stateImages.Create(kStateWidth, kImageHeight, 0, 3, 0);
        m_stateImages.Add(kStateWidth, kImageHeight,
                          std::vector<std::uint32_t>(kStateWidth * kImageHeight, 0u));
        m_stateImages.Add(kStateWidth, kImageHeight, Eye(false));
        m_stateImages.Add(kStateWidth, kImageHeight, Eye(true));
    }
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    m_tree.SetImageList(&m_stateImages, TVSIL_STATE);
}

void CStlImportWnd::FillUnitsCombo()
{
    if (!m_unitsCombo.SubclassDlgItem(ID_TBSTL_COMBO, this))
        return;
    m_unitsCombo.ResetContent();
    const TQuantityDef* length = GetImportUnits().GetQuantity(kStlLengthQuantity);
    for (int i = 0; length && i < length->GetUnitCount(); ++i)
    {
        const int item = m_unitsCombo.AddString(length->GetUnit(i)->GetName());
        // The item carries the unit's index in the table, which OnUnitChange reads back instead of
        // relying on the item's position in the list.
        m_unitsCombo.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    m_unitsCombo.SetCurSel(m_unitIndex);
}

// ---- Tree ------------------------------------------------------------------------------------

void CStlImportWnd::FillTreeItem(HTREEITEM item, const CStlObject& body)
{
    const bool root = item == m_root;
    const int image = root ? kImageRoot : kImageBody;
    m_tree.SetItemText(item, body.m_name);
    // The item holds a plain pointer to the body, which m_bodies owns. An item must therefore be
    // deleted before or together with its body, or BodyOf would return a dangling pointer.
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(&body));
    m_tree.SetItemImage(item, image, image + kImageSelectedOffset);
    // The state image number and the bold flag are set through one mask, so selection, focus and
    // expansion stay as they are. Calling this again is the way to refresh the eye after m_shown
    // has changed.
    m_tree.SetItemState(
        item, INDEXTOSTATEIMAGEMASK(body.m_shown ? kEyeOpen : kEyeClosed) | (root ? TVIS_BOLD : 0u),
        TVIS_STATEIMAGEMASK | TVIS_BOLD);
}

HTREEITEM CStlImportWnd::InsertBodyItem(CStlObject& body)
{
    // Bodies can be added while no window exists; they then stay only in m_bodies, and
    // InsertAllItems makes their items when the window is next created.
    if (!m_tree.GetSafeHwnd() || !m_root)
        return nullptr;
    const HTREEITEM item = m_tree.InsertItem(body.m_name, m_root, TVI_LAST);
    if (item)
        FillTreeItem(item, body);
    m_tree.Expand(m_root, TVE_EXPAND);
    return item;
}

void CStlImportWnd::InsertAllItems()
{
    m_root = m_tree.InsertItem(m_bodies.front()->m_name, TVI_ROOT, TVI_LAST);
    FillTreeItem(m_root, *m_bodies.front());
    for (std::size_t i = 1; i < m_bodies.size(); ++i)
        InsertBodyItem(*m_bodies[i]);
    m_tree.Expand(m_root, TVE_EXPAND);
}

CStlObject* CStlImportWnd::BodyOf(HTREEITEM item) const
{
    return item && m_tree.GetSafeHwnd() ? reinterpret_cast<CStlObject*>(m_tree.GetItemData(item))
                                        : nullptr;
}

HTREEITEM CStlImportWnd::FindItem(const CStlObject* body) const
{
    if (!body || !m_root)
        return nullptr;
    if (BodyOf(m_root) == body)
        return m_root;
    for (HTREEITEM item = m_tree.GetChildItem(m_root); item; item = m_tree.GetNextSiblingItem(item))
        if (BodyOf(item) == body)
            return item;
    return nullptr;
}

void CStlImportWnd::RefreshSelection()
{
    // m_selection is a copy of the tree's selection. Code that commits the panel relies on it
    // still being the old one, so refresh it only after CommitPanel.
    m_selection.clear();
    if (m_tree.GetSafeHwnd())
        m_tree.GetSelectedList(m_selection);
}

std::vector<CStlObject*> CStlImportWnd::GetSelectedBodies() const
{
    // The root is left out, so the result is empty both when nothing is selected and when only the
    // assembly is.
    std::vector<CStlObject*> bodies;
    for (HTREEITEM item : m_selection)
        if (item != m_root)
            if (CStlObject* body = BodyOf(item))
                bodies.push_back(body);
    return bodies;
}

bool CStlImportWnd::IsBodySelected(const CStlObject* body) const
{
    // Asked for every body at every drawing: the selection is short, the tree may be long.
    return body &&
           std::ranges::any_of(m_selection, [&](HTREEITEM item) { return BodyOf(item) == body; });
}

void CStlImportWnd::ClearTreeSelection()
{
    // Changing the selection makes the tree send notifications. The flag stops OnTreeSelChanged
    // from committing the panel and rebuilding m_selection halfway through a change made by the
    // code itself; the caller then refreshes once.
    m_ignoreSelection = true;
    m_tree.SelectAll(FALSE);
    m_ignoreSelection = false;
}

void CStlImportWnd::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    if (m_ignoreSelection)
        return;
    // Committed before RefreshSelection: m_selection still names the bodies that were selected
    // until now, and the fields belong to them. The other way round, the values typed for the old
    // bodies would be written into the newly selected ones.
    if (m_panelShown)
        (void)CommitPanel();
    RefreshSelection();
    ShowPanelForSelection();
    RefillPanel();
    RepaintPreview();
}

void CStlImportWnd::OnTreeEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFO*>(pNMHDR);
    if (pResult)
        *pResult = 0;
    // The text is null when the user cancelled the edit. The name then stays, and the result stays
    // 0.
    if (!info || !info->item.pszText)
        return;
    if (CStlObject* body = BodyOf(info->item.hItem))
    {
        body->m_name = info->item.pszText;
        // A nonzero result tells the tree control to keep the new label; with 0 it would show the
        // old text although the body has the new name.
        if (pResult)
            *pResult = 1;
    }
}

void CStlImportWnd::OnTreeClick(NMHDR*, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    CPoint point;
    // The click notification carries no position, so the cursor's is taken and turned into the
    // tree's coordinates.
    if (!GetCursorPos(&point))
        return;
    m_tree.ScreenToClient(&point);
    OnTreeClickAt(point);
}

void CStlImportWnd::OnTreeClickAt(CPoint point)
{
    UINT flags = 0;
    const HTREEITEM item = m_tree.HitTest(point, &flags);
    // Only a click on the eye counts; one on the label or the picture is an ordinary selection.
    if (!item || !(flags & TVHT_ONITEMSTATEICON))
        return;
    CStlObject* body = BodyOf(item);
    if (!body)
        return;
    if (item == m_root)
    {
        // A click on the root's eye gives every body the opposite of the root's own state, not of
        // each body's. With the root shown and one of three bodies hidden, all three end hidden,
        // and the next click shows all of them.
        const int shown = body->m_shown ? 0 : 1;
        for (const auto& each : m_bodies)
        {
            each->m_shown = shown;
            if (const HTREEITEM it = FindItem(each.get()))
                FillTreeItem(it, *each);
        }
    }
    else
    {
        body->m_shown = body->m_shown ? 0 : 1;
        FillTreeItem(item, *body);
    }
    RepaintPreview();
}

bool CStlImportWnd::OnTreeKey(UINT key)
{
    if (key == VK_DELETE)
    {
        DeleteSelectedBodies();
        return true;
    }
    if (key == VK_F2)
    {
        RefreshSelection();
        if (m_selection.size() == 1)
            (void)m_tree.EditLabel(m_selection.front());
        // Handled even when no single item is selected, so F2 never reaches the default processing
        // from the tree.
        return true;
    }
    return false;
}

BOOL CStlImportWnd::PreTranslateMessage(MSG* pMsg)
{
    // Only keys sent to the tree itself are taken. Delete and F2 in another control, such as a
    // field of the info page, keep their usual meaning there.
    if (pMsg && pMsg->message == WM_KEYDOWN && m_tree.GetSafeHwnd() &&
        pMsg->hwnd == m_tree.GetSafeHwnd() && OnTreeKey(static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// ---- Panels ----------------------------------------------------------------------------------

void CStlImportWnd::ShowPanelForSelection()
{
    const bool rootSelected = std::ranges::find(m_selection, m_root) != m_selection.end();
    // The info page is for bodies alone: it is hidden when nothing is selected and also when the
    // root is among the selected items. CommitPanel and RefillPanel are called depending on this
    // flag, so call this after each RefreshSelection that may change the kind of selection.
    m_panelShown = !m_selection.empty() && !rootSelected;
    if (m_infoPage.GetSafeHwnd())
        m_infoPage.ShowWindow(m_panelShown ? SW_SHOW : SW_HIDE);
    if (m_emptyPanel.GetSafeHwnd())
    {
        m_emptyPanel.ShowWindow(m_panelShown ? SW_HIDE : SW_SHOW);
        CString text = kNoSelection;
        if (rootSelected)
            text.Format(kRootSelected, LoadResStringOr(kAssemblyNameId, kAssemblyName).GetString());
        m_emptyPanel.SetEmptyPanelText(text);
    }
    if (GetSafeHwnd())
        Relayout();
}

void CStlImportWnd::RefillPanel()
{
    if (!m_panelShown)
        return;
    const std::vector<CStlObject*> bodies = GetSelectedBodies();
    // With several bodies selected the fields show the first one's values.
    if (!bodies.empty())
        m_infoPage.FillFromBody(*bodies.front());
}

bool CStlImportWnd::CommitPanel()
{
    // With the assembly selected there are no fields to apply, which counts as success.
    if (std::ranges::find(m_selection, m_root) != m_selection.end())
        return true;
    // Stops at the first body that refuses the values and gives false; bodies before it have
    // already taken them. The changed marks are cleared only after all bodies have accepted, so a
    // refused edit stays pending.
    for (CStlObject* body : GetSelectedBodies())
        if (!m_infoPage.ApplyTo(*body))
            return false;
    m_infoPage.ClearChanged();
    return true;
}

void CStlImportWnd::OnPanelColorChanged()
{
    (void)CommitPanel();
    UpdateToolbarChecks();
    RepaintPreview();
}

void CStlImportWnd::OnUnitsCombo()
{
    CountUse(ID_TBSTL_COMBO);
    OnUnitChange();
}

void CStlImportWnd::OnUnitChange()
{
    const int item = m_unitsCombo.GetSafeHwnd() ? m_unitsCombo.GetCurSel() : -1;
    // Without a combo or a selected entry the last unit index is kept.
    if (item >= 0)
        m_unitIndex = static_cast<int>(m_unitsCombo.GetItemData(item));
    if (m_panelShown)
        (void)CommitPanel();
    RefillPanel();
    UpdateExtents();
}

// ---- Selection calls of the preview ------------------------------------------------------------

void CStlImportWnd::ClickSelectBody(CStlObject* body, bool toggle)
{
    if (m_panelShown)
        (void)CommitPanel();
    m_ignoreSelection = true;
    // A plain click first clears the selection, so a click beside all bodies (null body) deselects
    // everything. With toggle and no body nothing changes.
    if (!toggle || !body)
        m_tree.SelectAll(FALSE);
    if (const HTREEITEM item = FindItem(body))
    {
        if (toggle)
        {
            const bool selected = (m_tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
            m_tree.SetItemSelection(item, selected ? 0 : TVIS_SELECTED, TVIS_SELECTED);
        }
        else
            m_tree.SetItemSelection(item, TVIS_SELECTED | TVIS_FOCUSED,
                                    TVIS_SELECTED | TVIS_FOCUSED);
    }
    m_ignoreSelection = false;
    // The tree's notifications were ignored above, so the steps of OnTreeSelChanged are done here
    // once, for the final selection.
    RefreshSelection();
    ShowPanelForSelection();
    RefillPanel();
    m_tree.Invalidate();
    RepaintPreview();
}

void CStlImportWnd::SelectBodies(const std::vector<CStlObject*>& bodies)
{
    if (m_panelShown)
        (void)CommitPanel();
    m_ignoreSelection = true;
    m_tree.SelectAll(FALSE);
    // Bodies without an item are passed over, and so is the assembly: selecting the root would
    // hide the info page and make Import take all bodies.
    for (CStlObject* body : bodies)
        if (const HTREEITEM item = FindItem(body); item && item != m_root)
            m_tree.SetItemSelection(item, TVIS_SELECTED, TVIS_SELECTED);
    m_ignoreSelection = false;
    RefreshSelection();
    ShowPanelForSelection();
    RefillPanel();
    m_tree.Invalidate();
    RepaintPreview();
}

void CStlImportWnd::SetBodyShown(CStlObject* body, int shown, bool redraw)
{
    if (!body)
        return;
    body->m_shown = shown;
    if (const HTREEITEM item = FindItem(body))
        FillTreeItem(item, *body);
    // A caller that changes several bodies can pass false and repaint once at the end.
    if (redraw)
        RepaintPreview();
}

void CStlImportWnd::UpdateToolbarChecks()
{
    // Without a preview the checks fall back to select and solid, but the five buttons are
    // disabled.
    const int mode = m_preview ? m_preview->GetPreviewMode() : 0;
    const int display = m_preview ? m_preview->GetDisplayMode() : 1;
    const bool preview = m_preview != nullptr;
    // Open, Import and Help are always there; the modes and displays are the preview's.
    m_toolBar.SetButtonState(ID_TBSTL_SELECT, preview, mode == 0);
    m_toolBar.SetButtonState(ID_TBSTL_ZOOM, preview, mode == 1);
    m_toolBar.SetButtonState(ID_TBSTL_PAN, preview, mode == 2);
    m_toolBar.SetButtonState(ID_TBSTL_WIREFRAME, preview, display == 0);
    m_toolBar.SetButtonState(ID_TBSTL_SOLID, preview, display == 1);
}

void CStlImportWnd::CountUse(UINT id)
{
    TRegistry<IDocumentHost>::Get().CountCommandUse(id);
}

void CStlImportWnd::OnNewAssemblyCommand()
{
    CountUse(ID_TBSTL_NEWASSEMBLY);
    OnNewAssembly();
}

void CStlImportWnd::OnOpenCommand()
{
    CountUse(ID_TBSTL_OPENFILE);
    OnOpen();
}

void CStlImportWnd::OnImportCommand()
{
    CountUse(ID_TBSTL_IMPORT);
    ImportSelected();
}

void CStlImportWnd::OnUnhideAllCommand()
{
    CountUse(ID_TBSTL_UNHIDEALL);
    OnUnhideAll();
}

void CStlImportWnd::OnHelpCommand()
{
    CountUse(ID_TBSTL_HELP);
    OnHelp();
}

void CStlImportWnd::OnPreviewModeCommand(UINT id)
{
    CountUse(id);
    OnPreviewMode(id);
}

void CStlImportWnd::OnPreviewDisplayCommand(UINT id)
{
    CountUse(id);
    OnPreviewDisplay(id);
}

void CStlImportWnd::OnToolBarNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    if (const auto* info = reinterpret_cast<const NMTOOLBAR*>(pNMHDR))
        OnToolBarDropDown(static_cast<UINT>(info->iItem));
}

void CStlImportWnd::OnToolBarDropDown(UINT command)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    if (command == ID_TBSTL_IMPORT)
    {
        menu.AppendMenu(MF_STRING, ID_STL_OPTIMIZE_SPEED, "Optimize for &Speed");
        menu.AppendMenu(MF_STRING, ID_STL_OPTIMIZE_OTHER, "Optimize for Si&ze");
        // The choice the profile remembers for this menu is checked as it opens.
        const int last = TRegistry<IDocumentHost>::Get().GetLastMenuChoice(kImportMenuGroup);
        // A remembered choice of 0 or less means none, and no item is then checked. Otherwise all
        // items are unchecked by position first, so that only the one with the remembered command
        // id carries the mark.
        if (last > 0)
        {
            for (UINT position = 0; position < menu.GetMenuItemCount(); ++position)
                menu.CheckMenuItem(position, MF_BYPOSITION | MF_UNCHECKED);
            menu.CheckMenuItem(static_cast<UINT>(last), MF_BYCOMMAND | MF_CHECKED);
        }
    }
    else if (command == ID_TBSTL_HELP && g_importMode == kModeStep)
        menu.AppendMenu(MF_STRING, ID_STEP_ABOUT, "&About...");
    else
        return;
    CPoint cursor;
    if (!GetCursorPos(&cursor))
        return;
    (void)menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
}

void CStlImportWnd::OnPreviewMode(UINT id)
{
    if (!m_preview)
        return;
    // The preview numbers its modes 0 select, 1 zoom and 2 pan; any other command in the range
    // counts as pan. UpdateToolbarChecks reads the same numbers back.
    m_preview->SetPreviewMode(id == ID_TBSTL_SELECT ? 0 : id == ID_TBSTL_ZOOM ? 1 : 2);
    UpdateToolbarChecks();
}

void CStlImportWnd::OnPreviewDisplay(UINT id)
{
    if (!m_preview)
        return;
    m_preview->SetDisplayMode(id == ID_TBSTL_WIREFRAME ? 0 : 1);
    UpdateToolbarChecks();
    RepaintPreview();
}

void CStlImportWnd::RepaintPreview()
{
    if (m_preview)
        m_preview->RepaintPreview();
}

// ---- Bodies ----------------------------------------------------------------------------------

void CStlImportWnd::UpdateExtents()
{
    CStlObject& assembly = *m_bodies.front();
    for (int k = 0; k < 3; ++k)
    {
        // Starts inverted, so the first body sets both limits. With no bodies the minimum stays
        // above the maximum, which is the test for empty below, and the centre and size then go to
        // the preview as 0.
        assembly.m_min[k] = DBL_MAX;
        assembly.m_max[k] = -DBL_MAX;
    }
    for (std::size_t i = 1; i < m_bodies.size(); ++i)
        for (int k = 0; k < 3; ++k)
        {
            assembly.m_min[k] = std::min(assembly.m_min[k], m_bodies[i]->m_min[k]);
            assembly.m_max[k] = std::max(assembly.m_max[k], m_bodies[i]->m_max[k]);
        }
    const bool empty = assembly.m_min[0] > assembly.m_max[0];
    if (m_preview)
    {
        double centre[3] = {0.0, 0.0, 0.0};
        double size = 0.0;
        for (int k = 0; !empty && k < 3; ++k)
        {
            centre[k] = 0.5 * (assembly.m_min[k] + assembly.m_max[k]);
            // The size is the longest edge of the common box. Bodies from 0 to 10 and from 5 to 30
            // along x give the centre 15 and the size 30 there, unless y or z is longer.
            size = std::max(size, assembly.m_max[k] - assembly.m_min[k]);
        }
        m_preview->SetExtents(centre, size);
    }
    CString status;
    if (m_bodies.size() >= 2 && !empty)
    {
        const double* lo = assembly.m_min;
        const double* hi = assembly.m_max;
        CString min, max, size;
        min.Format(LoadResStringOr(kMinFormatId, "Min{%g; %g; %g}").GetString(), lo[0], lo[1],
                   lo[2]);
        max.Format(LoadResStringOr(kMaxFormatId, "Max{%g; %g; %g}").GetString(), hi[0], hi[1],
                   hi[2]);
        size.Format(LoadResStringOr(kSizeFormatId, "Size {%g, %g, %g}").GetString(), hi[0] - lo[0],
                    hi[1] - lo[1], hi[2] - lo[2]);
        const TQuantityDef* length = GetImportUnits().GetQuantity(kStlLengthQuantity);
        // The unit only labels the numbers; the coordinates are shown as they were read, without
        // conversion.
        const TUnitDef* unit = length ? length->GetUnit(m_unitIndex) : nullptr;
        status = min + " " + max + " " + size + " " + (unit ? unit->GetName() : CString());
    }
    // Shown also when no body is open, so a failed first file still leaves a message. The list is
    // emptied at the next OpenStlFiles.
    if (!m_failedFiles.IsEmpty())
    {
        CString failed;
        failed.Format(LoadResStringOr(kNotReadId, "Not read: %s").GetString(),
                      m_failedFiles.GetString());
        status = status.IsEmpty() ? failed : status + "   " + failed;
    }
    SetStatusText(status);
    RepaintPreview();
}

void CStlImportWnd::SetStatusText(const CString& text)
{
    if (GetSafeHwnd())
        SetDlgItemText(IDC_STATUS, text);
}

CString CStlImportWnd::GetStatusText() const
{
    return GetSafeHwnd() ? GetDlgItemText(IDC_STATUS) : CString();
}

void CStlImportWnd::OpenStlFiles(const std::vector<CString>& paths, bool recognise)
{
    // The size before loading marks where the new bodies begin; SelectNewBodies selects everything
    // from this index on.
    const std::size_t firstNew = m_bodies.size();
    m_failedFiles.Empty();
    if (!paths.empty())
        m_currentPath = paths.back();
    HTREEITEM last = nullptr;
    {
        CWaitCursor wait;
        for (const CString& path : paths)
        {
            m_stlLegend.Reset();
            m_importData.m_progress = &m_stlLegend;
            m_importData.m_showProgress = 1;
            // Directories are sorted out first, since a dropped folder arrives among the paths
            // like a file; it is listed as not read.
            if (!IsDirectory(path) && ReadStlFile(m_importData, path.GetString()))
            {
                auto body = std::make_unique<CStlObject>(NewBodyColor());
                body->SetFromData(m_importData);
                // The reference is taken before the pointer moves into m_bodies. It stays valid
                // when the vector grows, because only the pointers move, not the bodies.
                CStlObject& added = *body;
                m_bodies.push_back(std::move(body));
                if (const HTREEITEM item = InsertBodyItem(added))
                    last = item;
                continue;
            }
            // Not read: skipped, and named in the status line.
            const CString name(std::filesystem::path(path.str()).filename().string());
            m_failedFiles = m_failedFiles.IsEmpty() ? name : m_failedFiles + ", " + name;
        }
        // One import buffer is used again for each file and emptied here, so the last file's data
        // does not stay in memory.
        m_importData.Clear();
    }
    if (m_tree.GetSafeHwnd())
        m_tree.EnsureVisible(last ? last : m_root);
    UpdateExtents();
    if (recognise)
        RecogniseShapes();
    // If there are new bodies, selecting them has refilled the panel already. Otherwise the old
    // selection stays and its fields are filled again.
    if (!SelectNewBodies(firstNew) && m_panelShown)
        RefillPanel();
}

bool CStlImportWnd::SelectNewBodies(std::size_t firstNew)
{
    if (m_bodies.size() <= firstNew)
        return false;
    // Remembers the kind of file the bodies came from, for SetImportMode to compare when the
    // window is reopened.
    m_bodiesMode = g_importMode;
    if (!m_tree.GetSafeHwnd())
        return false;
    // What was just opened is what Import takes next.
    std::vector<CStlObject*> added;
    for (std::size_t i = firstNew; i < m_bodies.size(); ++i)
        added.push_back(m_bodies[i].get());
    SelectBodies(added);
    return true;
}

void CStlImportWnd::RecogniseShapes()
{
    for (std::size_t i = 1; i < m_bodies.size(); ++i)
    {
        m_bodies[i]->DetectCylinder();
        m_bodies[i]->DetectBox();
    }
}

void CStlImportWnd::OnDropFiles(const std::vector<CString>& paths)
{
    // Dropped files are not searched for cylinders and boxes, unlike those chosen in the Open
    // dialog.
    OpenStlFiles(paths, false);
    RepaintPreview();
}

void CStlImportWnd::OnOpen()
{
    if (g_importMode == kModeStep)
    {
        CFileDialog dialog(TRUE, "step", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                           LoadResStringOr(1507, "").GetString(), this);
        // The title is held in a local because the dialog structure gets only a pointer to its
        // text, which must live until DoModal returns.
        const CString title = LoadResStringOr(kStepTitleId, "Select STEP File");
        dialog.m_ofn.lpstrTitle = title;
        dialog.m_ofn.lpstrInitialDir = m_currentPath;
        if (dialog.DoModal() != IDOK)
            return;
        (void)ConvertStepFile(dialog.GetPathName());
        return;
    }
    CFileDialog dialog(TRUE, "stl", nullptr,
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                       LoadResStringOr(kStlFilterId, "").GetString(), this);
    const CString title = LoadResStringOr(kStlTitleId, "Select STL File");
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = m_currentPath;
    if (dialog.DoModal() != IDOK)
        return;
    OpenStlFiles(dialog.GetPathNames(), true);
}

void CStlImportWnd::RemoveBody(HTREEITEM item)
{
    // The pointer is read before the item goes, as it is stored only in the item. The check
    // against begin() keeps the assembly in place whatever item is passed.
    CStlObject* body = BodyOf(item);
    m_tree.DeleteItem(item);
    const auto it =
        std::ranges::find_if(m_bodies, [&](const auto& each) { return each.get() == body; });
    if (it != m_bodies.end() && it != m_bodies.begin())
        m_bodies.erase(it);
}

void CStlImportWnd::DeleteSelectedBodies()
{
    RefreshSelection();
    bool deleted = false;
    // Deleting items can change the tree's selection. Without the flag OnTreeSelChanged would
    // rebuild m_selection while the loop below is walking through it.
    m_ignoreSelection = true;
    for (HTREEITEM item : m_selection)
    {
        if (item == m_root)
            continue;
        RemoveBody(item);
        deleted = true;
    }
    // The root is selected afterwards, so the info page closes and does not keep showing a deleted
    // body.
    if (deleted)
        m_tree.SetItemSelection(m_root, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
    m_ignoreSelection = false;
    RefreshSelection();
    if (!deleted)
        return;
    ShowPanelForSelection();
    UpdateExtents();
}

void CStlImportWnd::OnUnhideAll()
{
    for (const auto& body : m_bodies)
    {
        body->m_shown = 1;
        if (const HTREEITEM item = FindItem(body.get()))
            FillTreeItem(item, *body);
    }
    RepaintPreview();
}

void CStlImportWnd::OnNewAssembly()
{
    // Letting go of the group makes the next import start a new one; objects already in the model
    // are not touched.
    m_group.Clear();
    CStlObject& assembly = *m_bodies.front();
    assembly.Reset();
    assembly.m_name = LoadResStringOr(kAssemblyNameId, kAssemblyName);
    const bool deleted = m_bodies.size() > 1;
    m_ignoreSelection = true;
    if (m_tree.GetSafeHwnd())
    {
        // The items go before the bodies they point to; m_bodies is cut to the assembly only after
        // the tree has been emptied.
        while (HTREEITEM child = m_tree.GetChildItem(m_root))
            m_tree.DeleteItem(child);
        m_tree.SelectAll(FALSE);
        m_tree.SetItemText(m_root, assembly.m_name);
    }
    m_bodies.resize(1);
    // Cleared here because the notifications are ignored and the stored handles belong to items
    // that no longer exist.
    m_selection.clear();
    if (deleted && m_tree.GetSafeHwnd())
    {
        RepaintPreview();
        m_tree.SetItemSelection(m_root, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
        m_ignoreSelection = false;
        RefreshSelection();
        ShowPanelForSelection();
    }
    m_ignoreSelection = false;
    UpdateExtents();
}

bool CStlImportWnd::IsGroupInModel() const
{
    if (!m_group || !m_document)
        return false;
    const CGroupObj* components = m_document->GetComponentsRoot();
    const CGroupObj* model = m_document->GetModelRoot();
    // Walks up the parents, so a group that the user has moved into another group still counts. A
    // group taken out of the tree reaches neither root and gives false.
    for (const CGroupObj* p = m_group->GetParent(); p; p = p->GetParent())
        if (p == components || p == model)
            return true;
    return false;
}

void CStlImportWnd::ImportSelected()
{
    m_importList.clear();
    // The fields are applied first, so that the bodies are imported with the values on the screen;
    // a refused value stops the import before anything has changed.
    if (m_panelShown && !CommitPanel())
        return;
    if (!m_document)
        return;
    RefreshSelection();
    const bool rootChosen = std::ranges::find(m_selection, m_root) != m_selection.end();
    if (m_bodies.size() < 2 || (!rootChosen && GetSelectedBodies().empty()))
    {
        // Nothing chosen is nothing done: the user hears what to choose.
        (void)TRegistry<IUiService>::Get().MessageBox(m_bodies.size() < 2 ? kNothingOpened
                                                                          : kChooseBodies,
                                                      GetAppTitle(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // If the group from an earlier import has left the model, it is dropped and a new one is made.
    // Otherwise later imports join the same group.
    if (m_group && !IsGroupInModel())
        m_group.Clear();
    const bool newGroup = !m_group;
    if (newGroup)
        m_group = ObjRefHolder<CGroupObj>(new CGroupObj);
    m_group->SetName(m_bodies.front()->m_name);

    std::vector<CStlObject*> bodies;
    // The root stands for the whole assembly: when it is selected, all bodies are imported,
    // whatever else is selected.
    if (rootChosen)
        for (std::size_t i = 1; i < m_bodies.size(); ++i)
            bodies.push_back(m_bodies[i].get());
    else
        bodies = GetSelectedBodies();

    // An import into the group already in the model is one undoable edit of its own.
    if (!newGroup)
        m_document->BeginUndoableEdit(1);
    for (CStlObject* body : bodies)
    {
        // The body's data and the chosen unit go into the shared buffer, from which the objects
        // are made under the group. Only bodies that gave an object enter m_importList, so a
        // failed one stays visible in the window.
        m_importData.LoadBody(*body, m_unitIndex);
        if (CreateObjectsFromImport(m_importData, m_group.Get(), *body, GetImportUnits(),
                                    m_document))
            m_importList.push_back(body);
    }
    m_importData.Clear();
    EnableWindow(TRUE);

    const bool imported = m_group->GetChildCount() > 0 && !m_importList.empty();
    if (newGroup)
    {
        if (imported)
        {
            // A new group is filled first and inserted as a whole, so the document never holds an
            // empty group when no body could be imported.
            m_document->InsertNode(m_group.Get(), true);
            m_document->SetModifiedFlag(TRUE);
            MarkImportedHidden();
        }
        else
            m_group.Clear();
    }
    else
    {
        if (imported)
        {
            m_document->SetCurrentObject(m_group.Get(), false, true, true);
            m_document->NotifyUpdate(nullptr, kHintTreeChanged, m_group.Get());
            m_document->SetModifiedFlag(TRUE);
            MarkImportedHidden();
        }
        // Closes the edit begun above in every case. The argument tells whether anything was
        // imported: 1 if so, 0 if not.
        m_document->EndUndoableEdit(imported ? 1 : 0);
    }
    m_importList.clear();
    RepaintPreview();
}

void CStlImportWnd::MarkImportedHidden()
{
    // Imported bodies are hidden in the preview but stay in the list; their eye icon is updated as
    // well, and the user can show them again.
    for (CStlObject* body : m_importList)
    {
        body->m_shown = 0;
        if (const HTREEITEM item = FindItem(body))
            FillTreeItem(item, *body);
    }
}

void CStlImportWnd::OnHelp()
{
    // Help goes through the main window as a posted F1 key, as if the user had pressed it there.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_KEYDOWN, kKeyF1, 0);
}

void CStlImportWnd::OnAbout()
{
    (void)TRegistry<IUiService>::Get().MessageBox(LoadResStringOr(kAboutId, ""), CString(), MB_OK);
}

// ---- STEP ------------------------------------------------------------------------------------

CString CStlImportWnd::BaseName(const CString& path) const
{
    std::string text = path.str();
    // Both kinds of separator are accepted: "parts\gear.step" and "parts/gear.step" give
    // "gear.step". The extension stays, and text without a separator is returned whole.
    const std::size_t slash = text.find_last_of("/\\");
    return CString(slash == std::string::npos ? text : text.substr(slash + 1));
}

bool CStlImportWnd::ConvertStepFile(const CString& path)
{
    // False means only that there is no usable converter. A conversion that ran and failed tells
    // the user itself and still gives true.
    if (!m_converter || !m_converter->CanConvertStep())
        return false;
    // The thread object must not be joinable when a new thread is assigned to it below, or the
    // program would be ended.
    StopWorker();
    m_currentPath = path;
    const std::size_t firstNew = m_bodies.size();
    auto run = std::make_shared<TStepRun>();
    run->stepPath = path.str();
    run->stlPath = m_tempStlPath.str();
    run->baseName = BaseName(path);
    run->color = NewBodyColor();
    m_run = run;
    int exitCode = 0;
    CString reason;
    {
        CWaitCursor wait;
        EnableWindow(FALSE);
        const CTarrowConverter* converter = m_converter;
        // The worker holds its own share of the run, so the run stays alive for its callbacks
        // independently of m_run. The converter is captured as a plain pointer and has to outlive
        // the thread.
        m_worker = std::thread([run, converter] { ConvertStepWorker(run, converter); });
        // The dialog's loop serves the window while the worker runs; whatever ended it, the
        // parts still coming are taken until the worker is over.
        (void)m_stepLegend.RunWhileConverting(this);
        // Needed when the dialog ends early or could not open: the worker sleeps after each part
        // until it is taken, so joining it without serving it would wait forever. The wait ends
        // early when a part arrives or the worker is done.
        while (ServeStepParts())
        {
            std::unique_lock lock(run->mutex);
            run->changed.wait_for(lock, std::chrono::milliseconds(kServePeriodMs),
                                  [&] { return run->done || run->posted > run->taken; });
        }
        StopWorker();
        (void)ServeStepParts();
        EnableWindow(TRUE);
        // Read without the lock, because the worker has been joined and nothing else writes to the
        // run.
        const int result = run->result;
        reason = run->reason;
        exitCode = (result == kTarrowResultFailed || result == kTarrowResultStopped ||
                    result == kTarrowResultUnreadable)
                       ? 0
                       : 1;
    }
    // From here on no conversion is going on: a cancel request does nothing and no parts are
    // pending.
    m_run.reset();
    if (exitCode == 1)
        UpdateExtents();
    else
    {
        UpdateExtents();
        CString text;
        text.Format(LoadResStringOr(kStepFailedId, "Unable to import STEP file %s.").GetString(),
                    BaseName(path).GetString());
        if (!reason.IsEmpty())
            text += "\n" + reason;
        (void)TRegistry<IUiService>::Get().MessageBox(text, GetAppTitle(), MB_OK);
    }
    // Runs after a failure too, because the parts that arrived before it stay in the list and are
    // selected like the others.
    RecogniseShapes();
    (void)SelectNewBodies(firstNew);
    return true;
}

bool CStlImportWnd::ServeStepParts()
{
    const std::shared_ptr<TStepRun> run = m_run;
    if (!run)
        return false;
    std::deque<std::unique_ptr<CStlObject>> parts;
    int posted = 0;
    bool done = false;
    {
        // Only the exchange is done under the lock. Building bodies and tree items happens without
        // it, so the converter's thread is never held up by window work.
        const std::lock_guard lock(run->mutex);
        parts.swap(run->parts);
        posted = run->posted;
        done = run->done;
    }
    HTREEITEM last = nullptr;
    for (auto& part : parts)
    {
        CStlObject& added = *part;
        m_bodies.push_back(std::move(part));
        if (const HTREEITEM item = InsertBodyItem(added))
            last = item;
    }
    if (!parts.empty() && m_tree.GetSafeHwnd())
        m_tree.EnsureVisible(last ? last : m_root);
    {
        const std::lock_guard lock(run->mutex);
        // Set to the count seen together with the parts, not to the current one. This releases the
        // worker only for parts that were really taken, and only after they are in m_bodies.
        run->taken = posted;
        run->changed.notify_all();
    }
    return !done;
}

int CStlImportWnd::GetPendingStepParts() const
{
    const std::shared_ptr<TStepRun> run = m_run;
    if (!run)
        return 0;
    const std::lock_guard lock(run->mutex);
    // 1 while a converted part waits for the window, otherwise 0, since the worker posts the next
    // part only after this one has been taken.
    return run->posted - run->taken;
}

void CStlImportWnd::RequestStepCancel()
{
    if (m_run)
        m_run->cancel = 1;
}

bool CStlImportWnd::IsStepConversionCancelled() const
{
    return m_run && m_run->cancel.load() != 0;
}

void CStlImportWnd::StopWorker()
{
    if (!m_worker.joinable())
        return;
    if (m_run && !m_run->done)
    {
        // Only the destruction comes here with the worker still running: it must not wait
        // for a window that no longer serves it.
        const std::lock_guard lock(m_run->mutex);
        if (!m_run->done)
        {
            // Both are needed: the cancel byte makes the converter stop at its next poll, and
            // abandoned wakes a callback that is waiting for its part to be taken. Without the
            // second the join below would never return.
            m_run->cancel = 1;
            m_run->abandoned = true;
            m_run->changed.notify_all();
        }
    }
    m_worker.join();
}

// ---- Window messages -------------------------------------------------------------------------

void CStlImportWnd::OnUpdate(const void*, std::uint64_t hints, CObject*)
{
    // Only a change of the view options matters here, and only when there is a preview whose
    // colours can be loaded again.
    if (!(hints & kHintViewOptions) || !m_preview)
        return;
    m_preview->ReloadColors();
    if (GetSafeHwnd())
        Invalidate();
}

void CStlImportWnd::OnOK()
{
    // Enter in the tree or a field is not an import.
}

void CStlImportWnd::OnCancel()
{
    OnClose();
}

void CStlImportWnd::OnClose()
{
    std::vector<CStlObject*> waiting;
    // A body without a model object has not been imported. The assembly at index 0 is left out, as
    // it never gets one.
    for (std::size_t i = 1; i < m_bodies.size(); ++i)
        if (!m_bodies[i]->GetModelObject())
            waiting.push_back(m_bodies[i].get());
    if (!waiting.empty() && m_document && GetSafeHwnd())
    {
        CString question;
        question.Format(kImportBeforeClosing, static_cast<int>(waiting.size()));
        const int answer = TRegistry<IUiService>::Get().MessageBox(
            question, GetAppTitle(), MB_YESNOCANCEL | MB_ICONQUESTION);
        // Cancel leaves before anything is stored, so the window stays open as it was. No closes
        // without an import, and Yes first selects just the waiting bodies, because ImportSelected
        // works on the selection.
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
        {
            SelectBodies(waiting);
            ImportSelected();
        }
    }
    if (m_lastPathStore)
        *m_lastPathStore = m_currentPath;
    if (m_document)
        m_document->NotifyUpdate(nullptr, kHintViewMode, nullptr);
    DestroyWindow();
}

void CStlImportWnd::OnDestroy()
{
    // The placement is read while the window still exists; OnInitDialog moves the next window
    // there.
    if (m_placementStore)
        GetWindowRect(m_placementStore);
    m_selection.clear();
    // The handles die with the tree, while the bodies stay in m_bodies. A null root makes FindItem
    // and InsertBodyItem do nothing until the window is created again.
    m_root = nullptr;
    // The plain pointer is cleared before its owner lets the preview go, so a call made during the
    // destruction finds no preview.
    m_preview = nullptr;
    m_pPreview.reset();
    CDialog::OnDestroy();
}

void CStlImportWnd::OnSize(UINT nType, int cx, int cy)
{
    if (nType == kSizeMinimized && m_document)
        m_document->NotifyUpdate(nullptr, kHintViewMode, nullptr);
    (void)cx;
    (void)cy;
}
