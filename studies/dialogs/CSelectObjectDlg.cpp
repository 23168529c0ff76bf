// The Select Object dialog: the tree filled from the root, the chosen objects in tree order.
#include "studies/dialogs/CSelectObjectDlg.h"

#include "model/tree/CContainerObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "ui/ResourceBitmaps.h"

#include "foundation/dialogs/WindowUtils.h"

#include "platform/window/FrameworkCommandIds.h"

#include <algorithm>

namespace
{
// Shows a node tree in a modal dialog and hands back the nodes selected when OK is pressed.
// OnInitDialog attaches the tree control, builds the pictures and lets Fill walk the nodes from
// the root. Fill stores each node's address as its item's data, which FindItem and OnOK need to
// get from node to item and back. Nodes are held as raw pointers, so they must outlive the dialog
// and its results. The two static icon helpers work on a caller's image list and need no open
// dialog.
constexpr std::uint32_t kMagenta = 0xFF00FF;

bool IsStructuralContainer(const CNodeObj& node)
{
    return node.IsKindOf(RUNTIME_CLASS(CPackageObj)) ||
           node.IsKindOf(RUNTIME_CLASS(CEnclosureObj)) ||
           node.IsKindOf(RUNTIME_CLASS(CInteriorObj)) ||
           node.IsKindOf(RUNTIME_CLASS(CContainerObj)) || node.IsKindOf(RUNTIME_CLASS(CESideObj));
}
} // namespace

BEGIN_MESSAGE_MAP(CSelectObjectDlg, CDialog)
    ON_WM_SIZE()
    ON_NOTIFY(NM_DBLCLK, CSelectObjectDlg::IDC_TREE, OnTreeDoubleClick)
END_MESSAGE_MAP()

CSelectObjectDlg::CSelectObjectDlg(CNodeObj* root, CWnd* parent, bool multiple,
                                   CNodeObj* preselect)
    : CDialog(IDD, parent), m_pRoot(root), m_pPreselect(preselect), m_bMultiple(multiple)
{
    m_layout.Init();
}

CSelectObjectDlg::~CSelectObjectDlg() = default;

void CSelectObjectDlg::MakeObjectKindIcons(CImageList& icons)
{
    (void)icons.DeleteImageList();
    icons.Create(kKindIconSquare, kKindIconSquare, ILC_COLOR32, kKindCount, 0);
    (void)AddResourceStripImagesOnWhite(icons, kKindBitmap, 16, kKindIconSquare, 0xFFFFFF);
    // A strip may hold more pictures than kKindCount. The extras go from the end, so the kept
    // indexes do not move: of 87 pictures, 86 and 85 are removed and 0 to 84 stay.
    while (icons.GetImageCount() > kKindCount)
        (void)icons.Remove(icons.GetImageCount() - 1);
}

int CSelectObjectDlg::ObjectKindIconOf(const CImageList& icons, const CNodeObj* object)
{
    // The empty list is tested first because its upper bound would be -1, and std::clamp needs a
    // range that is not reversed.
    if (!object || icons.GetImageCount() == 0)
        return -1;
    return std::clamp(object->GetImageIndex(), 0, icons.GetImageCount() - 1);
}

void CSelectObjectDlg::CreateImages()
{
    m_images.Create(kImageSize.cx, kImageSize.cy, ILC_COLOR32 | ILC_MASK, 32, 8);
    // Loaded into the still empty list, so the first overlay picture is image 0. It becomes
    // overlay 1, the number Fill asks for.
    m_nOverlays = AddResourceStripImages(m_images, kOverlayBitmap, kImageSize.cx, kMagenta);
    if (m_nOverlays > 0)
        m_images.SetOverlayImage(0, 1);
    // The layers lie side by side in the 30 pixel picture: the kind in columns 1 to 16, the marker
    // in 18 to 28. Their order is the order of the states in ImageOf.
    const CLayeredImageList::TLayer layers[] = {
        {0, CRect(1, 0, 17, 16), kKindBitmap, RGB(255, 255, 255)},
        {1, CRect(18, 1, 29, 15), kMarkerBitmap, RGB(255, 0, 255)},
    };
    (void)m_layered.Build(m_images, 2, layers);
}

int CSelectObjectDlg::ImageOf(const CNodeObj& node, bool selected) const
{
    // At least 1, so the clamp below keeps a valid range when the kind layer has no states. With
    // 85 states an index of 90 gives 84.
    const int kinds = std::max(1, m_layered.GetStateCount(0));
    const int kind = std::clamp(node.GetImageIndex(), 0, std::min(kinds, kKindCount) - 1);
    CLayeredImageList::CState state;
    state.states = {kind, selected && m_layered.GetStateCount(1) > 1 ? 1 : 0};
    state.list = &m_layered;
    return std::max(0, m_layered.GetImageIndex(state));
}

HTREEITEM CSelectObjectDlg::FindItem(const CNodeObj* node) const
{
    if (!node || !m_tree.GetSafeHwnd())
        return nullptr;
    return TreeFindItemByData(m_tree.GetSafeHwnd(), reinterpret_cast<DWORD_PTR>(node));
}

// Depth first, each node before its children. CreateImages must have run, since ImageOf reads the
// layers it builds.
void CSelectObjectDlg::Fill(CNodeObj* node, HTREEITEM parent)
{
    if (!node)
        return;
    const HTREEITEM item = m_tree.InsertItem(node->GetName(), ImageOf(*node, false),
                                             ImageOf(*node, true), parent, TVI_LAST);
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
    const UINT overlay = node->HasFlags(NODE_DISABLED) ? INDEXTOOVERLAYMASK(1) : 0;
    // The mask names the overlay and bold bits alone, so the item's other state bits stay as they
    // are.
    m_tree.SetItemState(item, overlay | (IsStructuralContainer(*node) ? TVIS_BOLD : 0),
                        TVIS_OVERLAYMASK | TVIS_BOLD);
    // Only remembered here; OnInitDialog selects it once the tree is complete. It stays null for a
    // node Fill does not reach, such as a part of a parametric object.
    if (node == m_pPreselect)
        m_hPreselect = item;
    // The parts a parametric object makes are its own business: it is chosen as a whole.
    CGroupObj* group = node->AsGroupObj();
    if (group && !node->AsParametricObj())
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            Fill(group->GetChild(i), item);
    }
    // Comes after the loop because an item without children has nothing to expand.
    if (!node->HasFlags(NODE_COLLAPSED))
        m_tree.Expand(item, TVE_EXPAND);
}

BOOL CSelectObjectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    (void)m_tree.SubclassDlgItem(IDC_TREE, this);
    CreateImages();
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    m_hPreselect = nullptr;
    Fill(m_pRoot, TVI_ROOT);
    // The preselected item is selected in single-select mode; the caller's mode is set only
    // afterwards.
    m_tree.EnableMultiSelect(FALSE);
    if (m_hPreselect)
    {
        m_tree.SelectItem(m_hPreselect);
        m_tree.EnsureVisible(m_hPreselect);
    }
    m_tree.EnableMultiSelect(m_bMultiple ? TRUE : FALSE);

    constexpr int kButton = ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT;
    static const CDlgAnchorLayout::TAnchor kAnchors[] = {
        {IDC_TREE, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {IDOK, kButton},
        {IDCANCEL, kButton},
        {static_cast<int>(ID_HELP), kButton},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, kAnchors);
    SetMinTrackSize(kMinSize);
    return TRUE;
}

void CSelectObjectDlg::OnSize(UINT, int, int)
{
    (void)m_layout.Apply();
}

void CSelectObjectDlg::OnOK()
{
    // Cleared so that a second run does not add to the first. Nothing is sorted here: the order of
    // the result is the one GetSelectedList delivers.
    m_chosen.clear();
    std::vector<HTREEITEM> selected;
    m_tree.GetSelectedList(selected);
    for (const HTREEITEM item : selected)
        if (auto* node = reinterpret_cast<CNodeObj*>(m_tree.GetItemData(item)))
            m_chosen.push_back(node);
    EndDialog(IDOK);
}

void CSelectObjectDlg::OnCancel()
{
    m_chosen.clear();
    EndDialog(IDCANCEL);
}

void CSelectObjectDlg::OnTreeDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnOK();
}
