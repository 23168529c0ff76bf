// The board editor's geometry page: name, outline and thickness checked when the page is
// left, and the cut-out list with its commands.
#include "dialogs/pcb/CPcbGeomPage.h"

#include "dialogs/pcb/CPcbCutoutDlg.h"
#include "dialogs/pcb/CPcbLayoutDlg.h"
#include "dialogs/pcb/PcbDialogSupport.h"

#include "objects/pcb/CPcbBoard.h"
#include "objects/pcb/CPcbObj.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"
#include "platform/window/WindowMessages.h"

#include <cstdio>
#include <memory>

// Shows a board's outline, thickness and cut-outs and writes changes into the geometry object the
// sheet supplies. Name, outline and thickness wait in members until a data exchange passes its
// checks, while the cut-out commands change the Cutouts vector at once. List row i stands for
// Cutouts[i], so adding or removing must alter both at the same position. Double-click, Insert and
// Delete post the button commands and so take the same path as a click.
BEGIN_MESSAGE_MAP(CPcbGeomPage, CPropertyPage)
ON_BN_CLICKED(CPcbGeomPage::IDC_ADD, OnAdd)
ON_BN_CLICKED(CPcbGeomPage::IDC_EDIT, OnEdit)
ON_BN_CLICKED(CPcbGeomPage::IDC_REMOVE, OnRemove)
ON_BN_CLICKED(CPcbGeomPage::IDC_REMOVE_ALL, OnRemoveAll)
ON_EN_CHANGE(CPcbGeomPage::IDC_NAME, OnChanged)
ON_EN_CHANGE(CPcbGeomPage::IDC_XMIN, OnChanged)
ON_EN_CHANGE(CPcbGeomPage::IDC_XMAX, OnChanged)
ON_EN_CHANGE(CPcbGeomPage::IDC_YMIN, OnChanged)
ON_EN_CHANGE(CPcbGeomPage::IDC_YMAX, OnChanged)
ON_EN_CHANGE(CPcbGeomPage::IDC_THICKNESS, OnChanged)
ON_NOTIFY(NM_DBLCLK, CPcbGeomPage::IDC_CUTOUTS, OnListDoubleClick)
END_MESSAGE_MAP()

namespace
{
constexpr unsigned int kNewCutoutNameId = 1064;
constexpr unsigned int kRemoveCutoutId = 4341;
constexpr unsigned int kRemoveAllCutoutsId = 4338;
/// Column headings: Name, X min, X max, Y min, Y max.
constexpr unsigned int kColumnIds[] = {4326, 4328, 4327, 4330, 4329};
constexpr int kNameColumnWidth = 70;
constexpr int kValueColumnWidth = 90;
/// The extent of a new cut-out along x and y, m.
constexpr double kNewCutoutSize = 0.01;
} // namespace

// The geometry pointer is fetched once, so the board must keep the same Geom while the page is in
// use. Without a board it stays null: the dimensions start at zero and the cut-out commands return
// at once.
CPcbGeomPage::CPcbGeomPage(CPcbLayoutDlg& sheet)
    : CPropertyPage(IDD), m_sheet(sheet),
      m_pGeom(sheet.GetBoard() ? sheet.GetBoard()->Geom.get() : nullptr),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CPcbGeomPage::~CPcbGeomPage() = default;

BOOL CPcbGeomPage::OnInitDialog()
{
    FormatUnitCaption(*this, IDC_DIMENSIONS, m_pUnits, kPcbUnitLength);
    if (const CPcbObj* object = m_sheet.GetObject())
        m_strName = object->GetName();
    if (m_pGeom)
    {
        // A board may have no outline yet; the extent then shows as zeros, and the first
        // successful save creates one.
        if (m_pGeom->Outline)
        {
            m_xMin = m_pGeom->Outline->MinX;
            m_xMax = m_pGeom->Outline->MaxX;
            m_yMin = m_pGeom->Outline->MinY;
            m_yMax = m_pGeom->Outline->MaxY;
        }
        m_thickness = m_pGeom->Thickness;
    }
    // If the control cannot be attached, the list has no window; the row helpers test for that and
    // do nothing.
    if (m_list.SubclassDlgItem(IDC_CUTOUTS, this))
    {
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        for (int i = 0; i < 5; ++i)
            m_list.InsertColumn(i, LoadResString(kColumnIds[i]), LVCFMT_LEFT,
                                i == 0 ? kNameColumnWidth : kValueColumnWidth);
        if (m_pGeom)
        {
            for (std::size_t i = 0; i < m_pGeom->Cutouts.size(); ++i)
            {
                const int row = m_list.InsertItem(static_cast<int>(i), CString());
                WriteRow(row, *m_pGeom->Cutouts[i]);
            }
        }
    }
    return CPropertyPage::OnInitDialog();
}

void CPcbGeomPage::WriteRow(int row, const CPcbBoardCutout_Rect& cutout)
{
    if (row < 0 || !m_list.GetSafeHwnd())
        return;
    // Without a units table the stored value is shown unconverted.
    auto shown = [&](double value)
    { return FormatPlainNumber(m_pUnits ? m_pUnits->ToDisplay(kPcbUnitLength, value, false) : value); };
    m_list.SetItemText(row, 0, cutout.Name);
    m_list.SetItemText(row, 1, shown(cutout.MinX));
    m_list.SetItemText(row, 2, shown(cutout.MaxX));
    m_list.SetItemText(row, 3, shown(cutout.MinY));
    m_list.SetItemText(row, 4, shown(cutout.MaxY));
}

void CPcbGeomPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    const TPcbRectFields outline{IDC_XMIN, IDC_XMAX, IDC_YMIN, IDC_YMAX,
                                 m_xMin,   m_xMax,   m_yMin,   m_yMax};
    DDX_Text(pDX, IDC_NAME, m_strName);
    ExchangeRect(pDX, outline, m_pUnits);
    DDX_UnitDouble(pDX, IDC_THICKNESS, m_thickness, m_pUnits, kPcbUnitLength, false);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The checks stand before the first write to the object or the board. A failed check must not
    // return here, because the code below stores the values without testing them again.
    CheckRect(pDX, outline);
    // Zero is refused as well as negative values.
    if (m_thickness <= 0.0)
        DDX_FailCtrl(pDX, IDC_THICKNESS, kPcbThicknessId);
    if (m_strName.IsEmpty())
        DDX_FailCtrl(pDX, IDC_NAME, kPcbValidNameId);
    if (CPcbObj* object = m_sheet.GetObject())
        object->SetName(m_strName);
    if (m_pGeom)
    {
        m_pGeom->Thickness = m_thickness;
        if (!m_pGeom->Outline)
            m_pGeom->Outline = std::make_unique<CPcbBoardOutline_Rect>();
        m_pGeom->Outline->MinX = m_xMin;
        m_pGeom->Outline->MinY = m_yMin;
        m_pGeom->Outline->MaxX = m_xMax;
        m_pGeom->Outline->MaxY = m_yMax;
    }
}

// The base call runs the saving data exchange and returns FALSE when it fails. The sheet is then
// told, and the page stays active.
BOOL CPcbGeomPage::OnKillActive()
{
    if (CPropertyPage::OnKillActive())
        return TRUE;
    m_sheet.SetPageLeaveFailed();
    return FALSE;
}

// Searches from the top, so the first selected row is returned; -1 means no selection or no list
// window.
int CPcbGeomPage::GetSelectedRow() const
{
    return m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// A negative row is ignored, which lets OnAdd and OnRemove pass on a failed insertion or an
// emptied list without a test of their own.
void CPcbGeomPage::SelectRow(int row)
{
    if (row < 0 || !m_list.GetSafeHwnd())
        return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

// The new cut-out belongs to this function while the dialog edits it, so cancelling destroys it
// and the board never sees it.
void CPcbGeomPage::OnAdd()
{
    if (!m_pGeom)
        return;
    auto cutout = std::make_unique<CPcbBoardCutout_Rect>();
    cutout->Name = LoadResStringOr(kNewCutoutNameId, "Cutout-1");
    cutout->MaxX = kNewCutoutSize;
    cutout->MaxY = kNewCutoutSize;
    CPcbCutoutDlg dialog(cutout.get(), this);
    if (dialog.DoModal() != IDOK)
        return;
    m_pGeom->Cutouts.push_back(std::move(cutout));
    const int row = m_list.GetSafeHwnd() ? m_list.InsertItem(m_list.GetItemCount(), CString()) : -1;
    // The local pointer is empty after the move, so the row is written from the vector's last
    // element.
    WriteRow(row, *m_pGeom->Cutouts.back());
    SelectRow(row);
    SetModified(TRUE);
}

void CPcbGeomPage::OnEdit()
{
    const int row = GetSelectedRow();
    if (!m_pGeom || row < 0 || row >= static_cast<int>(m_pGeom->Cutouts.size()))
        return;
    // The dialog writes into the vector's own element on OK, so only the row's texts need
    // refreshing afterwards.
    CPcbCutoutDlg dialog(m_pGeom->Cutouts[static_cast<std::size_t>(row)].get(), this);
    if (dialog.DoModal() != IDOK)
        return;
    WriteRow(row, *m_pGeom->Cutouts[static_cast<std::size_t>(row)]);
    SetModified(TRUE);
}

void CPcbGeomPage::OnRemove()
{
    const int row = GetSelectedRow();
    if (!m_pGeom || row < 0 || row >= static_cast<int>(m_pGeom->Cutouts.size()))
        return;
    if (AfxMessageBox(kRemoveCutoutId, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pGeom->Cutouts.erase(m_pGeom->Cutouts.begin() + row);
    m_list.DeleteItem(row);
    const int count = m_list.GetItemCount();
    // Selects the row that moved up into the gap, or the new last one. With three rows, removing
    // row 0 selects row 0 again, and removing row 2 leaves a count of 2 and selects row 1.
    // Removing the only row gives -1, which selects nothing.
    SelectRow(row < count ? row : count - 1);
    SetModified(TRUE);
}

void CPcbGeomPage::OnRemoveAll()
{
    if (!m_pGeom)
        return;
    if (AfxMessageBox(kRemoveAllCutoutsId, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pGeom->Cutouts.clear();
    if (m_list.GetSafeHwnd())
        m_list.DeleteAllItems();
    SetModified(TRUE);
}

void CPcbGeomPage::OnListDoubleClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Posted rather than called, so the list finishes its notification before the modal dialog
    // opens. A zero high word in the command equals BN_CLICKED, which is what the message map
    // expects. With no row selected, OnEdit simply returns.
    PostMessage(WM_COMMAND, IDC_EDIT, 0);
    if (pResult)
        *pResult = 0;
}

BOOL CPcbGeomPage::PreTranslateMessage(MSG* pMsg)
{
    // The keys are taken only when the message is aimed at the list, so Delete and Insert keep
    // their usual meaning in the edit fields. Returning TRUE stops the list from handling the key
    // too.
    if (pMsg->message == WM_KEYDOWN && m_list.GetSafeHwnd() &&
        pMsg->hwnd == m_list.GetSafeHwnd() &&
        (pMsg->wParam == VK_INSERT || pMsg->wParam == VK_DELETE))
    {
        PostMessage(WM_COMMAND, pMsg->wParam == VK_INSERT ? IDC_ADD : IDC_REMOVE, 0);
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}
