// The Distance Toolkit: the reference point and the current object's placement page.
#include "dialogs/editing/CObjPlacementDlg.h"

#include "dialogs/editing/EditToolIds.h"
#include "dialogs/editing/CBoxPlacementPage.h"

#include "document/CRefPoints.h"
#include "document/CSorvikDoc.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include <algorithm>

namespace
{
/// Units, reference point and current object.
constexpr std::uint64_t kToolkitRefreshAll = kHintCurrentObject | kHintRefPoints | kHintUnits;
} // namespace

BEGIN_MESSAGE_MAP(CObjPlacementDlg, CEditToolDlgBase)
    ON_COMMAND(ID_EDIT_REFPOINT, OnEditRefPoint)
END_MESSAGE_MAP()

CObjPlacementDlg::CObjPlacementDlg(CSorvikDoc& document, CWnd* parent)
    : CEditToolDlgBase(kTemplate, document, parent, RememberedRect())
{
}

CObjPlacementDlg::~CObjPlacementDlg() = default;

CRect& CObjPlacementDlg::RememberedRect()
{
    // Being static, the rectangle outlives each toolkit object, and the next one opened receives
    // the same reference through its constructor.
    static CRect rect;
    return rect;
}

BOOL CObjPlacementDlg::OnInitDialog()
{
    CEditToolDlgBase::OnInitDialog();
    RestorePosition();
    (void)m_label.Bind(this, IDC_REF_LABEL, edit_tools::kQuantityLength, GetUnitsTable(), this);
    if (CWnd* placeholder = GetDlgItem(IDC_PLACEHOLDER))
    {
        placeholder->GetWindowRect(&m_placeholder);
        ScreenToClient(&m_placeholder);
    }
    CRect window;
    GetWindowRect(&window);
    // The margins are whatever the window has beyond the placeholder: a window 400 wide around a
    // placeholder of 300 gives 100. They must be measured before the OnUpdate call below, since
    // that can reach ShowPage, which resizes the window with them.
    m_marginX = window.Width() - m_placeholder.Width();
    m_marginY = window.Height() - m_placeholder.Height();
    OnUpdate(nullptr, kHintProjectLoaded, nullptr);
    return TRUE;
}

// Refreshes the parts named by the hint bits and widens the bits on the way, so the order of the
// blocks matters: units come before the reference point, and the page is shown or hidden before
// the hints are passed on to it.
void CObjPlacementDlg::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    if (!GetSafeHwnd())
        return;
    if (hints == kHintProjectLoaded)
        hints = kToolkitRefreshAll;
    if (hints & kHintUnits)
    {
        m_label.UpdateUnit();
        // The coordinates are displayed in the current unit, so a new unit means writing them
        // again although the point has not moved.
        hints |= kHintRefPoints;
    }
    if (hints & kHintRefPoints)
    {
        const CRefPoints* points = GetDocument().GetRefPoints();
        const TPoint3D ref = points ? points->m_refPoint : TPoint3D();
        // The three edits have consecutive ids from IDC_REF_X: 10277, 10278 and 10279 for x, y and
        // z.
        for (int axis = 0; axis < 3; ++axis)
            SetLength(IDC_REF_X + axis, ref[axis], edit_tools::kToolkitDigits);
    }
    if (hints & kHintCurrentObject)
    {
        const bool show = GetDocument().GetCurrentObject() != nullptr;
        // Only a change between having and not having a current object toggles the page. Going
        // from one object to another keeps it and just forwards the hints.
        if (show != (m_pShownPage != nullptr))
        {
            ShowPage(show);
            // A page that has just appeared missed the updates sent while it was hidden, so it is
            // told to reload everything.
            hints |= kHintProjectLoaded;
        }
    }
    if (m_pShownPage)
        m_pShownPage->OnUpdate(sender, hints, object);
}

void CObjPlacementDlg::OnUnitsChanged()
{
    OnUpdate(nullptr, kHintUnits, nullptr);
}

void CObjPlacementDlg::ShowPage(bool show)
{
    CRect window;
    GetWindowRect(&window);
    if (!show)
    {
        if (m_pShownPage)
            m_pShownPage->ShowWindow(SW_HIDE);
        // Only the shown pointer is cleared. m_pPage keeps owning the hidden page, which is reused
        // the next time.
        m_pShownPage = nullptr;
        MoveWindow(window.left, window.top, m_placeholder.Width() + m_marginX,
                   m_placeholder.Height() + m_marginY);
        return;
    }
    if (!m_pPage)
    {
        auto page = std::make_unique<CBoxPlacementPage>(GetDocument(), *this);
        // If creation fails, m_pShownPage stays null, so the next current object hint tries again.
        if (!page->Create(CBoxPlacementPage::kTemplate, this))
            return;
        m_pPage = std::move(page);
    }
    CRect page;
    m_pPage->GetWindowRect(&page);
    m_pPage->MoveWindow(m_placeholder.left, m_placeholder.top, page.Width(), page.Height());
    m_pPage->ShowWindow(SW_SHOW);
    m_pShownPage = m_pPage.get();
    // The client part never shrinks below the placeholder: with a placeholder of 300 and a margin
    // of 100, a page 250 wide gives 400 and one 350 wide gives 450.
    MoveWindow(window.left, window.top,
               std::max(page.Width(), m_placeholder.Width()) + m_marginX,
               std::max(page.Height(), m_placeholder.Height()) + m_marginY);
}

void CObjPlacementDlg::OnOK()
{
    if (m_pShownPage)
        m_pShownPage->OnApply();
}

void CObjPlacementDlg::OnCancel()
{
    Close();
}

void CObjPlacementDlg::Close()
{
    Finish(IDCANCEL);
}

void CObjPlacementDlg::OnEditRefPoint()
{
    (void)GetDocument().OnCmdMsg(ID_EDIT_REFPOINT, CN_COMMAND, nullptr, nullptr);
}

void CObjPlacementDlg::CloseThroughDocument()
{
    // The document closes the tool only when its placement slot holds this very window; otherwise
    // the window destroys itself.
    if (GetDocument().GetWindows().GetTool(EEditTool::placement) == this)
        GetDocument().GetWindows().CloseTool(EEditTool::placement);
    else
        DestroyWindow();
}
