// The optimiser sheet: its pages, its two buttons, closing, placement and progress reports.
#include "studies/dialogs/COptCenterDlg.h"

#include "studies/dialogs/COptCenterFunctionPages.h"
#include "studies/dialogs/COptCenterMethodPage.h"
#include "studies/dialogs/COptCenterParamPage.h"
#include "studies/dialogs/COptCenterTaskPage.h"

#include "studies/IStudyRunHost.h"

#include "document/CSorvikDoc.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CPropertyPage.h"
#include "platform/window/CWinApp.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>

namespace
{
/// The page new sheets start on: the one the last sheet of this program run closed on.
int s_lastPage = 0;

// The order must match the captions array in the constructor, because AddButtons pairs the two by
// position.
constexpr int kButtonIds[] = {COptCenterDlg::IDC_HELP_BUTTON, COptCenterDlg::IDC_CLOSE_BUTTON};
} // namespace

BEGIN_MESSAGE_MAP(COptCenterDlg, CPropertySheetWithControls)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_BN_CLICKED(COptCenterDlg::IDC_CLOSE_BUTTON, OnCloseButton)
    ON_BN_CLICKED(COptCenterDlg::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

int COptCenterDlg::GetLastPage()
{
    return s_lastPage;
}

void COptCenterDlg::SetLastPage(int page)
{
    s_lastPage = page;
}

COptCenterDlg::COptCenterDlg(CSorvikDoc& document, CWnd* parent)
    : CPropertySheetWithControls(kCaptionId, parent, static_cast<UINT>(s_lastPage)),
      m_document(document), m_pStudy(dynamic_cast<COptCenter*>(document.GetOptCenter())),
      m_strClose(LoadResStringOr(kCloseTextId, "Close")),
      m_strUndefined(LoadResStringOr(kUndefinedTextId, "(undefined)"))
{
    m_layout.Init();
    // The study keeps a plain pointer to this sheet, which the destructor takes back.
    m_pStudy->SetDialog(this);
    auto method = std::make_unique<COptCenterMethodPage>(document, *m_pStudy, *this);
    // m_pages owns the page. The typed pointer is taken before the move and stays valid until the
    // destructor clears m_pages.
    m_pMethodPage = method.get();
    m_pages.push_back(std::move(method));
    m_pages.push_back(std::make_unique<COptCenterParamPage>(document, *m_pStudy, *this));
    m_pages.push_back(std::make_unique<COptCenterObjectivePage>(document, *m_pStudy, *this));
    m_pages.push_back(std::make_unique<COptCenterConstraintsPage>(document, *m_pStudy, *this));
    auto task = std::make_unique<COptCenterTaskPage>(document, *m_pStudy, *this);
    m_pTaskPage = task.get();
    m_pages.push_back(std::move(task));
    // Pages are added in the order of the page enum in the header. The index remembered in
    // s_lastPage depends on that order.
    for (const auto& page : m_pages)
        AddPage(page.get());
    static const char* const captions[] = {"Help", "Close"};
    AddButtons(2, kButtonIds, captions);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

COptCenterDlg::~COptCenterDlg()
{
    // The pages leave the sheet before m_pages destroys them, so the sheet holds no pointer to a
    // deleted page.
    while (GetPageCount() > 0)
        RemovePage(0);
    m_pages.clear();
    // Another sheet may have registered with the study since; its registration must not be cleared
    // here.
    if (m_pStudy->GetDialog() == this)
        m_pStudy->SetDialog(nullptr);
    // The document is marked whether or not anything was edited, since the pages work directly on
    // the study.
    m_document.SetModifiedFlag(TRUE);
}

BOOL COptCenterDlg::Create(CWnd* parent)
{
    if (!CreateSheet(parent, FALSE))
        return FALSE;
    // Set only after the window exists. If creation fails, PostNcDestroy must not delete the
    // object, which the caller still owns.
    m_bModeless = true;
    return TRUE;
}

BOOL COptCenterDlg::OnInitDialog()
{
    CPropertySheetWithControls::OnInitDialog();
    constexpr int kCorner =
        ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM;
    static const CDlgAnchorLayout::TAnchor kAnchors[] = {
        {AFX_IDC_TAB_CONTROL, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {IDC_HELP_BUTTON, kCorner},
        {IDC_CLOSE_BUTTON, kCorner},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, kAnchors);
    CRect window;
    GetWindowRect(&window);
    // The size is taken before a stored placement is applied, so the minimum is the size the sheet
    // was made with and not the restored one.
    m_minTrackSize = window.Size();
    SetMinTrackSize(m_minTrackSize);
    // A zero length marks a store that was never written; OnDestroy sets the length when it fills
    // the store.
    if (m_pPlacement && m_pPlacement->length != 0)
    {
        const auto& stored = m_pPlacement->rcNormalPosition;
        CRect placed(stored.left, stored.top, stored.right, stored.bottom);
        // A stored placement never makes the sheet smaller than it is made.
        placed.right = placed.left + std::max(placed.Width(), m_minTrackSize.cx);
        // With a minimum height of 400, a stored height of 300 becomes 400 and one of 600 stays;
        // the top-left corner is kept in both cases.
        placed.bottom = placed.top + std::max(placed.Height(), m_minTrackSize.cy);
        MoveWindow(placed);
    }
    return TRUE;
}

void COptCenterDlg::OnSize(UINT, int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return;
    (void)m_layout.Apply();
    // SendMessage returns only after the page has handled the message, so IsRelayout is true for
    // the whole of that handling and false afterwards.
    m_bRelayout = true;
    if (CPropertyPage* page = GetActivePage(); page && page->GetSafeHwnd())
        page->SendMessage(WM_SIZE, 0, 0);
    m_bRelayout = false;
}

void COptCenterDlg::OnCloseButton()
{
    // Posted rather than called, so that the button's handler has returned before closing can
    // delete the sheet.
    PostMessage(WM_CLOSE);
}

void COptCenterDlg::OnHelpButton()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_KEYDOWN, VK_F1, 0);
}

void COptCenterDlg::OnCancel()
{
    OnClose();
}

void COptCenterDlg::OnClose()
{
    if (TRegistry<IStudyRunHost>::Get().IsStudyRunning())
    {
        (void)TRegistry<IUiService>::Get().MessageBox(
            LoadResStringOr(kStopFirstId, "You should stop optimization processing first."),
            kProductName, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A page without a window has no fields to read back. A refused value keeps the sheet open, so
    // this check comes before the release handler runs.
    if (m_pMethodPage->GetSafeHwnd() && !m_pMethodPage->StoreValues())
        return;
    if (m_bModeless && !m_bReleased)
    {
        // The flag is set before the call, so a close that re-enters from the handler does not
        // release twice.
        m_bReleased = true;
        if (m_release)
            m_release();
    }
    // For a modeless sheet this ends in PostNcDestroy, which deletes the object, so no member may
    // be touched after it.
    DestroyWindow();
}

void COptCenterDlg::OnDestroy()
{
    // Read here because the window and its tabs still exist while WM_DESTROY is handled.
    s_lastPage = GetActiveIndex();
    if (m_pPlacement)
    {
        CRect window;
        GetWindowRect(&window);
        *m_pPlacement = WINDOWPLACEMENT();
        m_pPlacement->length = kWindowPlacementLength;
        m_pPlacement->showCmd = SW_SHOWNORMAL;
        // These are screen coordinates from GetWindowRect, and OnInitDialog hands them to
        // MoveWindow unchanged.
        m_pPlacement->rcNormalPosition = {window.left, window.top, window.right, window.bottom};
    }
}

void COptCenterDlg::PostNcDestroy()
{
    // The window is gone by now and nothing may use the sheet afterwards. A sheet that is not
    // modeless stays with its owner.
    if (m_bModeless)
        delete this;
}

void COptCenterDlg::UpdateControls(CCmdTarget* target)
{
    if (!GetSafeHwnd() || !target)
        return;
    UpdateDialogControls(target, FALSE);
    if (m_pTaskPage->GetSafeHwnd())
        m_pTaskPage->UpdateDialogControls(target, FALSE);
}

void COptCenterDlg::OnCaseChanged(int status, int caseIndex, bool wholeTable)
{
    if (!GetSafeHwnd() || !m_pTaskPage->GetSafeHwnd())
        return;
    if (GetActivePage() != m_pTaskPage)
        (void)SetActivePage(m_pTaskPage);
    // When the whole table changed, the rebuild marker replaces the case index, which is then
    // ignored.
    m_pTaskPage->OnProgress(status, wholeTable ? COptCenterTaskPage::kRebuildTable : caseIndex);
}
