// The monitor probe and gauge picker.
#include "dialogs/editing/CProbeCollectDlg.h"

#include "ui/ResourceBitmaps.h"

#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/NodePaths.h"

#include <vector>

namespace
{
// Lets the user pick one monitored object and hands back its path as text. OnInitDialog prepares
// the list, FillList adds the rows, and OnOK copies the text of the selected row into m_strPath.
// Without a document the list stays empty.
constexpr int kImageSide = 16;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kNameColumnWidth = 240;
} // namespace

CProbeCollectDlg::CProbeCollectDlg(CSorvikDoc* document)
    : CDialog(IDD, nullptr), m_pDocument(document)
{
}

BOOL CProbeCollectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // If the list cannot be attached the dialog still opens; OnOK tests the list's handle and then
    // returns an empty path.
    if (!m_list.SubclassDlgItem(IDC_LIST, this))
        return TRUE;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE |
                            LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_images.Create(kImageSide, kImageSide, ILC_COLOR32 | ILC_MASK, 0, 8);
    (void)AddResourceStripImages(m_images, kKindBitmap, kImageSide, kWhite);
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.InsertColumn(0, "Name", LVCFMT_LEFT, kNameColumnWidth);
    FillList();
    return TRUE;
}

void CProbeCollectDlg::FillList()
{
    if (!m_pDocument)
        return;
    std::vector<CNodeObj*> nodes;
    m_pDocument->CollectMonitoredObjects(nodes, true);
    const CNodeObj* current = m_pDocument->GetCurrentObject();
    // Stops a repaint for each row; it must be switched on again after the loop.
    m_list.SetRedraw(FALSE);
    for (CNodeObj* node : nodes)
    {
        CString path;
        // The current object is left out, and so is a node without a path, since the path is the
        // result of the pick.
        if (node == current || !GetBoundNodePath(*m_pDocument, *node, path))
            continue;
        const int image = PropsCodeOf(node) == PROPS_MPO ? kProbeImage : kOtherImage;
        const int row = m_list.InsertItem(m_list.GetItemCount(), path, image);
        if (row >= 0)
            m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(node));
    }
    m_list.SetRedraw(TRUE);
}

void CProbeCollectDlg::OnOK()
{
    // Cleared first, so OK with no row or several rows selected gives an empty path. Callers must
    // test the path, not only IDOK.
    m_strPath.Empty();
    if (m_list.GetSafeHwnd() && m_list.GetSelectedCount() == 1)
    {
        const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
        if (row >= 0)
            m_strPath = m_list.GetItemText(row, 0);
    }
    EndDialog(IDOK);
}
