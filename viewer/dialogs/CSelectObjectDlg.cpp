// The viewer's Select Object dialog: the component tree and the chosen nodes.
#include "viewer/dialogs/CSelectObjectDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManNode.h"

#include "foundation/dialogs/WindowUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/FrameworkCommandIds.h"

#include <algorithm>

namespace quenvale
{

namespace
{
/// Image indexes from this to kBoldLast are groups of the model's structure, shown in bold.
constexpr int kBoldFirst = 16;
// The range is inclusive at both ends: Fill makes images 16 to 20 bold.
constexpr int kBoldLast = 20;
} // namespace

BEGIN_MESSAGE_MAP(CSelectObjectDlg, CDialog)
    ON_WM_SIZE()
    ON_NOTIFY(NM_DBLCLK, CSelectObjectDlg::kTree, OnTreeDoubleClick)
END_MESSAGE_MAP()

CSelectObjectDlg::CSelectObjectDlg(CPlot3DDoc& doc, CWnd* parent, bool multiple)
    : CDialog(kTemplateId, parent), m_doc(doc), m_bMultiple(multiple)
{
    m_layout.Init();
    // Each picture is composed of two layers side by side: the kind in columns 0 to 17 and the
    // selection mark in 17 to 30, which together fill the 30 pixel width of kImageSize. A change
    // to one width has to be carried into the other rectangle and that constant.
    m_images.Create(kImageSize.cx, kImageSize.cy, ILC_COLOR32 | ILC_MASK, 100, 50);
    const CLayeredImageList::TLayer layers[] = {
        {0, CRect(0, 0, 17, 16), kKindBitmap, RGB(255, 255, 255)},
        {1, CRect(17, 0, 30, 16), kMarkBitmap, RGB(255, 255, 255)},
    };
    (void)m_layered.Build(m_images, 2, layers);
}

CSelectObjectDlg::~CSelectObjectDlg() = default;

// Picks the composed picture for a node's kind with or without the mark. An index outside the kind
// pictures is clamped to the nearest one: with 25 kinds, 40 becomes 24. Taking at least one kind
// keeps the clamp's bounds in order when the layer is empty, and a negative lookup result falls
// back to image 0.
int CSelectObjectDlg::ImageOf(const CObjManNode& node, bool selected) const
{
    CLayeredImageList::CState state;
    const int kinds = std::max(1, m_layered.GetStateCount(0));
    state.states = {std::clamp(node.GetImageIndex(), 0, kinds - 1),
                    selected && m_layered.GetStateCount(1) > 1 ? 1 : 0};
    state.list = &m_layered;
    return std::max(0, m_layered.GetImageIndex(state));
}

HTREEITEM CSelectObjectDlg::FindItem(const CObjManNode* node) const
{
    if (!node || !m_tree.GetSafeHwnd())
        return nullptr;
    return TreeFindItemByData(m_tree.GetSafeHwnd(), reinterpret_cast<DWORD_PTR>(node));
}

// Inserts the node and then, depth first, its children, so the tree keeps the document's order.
// The item data holds the node's own pointer, which FindItem, DoDataExchange and OnOK rely on; the
// nodes must outlive the dialog's use of them.
void CSelectObjectDlg::Fill(CObjManNode* node, HTREEITEM parent)
{
    const HTREEITEM item = m_tree.InsertItem(node->GetName(), ImageOf(*node, false),
                                             ImageOf(*node, true), parent, TVI_LAST);
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
    const int image = node->GetImageIndex();
    if (image >= kBoldFirst && image <= kBoldLast)
        m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
    // Only component groups are opened: a component's parts are not offered on their own.
    if (auto* group = dynamic_cast<CObjManGroupComp*>(node))
        for (int i = 0; i < group->GetChildCount(); ++i)
            Fill(group->GetChild(i), item);
    // Expanding comes after the children are inserted, because a tree item without children cannot
    // be expanded.
    if (!(node->GetFlags() & CObjManNode::kCollapsed))
        m_tree.Expand(item, TVE_EXPAND);
}

const CDialogTemplate* CSelectObjectDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/361-select-object.json");
}

BOOL CSelectObjectDlg::OnInitDialog()
{
    (void)m_tree.SubclassDlgItem(kTree, this);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    m_tree.EnableMultiSelect(FALSE);
    if (CObjManGroupComp* root = m_doc.GetComponentsRoot())
    {
        // Redrawing is held back during the fill, so the control does not repaint for each
        // inserted item.
        m_tree.SetRedraw(FALSE);
        Fill(root, TVI_ROOT);
        m_tree.SetRedraw(TRUE);
    }
    // The tree has to be filled first: the base class runs DoDataExchange, which looks up the item
    // of m_pCurrentObject to place the caret. The caller's choice of single or multiple selection
    // is applied afterwards.
    CDialog::OnInitDialog();
    m_tree.EnableMultiSelect(m_bMultiple ? TRUE : FALSE);

    constexpr int kButton = ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT;
    static const CDlgAnchorLayout::TAnchor kAnchors[] = {
        {kTree, ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {IDOK, kButton},
        {IDCANCEL, kButton},
        {static_cast<int>(ID_HELP), kButton},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, kAnchors);
    SetMinTrackSize(kMinSize);
    return TRUE;
}

void CSelectObjectDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Without a tree window there is neither a caret to read nor an item to select.
    if (!m_tree.GetSafeHwnd())
        return;
    if (pDX->m_bSaveAndValidate)
    {
        // Saving takes the caret item only, even when several are selected; the full selection is
        // collected in OnOK. No caret gives null.
        const HTREEITEM caret = m_tree.GetSelectedItem();
        m_pCurrentObject =
            caret ? reinterpret_cast<CObjManNode*>(m_tree.GetItemData(caret)) : nullptr;
        return;
    }
    // A null node, or one the tree does not show, finds no item and leaves the caret where it is.
    if (const HTREEITEM item = FindItem(m_pCurrentObject))
    {
        (void)m_tree.SelectCaret(item);
        (void)m_tree.EnsureVisible(item);
    }
}

// Replaces the result with the nodes of the selected items, skipping items without a node. An
// empty selection still closes the dialog, with an empty result.
void CSelectObjectDlg::OnOK()
{
    m_result.clear();
    std::vector<HTREEITEM> selected;
    m_tree.GetSelectedList(selected);
    for (const HTREEITEM item : selected)
        if (auto* node = reinterpret_cast<CObjManNode*>(m_tree.GetItemData(item)))
            m_result.push_back(node);
    CDialog::OnOK();
}

void CSelectObjectDlg::OnSize(UINT, int, int)
{
    (void)m_layout.Apply();
}

// A double click accepts the current selection just as the OK button does.
void CSelectObjectDlg::OnTreeDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnOK();
}

} // namespace quenvale
