// The objects manager's tree: its rows and images, its reaction to the document's updates, and
// what clicks, keys, label edits and drags on it do.
#include "app/frame/CObjectsManagerView.h"

#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CToolBars.h"
#include "app/frame/IFrameApp.h"
#include "app/frame/MainMenu.h"

#include "document/CSorvikDoc.h"

#include "model/library/CObjLib.h"
#include "model/library/ILibraryHost.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObjDummy.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CNodeObjDummy.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/WindowUtils.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CResourceStore.h"
#include "platform/CStringTable.h"
#include "platform/window/CCmdUI.h"
#include "platform/window/CMenu.h"
#include "platform/window/CWinApp.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>

// Mirrors the document's node trees, three fixed settings groups and a list of mates as rows of a
// tree control, where the item data of a row is the address of its node. Changes in the document
// arrive through OnUpdate, which refills or repaints rows. User actions go the other way, mostly
// as posted commands that act on the current object, so a row is chosen before its command is
// posted. Two counters keep the directions apart: m_bUpdating mutes tree notifications caused by
// the view itself, and m_bChoosing stops the document's answer from moving the caret again.
// Because rows hold bare addresses, ForgetNode must hear of a dying node before the tree is read
// again.
IMPLEMENT_DYNAMIC(CObjectsManagerView, CTreeCtrl)

namespace
{
// Commands the view posts or handles.
constexpr UINT kCmdLibraryMenu = 10281;

// Update hints the view follows.
constexpr std::uint64_t kMateHints = kHintMates | kHintMoveCommitted;
// These hints make OnUpdate delete and insert the whole tree again, the mates group included.
constexpr std::uint64_t kHintRefill = kHintProjectLoaded | kHintTreeChanged | kHintObjLibChanged;
// The refill hints are part of this set because FillTree clears m_pCurrentRow, so the caret has to
// be placed afresh after it.
constexpr std::uint64_t kHintCaret = kHintRefill | kHintModeChanged | kHintCurrentObject;

constexpr UINT kStringGlobalSettings = 359;
constexpr UINT kStringMates = 1788;
constexpr int kMatesGroupImage = 69;
constexpr int kMateImage = 70;
constexpr int kMateMemberImage = 71;

/// Virtual keys the view reads beyond the layer's named ones.
constexpr UINT kKeyC = 'C';
// Virtual key codes of letters equal the upper-case characters whatever the Shift state, so one
// constant covers both cases of a letter.
constexpr UINT kKeyD = 'D';
constexpr UINT kKeyH = 'H';
constexpr UINT kKeyV = 'V';
constexpr UINT kKeyX = 'X';

// A string id of 0 means the row has no resource string and shows its literal text.
struct TFixedRow
{
    const char* text;
    UINT stringId;
    int image;
};

struct TFixedGroup
{
    const char* text;
    UINT stringId;
    int image;
    std::vector<TFixedRow> rows;
};

// The order matters. CreateSettingsRows numbers the groups upwards from kGlobalSettingsRow, and a
// row's position in its group becomes its tag, which OnDoubleClickAt uses as the page number of
// the settings sheet. Moving an entry therefore changes which page opens.
const std::array<TFixedGroup, 3>& FixedGroups()
{
    static const std::array<TFixedGroup, 3> groups = {{
        {"Global Settings",
         kStringGlobalSettings,
         51,
         {{"Environment", 0, 46},
          {"Fluid", 1953, 47},
          {"Flow", 1287, 48},
          {"Heat Transfer", 758, 49}}},
        {"Solver Settings",
         0,
         73,
         {{"Steady/Transient", 0, 74},
          {"Solver Selection", 0, 75},
          {"Listing File", 0, 76},
          {"Plot File", 0, 78},
          {"Restart File", 0, 77}}},
        {"Grid Settings", 0, 79, {{"Cell Distribution", 0, 80}, {"Parameters", 0, 81}}},
    }};
    return groups;
}

CString FixedText(const char* text, UINT stringId)
{
    // The literal doubles as the fallback for a string id that cannot be loaded.
    return stringId ? LoadResStringOr(stringId, text) : CString(text);
}

/// The remembered first page of the three settings sheets.
int g_settingsStartPage[3] = {0, 0, 0};

/// Appends the frames of a strip of `frameWidth`-pixel pictures to the list, the colour
/// `transparent` left clear; `count` frames in all, empty ones where the strip has none.
void AddStripImages(CImageList& list, UINT bitmapId, int frameWidth, int count,
                    std::uint32_t transparent)
{
    // The list's own image size sets the size of the added pictures, and a strip frame that is
    // larger is cut to it, while a smaller one leaves clear pixels around it.
    const CSize size = list.GetImageSize();
    TRgbPicture strip;
    const bool loaded = LoadResourcePicture(bitmapId, strip);
    for (int i = 0; i < count; ++i)
    {
        // Zero pixels have zero alpha, so whatever is not copied below stays clear.
        std::vector<std::uint32_t> pixels(static_cast<size_t>(size.cx) * size.cy, 0);
        if (loaded)
        {
            for (int y = 0; y < std::min(size.cy, strip.height); ++y)
            {
                const std::uint32_t* row = &strip.pixels[static_cast<size_t>(y) * strip.width];
                for (int x = 0; x < std::min(size.cx, frameWidth); ++x)
                {
                    // Frames lie side by side in the strip: with 16-pixel frames, column 3 of
                    // frame 2 is strip column 35. Columns past the strip's end stop the copy.
                    const int sx = i * frameWidth + x;
                    if (sx >= strip.width)
                        break;
                    const std::uint32_t rgb = row[sx];
                    // The strip's colours are compared without alpha, and a copied pixel gets full
                    // alpha so that it shows in the 32-bit list.
                    if (rgb != transparent)
                        pixels[static_cast<size_t>(y * size.cx + x)] = 0xFF000000u | rgb;
                }
            }
        }
        // A picture is added even when the strip failed to load, because later images are found by
        // index and a gap would shift them.
        list.Add(size.cx, size.cy, pixels);
    }
}

// The node must not be null. FillItem asks this for model rows, and the bold fixed rows are
// decided there.
bool IsBoldNode(const CNodeObj* node)
{
    return node->IsKindOf(RUNTIME_CLASS(CPackageObj)) ||
           node->IsKindOf(RUNTIME_CLASS(CEnclosureObj)) ||
           node->IsKindOf(RUNTIME_CLASS(CInteriorObj)) ||
           node->IsKindOf(RUNTIME_CLASS(CContainerObj)) || node->IsKindOf(RUNTIME_CLASS(CESideObj));
}

bool IsListed(const CNodeObj* node)
{
    // A node left out here takes its whole subtree with it, since InsertNodeItems returns before
    // it reaches the children.
    return !node->HasFlags(kPathHiddenFlags);
}

/// The menu resource of the view: its two pop-ups.
std::vector<TMenuNode> LoadViewMenu()
{
    const char* const path = "sorvik/menus/110-objects-manager.json";
    const auto data = CResourceStore::Find(path);
    // Both callers catch this exception and show no menu, so a missing resource does not end the
    // program.
    if (!data)
        throw std::runtime_error("the objects manager's menu resource is missing");
    return ParseMenuResource(*data, path);
}

/// The model's enclosure: the first enclosure among the package's children, else the package.
CNodeObj* ModelEnclosure(CSorvikDoc& document)
{
    CPackageObj* package = document.GetPackageRoot();
    if (!package)
        return nullptr;
    // The first child that is an enclosure wins. The package itself is the answer when there is
    // none, and null comes back only without a package.
    for (int i = 0; i < package->GetChildCount(); ++i)
    {
        if (CNodeObj* child = package->GetChild(i); child && child->AsEnclosureObj())
            return child;
    }
    return package;
}
} // namespace

// The handlers entered with the _EX macros return TRUE to end a notification here and FALSE to let
// the parent window see it as well.
BEGIN_MESSAGE_MAP(CObjectsManagerView, CTreeCtrl)
    ON_NOTIFY_REFLECT_EX(TVN_SELCHANGING, OnSelChanging)
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDED, OnItemExpanded)
    ON_NOTIFY_REFLECT_EX(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT_EX(TVN_ENDLABELEDIT, OnEndLabelEdit)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, OnDblClk)
    ON_NOTIFY_REFLECT_EX(TVN_BEGINDRAG, OnBeginDrag)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_COMMAND(ID_EDIT_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateRowEdit)
    ON_COMMAND(ID_EDIT_RENAME, OnRename)
    ON_UPDATE_COMMAND_UI(ID_EDIT_RENAME, OnUpdateRowEdit)
    ON_COMMAND(ID_EDIT_MATES, OnMates)
    ON_UPDATE_COMMAND_UI(ID_EDIT_MATES, OnUpdateMates)
    ON_COMMAND(ID_OBJECTS_COLLAPSE_BELOW, OnCollapseBelow)
    ON_COMMAND(kCmdLibraryMenu, OnLibraryMenu)
    ON_UPDATE_COMMAND_UI(kCmdLibraryMenu, OnUpdateLibraryMenu)
    ON_COMMAND(ID_OBJECTS_CONTEXT_MENU, OnNoMenu)
END_MESSAGE_MAP()

CObjectsManagerView::CObjectsManagerView(IFrameApp& app) : m_app(app)
{
    // The settings rows do not depend on a document, so they are made once here and inserted again
    // at each refill.
    CreateSettingsRows();
}

CObjectsManagerView::~CObjectsManagerView()
{
    Detach();
    // The rows go before the fixed nodes they name.
    if (GetSafeHwnd())
        UnsubclassWindow();
}

void CObjectsManagerView::Detach()
{
    // The drag goes first, because cancelling it closes the undo steps it opened in the document
    // and the library. The flags make a second call harmless, which matters as the frame calls
    // this on closing and the destructor calls it again.
    if (m_bDragging)
        CancelDrag();
    if (m_bListening)
        m_app.RemoveUpdateListener(this);
    m_bListening = false;
}

// ---- Images and rows ------------------------------------------------------------------------

int CObjectsManagerView::ItemImage(int icon, bool selectedMarker)
{
    // The overlay pictures fill the start of the list, so icon 5 is at kOverlayCount + 5, and its
    // variant with the marker lies kKindIcons further on.
    return kOverlayCount + icon + (selectedMarker ? kKindIcons : 0);
}

int CObjectsManagerView::StateImage(int appearance, bool selected, bool hasNotes)
{
    // Image 0 is the blank one, and the appearance must stay within 0 to 5 to keep the sums
    // distinct. Appearance 2, selected and with notes, gives 1 + 2 + 6 + 12 = 21.
    return 1 + appearance + (selected ? 6 : 0) + (hasNotes ? 12 : 0);
}

int CObjectsManagerView::GetRowKind(const CNodeObj* node)
{
    // Headings and leaves of the fixed groups are separate classes, so both casts are needed. A
    // null node fails both and is reported as kNodeRow, so callers that go on to use the node have
    // to check it for null themselves.
    if (const auto* group = dynamic_cast<const CGroupObjDummy*>(node))
        return group->GetKind();
    if (const auto* leaf = dynamic_cast<const CNodeObjDummy*>(node))
        return leaf->GetKind();
    return kNodeRow;
}

int CObjectsManagerView::GetRowValue(const CNodeObj* node)
{
    if (const auto* group = dynamic_cast<const CGroupObjDummy*>(node))
        return group->GetTag();
    if (const auto* leaf = dynamic_cast<const CNodeObjDummy*>(node))
        return leaf->GetTag();
    // A real model node has no tag. For the fixed rows the tag is the page number, the mate's
    // index, or a packed pair of member and mate index.
    return -1;
}

int CObjectsManagerView::HitImageLayer(bool stateImage, CPoint inImage) const
{
    // The point is relative to the picture, as TreeHitTestIcon delivers it. OnClickAt picks a
    // command by the layer found.
    return (stateImage ? m_layeredStateImages : m_layeredImages).HitTestLayer(inImage.x, inImage.y);
}

int CObjectsManagerView::GetSettingsStartPage(int kind)
{
    // The kind is used directly as an index into the three remembered pages, so the range check
    // has to come first. Other kinds get page 0.
    return kind >= kGlobalSettingsRow && kind <= kGridSettingsRow ? g_settingsStartPage[kind] : 0;
}

void CObjectsManagerView::CreateImageLists()
{
    constexpr std::uint32_t kMagenta = 0xFF00FF;
    // The overlay pictures must be added before the layered ones, since ItemImage counts the kind
    // icons from kOverlayCount.
    m_images.Create(kImageSize.cx, kImageSize.cy, ILC_COLOR32 | ILC_MASK, 32, 8);
    AddStripImages(m_images, kOverlayBitmap, kImageSize.cx, kOverlayCount, kMagenta);
    // Overlay numbers start at 1, because 0 in an item's state means no overlay.
    for (int i = 0; i < kOverlayCount; ++i)
        m_images.SetOverlayImage(i, i + 1);
    const CLayeredImageList::TLayer layers[] = {
        {0, CRect(1, 0, 17, 16), kKindBitmap, RGB(255, 255, 255)},
        {1, CRect(18, 1, 29, 15), kMarkerBitmap, RGB(255, 0, 255)},
    };
    m_layeredImages.Build(m_images, 2, layers);

    m_stateImages.Create(kStateImageSize.cx, kStateImageSize.cy, ILC_COLOR32 | ILC_MASK, 16, 0);
    // A state image index of 0 means that the item shows none, so a blank picture takes that place
    // and StateImage starts at 1.
    m_stateImages.Add(kStateImageSize.cx, kStateImageSize.cy,
                      std::vector<std::uint32_t>(
                          static_cast<size_t>(kStateImageSize.cx) * kStateImageSize.cy, 0));
    // The order of the layers matches the command table in OnClickAt, not their place from left to
    // right. The tick at x 1 to 11 is layer 1, the appearance picture at 13 to 28 is layer 0, and
    // the notes picture at 30 to 41 is layer 2.
    const CLayeredImageList::TLayer stateLayers[] = {
        {0, CRect(13, 0, 29, 16), kAppearanceBitmap, RGB(255, 0, 255)},
        {1, CRect(1, 3, 12, 14), kTickBitmap, RGB(255, 0, 255)},
        {2, CRect(30, 1, 42, 15), kNotesBitmap, RGB(255, 0, 255)},
    };
    m_layeredStateImages.Build(m_stateImages, 3, stateLayers);
}

void CObjectsManagerView::CreateSettingsRows()
{
    // The kinds are handed out by counting, so the settings kinds must be consecutive and in the
    // order of FixedGroups.
    int kind = kGlobalSettingsRow;
    for (const TFixedGroup& fixed : FixedGroups())
    {
        ObjRefHolder<CGroupObjDummy> group(new CGroupObjDummy(-1));
        group->SetKind(kind);
        group->SetImageIndex(fixed.image);
        group->SetName(FixedText(fixed.text, fixed.stringId));
        // The first argument sets flags and the second clears them. Without NODE_COLLAPSED the
        // group is opened when its rows are inserted.
        group->ModifyFlags(kFixedRowFlags, NODE_COLLAPSED);
        int value = 0;
        for (const TFixedRow& row : fixed.rows)
        {
            // The leaf's tag is its position in the group: "Flow", the third row of the first
            // group, gets 2.
            auto* leaf = new CNodeObjDummy(value++);
            leaf->SetKind(kind);
            leaf->SetImageIndex(row.image);
            leaf->SetName(FixedText(row.text, row.stringId));
            leaf->ModifyFlags(kFixedRowFlags, 0);
            group->AddChild(leaf);
        }
        m_settingsGroups.push_back(std::move(group));
        ++kind;
    }
}

BOOL CObjectsManagerView::AttachTree(HWND tree)
{
    CWndPeer* peer = CWndPeer::FromHandle(tree);
    // The window must belong to the platform layer and really be a tree view before it is
    // subclassed. On failure nothing has been changed and the frame closes the window.
    if (!peer || peer->GetKind() != EWndKind::TreeView || !SubclassWindow(tree))
        return FALSE;
    ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS);
    CreateImageLists();
    SetImageList(&m_images, TVSIL_NORMAL);
    SetImageList(&m_stateImages, TVSIL_STATE);
    // The flag guards against registering twice, and Detach uses it to unregister once.
    if (!m_bListening)
        m_bListening = m_app.AddUpdateListener(this);
    // A project-loaded hint sent to itself runs the ordinary refill, so the first filling also
    // sets the document and the caret. The null sender keeps it from being ignored as the view's
    // own notice.
    OnUpdate(nullptr, kHintProjectLoaded, nullptr);
    return TRUE;
}

CGroupObj* CObjectsManagerView::GetMatesGroup() const
{
    return m_pMatesGroup.Get();
}

CString CObjectsManagerView::GetRowPath(const CNodeObj* node) const
{
    const auto found = m_rowPaths.find(node);
    // Only rows of mates and their members with a node behind them have an entry, and other rows
    // yield an empty string.
    return found == m_rowPaths.end() ? CString() : found->second;
}

CNodeObj* CObjectsManagerView::NodeOf(HTREEITEM item) const
{
    // The pointer is the one FillItem stored and is valid only while that node lives.
    return item ? reinterpret_cast<CNodeObj*>(GetItemData(item)) : nullptr;
}

HTREEITEM CObjectsManagerView::FindItem(const CNodeObj* node) const
{
    if (!node || !GetSafeHwnd())
        return nullptr;
    // The search compares item data with the address, so a node that is not listed gives null.
    return TreeFindItemByData(GetSafeHwnd(), reinterpret_cast<DWORD_PTR>(node));
}

void CObjectsManagerView::SetDocument(CSorvikDoc* document)
{
    m_pDocument = document;
}

void CObjectsManagerView::FillItem(HTREEITEM item, CNodeObj* node)
{
    if (!item || !node)
        return;
    const int kind = GetRowKind(node);
    // An image index outside the range is pulled to the nearest icon, so -1 shows icon 0 instead
    // of reaching into the overlay pictures.
    const int icon = std::clamp(node->GetImageIndex(), 0, kKindIcons - 1);
    SetItemText(item, node->GetName());
    SetItemImage(item, ItemImage(icon, false), ItemImage(icon, true));
    int overlay = 0;
    // An item can carry one overlay, so the order decides: disabled hides locked, and locked hides
    // not aligned.
    if (node->HasFlags(NODE_DISABLED))
        overlay = kOverlayDisabled;
    else if (node->HasFlags(NODE_POS_LOCKED) && !node->HasFlags(NODE_NO_DELETE))
        overlay = kOverlayLocked;
    else if (kind == kMateMemberRow && m_pDocument)
    {
        // The tag holds the mate in its low 16 bits and the member above them: 131077 is member 2
        // of mate 5.
        const int value = GetRowValue(node);
        if (!m_pDocument->IsMateAligned(value & 0xFFFF, value >> 16))
            overlay = kOverlayNotAligned;
    }
    // The cast keeps the bold face to the headings of the settings groups, since their leaves have
    // the same kind.
    const bool bold = kind == kMatesGroupRow ||
                      (kind >= kGlobalSettingsRow && kind <= kGridSettingsRow &&
                       dynamic_cast<CGroupObjDummy*>(node)) ||
                      (kind == kNodeRow && IsBoldNode(node));
    // The mask names both properties, so an overlay or bold face left from an earlier fill is
    // cleared when it no longer applies.
    SetItemState(item, INDEXTOOVERLAYMASK(static_cast<UINT>(overlay)) | (bold ? TVIS_BOLD : 0),
                 TVIS_OVERLAYMASK | TVIS_BOLD);
    int state = 0;
    if (kind == kNodeRow)
    {
        // The flags are tested in order of precedence, so a node that is both hidden and wireframe
        // shows the hidden look.
        int appearance = kTypeColour;
        if (node->HasFlags(NODE_HIDDEN))
            appearance = kHiddenLook;
        else if (node->HasFlags(NODE_WIREFRAME))
            appearance = kWireframe;
        else if (node->HasFlags(NODE_CUSTOM_LOOK))
            appearance = kCustomLook;
        // Every combination is shown, beyond the 15 state images the item bits could hold.
        state = StateImage(appearance, node->HasFlags(NODE_SELECTED), node->GetNotes() != nullptr);
    }
    // Rows of the fixed groups and mates pass 0 here and get no state image, so clicks there have
    // no tick or notes to hit.
    SetItemStateImage(item, state);
    SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
}

HTREEITEM CObjectsManagerView::InsertNodeItems(CNodeObj* node, HTREEITEM parent)
{
    if (!node || !IsListed(node))
        return nullptr;
    // TVI_LAST keeps the rows in the order of the children, and FillItem then stores the node
    // behind the new item.
    const HTREEITEM item = InsertItem(node->GetName(), parent, TVI_LAST);
    FillItem(item, node);
    if (const CGroupObj* group = node->AsGroupObj())
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            InsertNodeItems(group->GetChild(i), item);
    }
    // Expanding comes after the children are inserted, because an item without children cannot be
    // opened. The notification it causes is ignored while m_bUpdating is raised.
    if (!node->HasFlags(NODE_COLLAPSED))
        Expand(item, TVE_EXPAND);
    return item;
}

void CObjectsManagerView::FillTree()
{
    // Painting is off until the tree is complete, which avoids flicker and drawing of half-filled
    // rows.
    SetRedraw(FALSE);
    DeleteAllItems();
    // The handle died with the rows. If it stayed set, RebuildMatesGroup would try to delete an
    // item that no longer exists.
    m_hMatesItem = nullptr;
    m_pCurrentRow = nullptr;
    if (m_pDocument)
    {
        InsertNodeItems(m_pDocument->GetObjLibRoot(), TVI_ROOT);
        InsertNodeItems(m_pDocument->GetComponentsRoot(), TVI_ROOT);
    }
    // The settings groups are shown even with no document open.
    for (const auto& group : m_settingsGroups)
        InsertNodeItems(group.Get(), TVI_ROOT);
    if (m_pDocument)
        InsertNodeItems(m_pDocument->GetPackageRoot(), TVI_ROOT);
    RebuildMatesGroup();
    SetRedraw(TRUE);
}

void CObjectsManagerView::RebuildMatesGroup()
{
    if (m_pDocument)
        m_pDocument->BeginUpdateBatch();
    // The mates rows are made anew each time, so which of them were collapsed is read from the old
    // rows first and carried over by index.
    bool groupCollapsed = false;
    std::vector<bool> mateCollapsed;
    if (CGroupObj* old = m_pMatesGroup.Get())
    {
        groupCollapsed = old->HasFlags(NODE_COLLAPSED);
        for (int i = 0; i < old->GetChildCount(); ++i)
            mateCollapsed.push_back(old->GetChild(i)->HasFlags(NODE_COLLAPSED));
    }
    // A current row among the mates is about to be destroyed with the old group, so the pointer is
    // dropped. Model and settings rows live on and stay current.
    const int currentKind = GetRowKind(m_pCurrentRow);
    if (currentKind >= kMatesGroupRow)
        m_pCurrentRow = nullptr;
    // The old items leave the tree while their nodes are still held by m_pMatesGroup, so the tree
    // has no item pointing at a dead row.
    if (m_hMatesItem)
        DeleteItem(m_hMatesItem);
    m_hMatesItem = nullptr;
    // The paths are keyed by the addresses of the old rows, which a new row could be given again.
    m_rowPaths.clear();

    ObjRefHolder<CGroupObjDummy> group(new CGroupObjDummy(-1));
    group->SetKind(kMatesGroupRow);
    group->SetName(FixedText("Mates", kStringMates));
    group->SetImageIndex(kMatesGroupImage);
    group->ModifyFlags(kFixedRowFlags | (groupCollapsed ? NODE_COLLAPSED : 0u),
                       groupCollapsed ? 0u : NODE_COLLAPSED);
    const int mates = m_pDocument ? m_pDocument->GetMateCount() : 0;
    for (int i = 0; i < mates; ++i)
    {
        CMateAnchor* anchor = m_pDocument->GetMate(i);
        CNodeObj* anchorNode = anchor ? anchor->GetNode() : nullptr;
        auto* mate = new CGroupObjDummy(i);
        mate->SetKind(kMateRow);
        mate->SetImageIndex(kMateImage);
        mate->SetName(anchorNode ? anchorNode->GetName() : CString());
        // A mate beyond the remembered ones starts collapsed: with two remembered, mates 0 and 1
        // keep their state and mate 2 is closed.
        const bool collapsed =
            static_cast<size_t>(i) >= mateCollapsed.size() || mateCollapsed[static_cast<size_t>(i)];
        mate->ModifyFlags(kFixedRowFlags | (collapsed ? NODE_COLLAPSED : 0u),
                          collapsed ? 0u : NODE_COLLAPSED);
        const CNodeObj* root = anchorNode;
        // The topmost ancestor of the anchor's node serves as the root for its own path and for
        // those of its members.
        while (root && root->GetParent())
            root = root->GetParent();
        if (anchorNode)
            m_rowPaths[mate] = GetNodePath(anchorNode, root, true);
        // A missing anchor still gets a row with an empty name, so that row positions keep
        // matching the document's mate indexes, but it has no members.
        for (int j = 0; anchor && j < anchor->GetMateCount(); ++j)
        {
            CMateObj* member = anchor->GetMate(j);
            CNodeObj* memberNode = member ? member->GetNode() : nullptr;
            // Member j of mate i is packed as j * 65536 + i, so member 2 of mate 5 is 131077. The
            // mate index must stay below 65536 or it would run into the member's part.
            auto* leaf = new CNodeObjDummy(j * 65536 + i);
            leaf->SetKind(kMateMemberRow);
            leaf->SetImageIndex(kMateMemberImage);
            leaf->SetName(memberNode ? memberNode->GetName() : CString());
            leaf->ModifyFlags(kFixedRowFlags, 0);
            if (memberNode)
                m_rowPaths[leaf] = GetNodePath(memberNode, root, true);
            mate->AddChild(leaf);
        }
        group->AddChild(mate);
    }
    // Without a window the rows are still built, and GetMatesGroup can hand them out.
    m_hMatesItem = GetSafeHwnd() ? InsertNodeItems(group.Get(), TVI_ROOT) : nullptr;
    // The old rows go after the tree let go of them.
    m_pMatesGroup = std::move(group);
    if (m_pDocument)
        m_pDocument->EndUpdateBatch(true);
}

void CObjectsManagerView::RefreshItems(HTREEITEM first)
{
    // The siblings are walked in a loop and their children by recursion, so a call with the root
    // item covers the whole tree and one with a first child covers just that branch.
    for (HTREEITEM item = first; item; item = GetNextSiblingItem(item))
    {
        CNodeObj* node = NodeOf(item);
        if (!node)
            continue;
        FillItem(item, node);
        // The open state follows the node's flag, which may have changed without the tree taking
        // part.
        if (ItemHasChildren(item))
            Expand(item, node->HasFlags(NODE_COLLAPSED) ? TVE_COLLAPSE : TVE_EXPAND);
        RefreshItems(GetChildItem(item));
    }
}

// ---- Updates --------------------------------------------------------------------------------

void CObjectsManagerView::ForgetNode(const CObject* node)
{
    // Compared by address only: the node is half destroyed already.
    const auto is = [node](const CNodeObj* held) { return held && held == node; };
    if (is(m_pCurrentRow))
        m_pCurrentRow = nullptr;
    if (is(m_pDropTarget))
        m_pDropTarget = nullptr;
    // CancelDrag also clears both drag pointers and closes the undo steps, so the drag cannot go
    // on with a node that is gone.
    if (is(m_pDragNode))
        CancelDrag();
    if (!GetSafeHwnd())
        return;
    // A tree's root going (the project emptied, a library closed) takes its rows with it at
    // once: until the refill nothing may read the nodes behind them, and a box shown in
    // between lets the tree be painted and asked. The rows of other nodes go with the refill
    // that the change announces; only the roots are looked at here, a whole tree being
    // destroyed one node at a time.
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
    {
        // The item data is compared as an address and the node is not read.
        if (reinterpret_cast<const CNodeObj*>(GetItemData(item)) == node)
        {
            // Deleting an item may make the tree choose another one, and the raised counter stops
            // OnSelChanging from passing that on to the document.
            ++m_bUpdating;
            DeleteItem(item);
            --m_bUpdating;
            break;
        }
    }
}

void CObjectsManagerView::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    // Deletions are handled before the other checks, so the held pointers are cleared even when
    // the window is gone or the view itself sent the notice. Hints that came along with the
    // deletion go on below.
    if ((hints & kHintNodeDeleted) && object)
    {
        ForgetNode(object);
        hints &= ~kHintNodeDeleted;
        if (!hints)
            return;
    }
    if (!GetSafeHwnd() || sender == this)
        return;
    SetDocument(m_app.GetCurrentDocument());
    CNodeObj* current = m_pDocument ? m_pDocument->GetCurrentObject() : nullptr;
    // This is a count and not a switch, because updates can nest, and the notifications must stay
    // muted until the outermost one ends.
    ++m_bUpdating;
    const int scroll = GetScrollPos(SB_VERT);
    // A refill already rebuilds the mates group, so the mate hints matter only without one.
    if (hints & kHintRefill)
        FillTree();
    else if (hints & kMateHints)
        RebuildMatesGroup();
    // While the user is choosing a row, the document reports the new current object back to here,
    // and m_bChoosing keeps that report from moving the caret.
    if ((hints & kHintCaret) && current != m_pCurrentRow && !m_bChoosing)
    {
        const HTREEITEM item = FindItem(current);
        SelectItem(item);
        // If the current object has no row, the caret is cleared and null is remembered, so a
        // later caret hint looks for the row again.
        m_pCurrentRow = item ? current : nullptr;
    }
    if (hints & kHintAppearance)
        RefreshItems(GetRootItem());
    if (hints & kHintCurrentData)
    {
        // Edited data changes the look of the current row and what lies below it, so the rest of
        // the tree is left alone.
        if (const HTREEITEM caret = GetSelectedItem())
        {
            FillItem(caret, NodeOf(caret));
            RefreshItems(GetChildItem(caret));
        }
    }
    // The tree keeps its place: scroll back to where it was.
    const int now = GetScrollPos(SB_VERT);
    // The distance is covered in single lines: from position 10 back to 7 takes three steps up.
    if (now != scroll)
        for (int i = now; i != scroll; i += now < scroll ? 1 : -1)
            SendMessage(WM_VSCROLL, now < scroll ? SB_LINEDOWN : SB_LINEUP);
    --m_bUpdating;
}

// ---- Choosing and clicking ------------------------------------------------------------------

BOOL CObjectsManagerView::OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // These changes of the caret come from the view's own work on the tree and not from the user,
    // so they are let through without telling the document.
    if (m_bUpdating)
        return FALSE;
    const auto* info = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    CNodeObj* node = NodeOf(info->itemNew.hItem);
    SetDocument(m_app.GetCurrentDocument());
    if (!node || !m_pDocument)
    {
        m_pCurrentRow = node;
        return FALSE;
    }
    // The earlier row is kept so that a refusal by the document can put it back.
    CNodeObj* const before = m_pCurrentRow;
    // The document's notice must not pull the caret back while it moves here.
    m_pCurrentRow = node;
    ++m_bChoosing;
    int accepted = 1;
    if (GetRowKind(node) == kNodeRow)
    {
        // In grid mode a row from the package's own tree leaves the mode as it is, while one from
        // elsewhere, such as the library, does not ask to keep it.
        const bool keepGridMode = m_pDocument->GetMode() == kModeGrid &&
                                  m_pDocument->GetPackageRoot() &&
                                  (node == m_pDocument->GetPackageRoot() ||
                                   node->IsDescendantOf(m_pDocument->GetPackageRoot()));
        accepted = m_pDocument->SetCurrentObject(node, true, !keepGridMode, true);
    }
    else
        (void)m_pDocument->SetCurrentObject(nullptr, true, true, true);
    --m_bChoosing;
    if (!accepted)
    {
        // A result of 1 makes the tree keep its old caret, and m_pCurrentRow has to agree with it.
        m_pCurrentRow = before;
        *pResult = 1;
        // The refusal is the answer; the parent is not asked again.
        return TRUE;
    }
    return FALSE;
}

std::vector<HTREEITEM> CObjectsManagerView::VisibleRange(HTREEITEM from, HTREEITEM to) const
{
    // The two ends may come in either order: among rows A, B, C, D both B to D and D to B give B,
    // C, D. Equal ends give that one row.
    std::vector<HTREEITEM> range;
    bool inside = false;
    for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item))
    {
        const bool end = item == from || item == to;
        if (end && !inside)
        {
            inside = true;
            range.push_back(item);
            if (from == to)
                break;
            continue;
        }
        if (inside)
        {
            range.push_back(item);
            if (end)
                break;
        }
    }
    return range;
}

void CObjectsManagerView::Post(UINT command)
{
    // The command is posted, so it runs after the click or key that caused it has been dealt with.
    PostMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CObjectsManagerView::OnClickAt(CPoint point, bool ctrl, bool shift)
{
    UINT flags = 0;
    CPoint inImage;
    const HTREEITEM item = TreeHitTestIcon(GetSafeHwnd(), point, flags, inImage);
    if (!item)
        return;
    std::vector<UINT> commands;
    if (flags & TVHT_ONITEMICON)
    {
        // Layer 0 is the kind picture, and a click on it toggles the disabled state. The marker
        // beside it has no command.
        if (HitImageLayer(false, inImage) == 0)
            commands.push_back(ID_EDIT_DISABLE);
    }
    else if (flags & TVHT_ONITEMSTATEICON)
    {
        // The index is the layer number from CreateImageLists: the appearance picture hides, the
        // tick selects, the notes picture opens the notes.
        static constexpr UINT kByLayer[] = {ID_VIEW_HIDE, ID_EDIT_TOGGLE_SELECTED,
                                            ID_EDIT_OBJNOTES};
        // A click between the pictures falls outside the table and must not be used as an index.
        const int layer = HitImageLayer(true, inImage);
        if (layer >= 0 && layer < 3)
            commands.push_back(kByLayer[layer]);
    }
    else if (flags & TVHT_ONITEMLABEL)
    {
        if (ctrl)
            commands.push_back(ID_EDIT_TOGGLE_SELECTED);
        else if (shift)
        {
            // A range starts at the row that is current before this click. Without such a row,
            // Shift acts as Ctrl does and toggles the clicked one.
            const HTREEITEM from = FindItem(m_pCurrentRow);
            if (!m_pCurrentRow || !from)
                commands.push_back(ID_EDIT_TOGGLE_SELECTED);
            else if (from != item)
            {
                SetDocument(m_app.GetCurrentDocument());
                for (HTREEITEM each : VisibleRange(from, item))
                {
                    CNodeObj* node = NodeOf(each);
                    // The range runs over whatever rows lie between its ends, so fixed rows, mates
                    // and the components root are left out of the selection.
                    if (!node || GetRowKind(node) != kNodeRow ||
                        (m_pDocument && node == m_pDocument->GetComponentsRoot()))
                        continue;
                    node->ModifyFlags(NODE_SELECTED, 0);
                }
                if (m_pDocument)
                    m_pDocument->GetSelection().UpdateSelectionAnchor(nullptr);
                // The flags were set directly on the nodes, so the ticks have to be drawn again
                // here. No command is posted in this case.
                RefreshItems(GetRootItem());
            }
        }
    }
    // The posted commands act on the clicked row as the current object: the row is chosen
    // first, as the click goes on to do; a refused choice posts nothing.
    if (commands.empty())
        return;
    // The document may refuse the choice in OnSelChanging, so the caret is read back as well as
    // the answer of SelectItem. Posting anyway would apply the command to the old object.
    if (item != GetSelectedItem() && (!SelectItem(item) || GetSelectedItem() != item))
        return;
    for (UINT command : commands)
        Post(command);
}

void CObjectsManagerView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // This runs before the tree's own handling, which moves the caret. Afterwards a Shift click
    // would find the clicked row as the start of its range.
    OnClickAt(point, (nFlags & MK_CONTROL) != 0, (nFlags & MK_SHIFT) != 0);
    Default();
}

BOOL CObjectsManagerView::OnDblClk(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    *pResult = 0;
    // The notification carries no position, so the middle of the caret's label stands for the
    // click, and a double click counts for the caret's row.
    CPoint point;
    const HTREEITEM caret = GetSelectedItem();
    CRect rect;
    if (caret && GetItemRect(caret, &rect, TRUE))
        point = rect.CenterPoint();
    OnDoubleClickAt(point);
    return FALSE;
}

void CObjectsManagerView::OnDoubleClickAt(CPoint point)
{
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    // Double clicks on the expand button, the indent or the empty area open nothing.
    if (!item || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return;
    CNodeObj* node = NodeOf(item);
    const int kind = GetRowKind(node);
    // The table is indexed by the settings kind, so its order must follow FixedGroups.
    static constexpr UINT kSheetCommands[] = {ID_PACKAGE_GLOBCOND, ID_SOLVER_SETTINGS,
                                              ID_GRID_SETTINGS};
    if (kind == kNodeRow)
        Post(ID_EDIT_PROPERTIES);
    else if (kind >= kGlobalSettingsRow && kind <= kGridSettingsRow &&
             dynamic_cast<CNodeObjDummy*>(node))
    {
        // The page is remembered before the command is posted, so GetSettingsStartPage already
        // gives the clicked row's page when the sheet opens.
        g_settingsStartPage[kind] = GetRowValue(node);
        // The solver settings sheet opens on the row's page.
        if (kind == kSolverSettingsRow && m_pDocument)
            m_pDocument->GetWindows().SetSettingsPageRequest(GetRowValue(node));
        Post(kSheetCommands[kind]);
    }
    else if (kind == kMateMemberRow)
        Post(ID_EDIT_MATES);
}

void CObjectsManagerView::OnRButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    OnRightClickAt(point);
}

void CObjectsManagerView::OnRightClickAt(CPoint point)
{
    const HTREEITEM item = HitTest(point);
    // The menu's commands act on the current object, so the row is chosen first, and a refused
    // choice shows no menu.
    if (!item || !SelectItem(item) || GetSelectedItem() != item)
        return;
    try
    {
        const std::vector<TMenuNode> menu = LoadViewMenu();
        // The second pop-up is the one for rows. The first belongs to the library button.
        if (menu.size() < 2)
            return;
        CPoint screen = point;
        // The mouse position is relative to the tree, while the menu is placed in screen
        // coordinates.
        ClientToScreen(&screen);
        TrackMenu(menu[1], screen, false);
    }
    catch (const std::runtime_error&)
    {
        // A program without the menu resource shows no menu.
    }
}

void CObjectsManagerView::TrackMenu(const TMenuNode& popup, CPoint screen, bool rightAligned)
{
    (void)rightAligned;
    // Each entry shows the state the command route gives it, as the main window's menus do.
    const auto addCommand = [this](CMenu& menu, const TMenuNode& entry)
    {
        // The probe goes through this view's own command route, so entries for mate rows are
        // enabled by the view before the document is asked.
        TToolCommandState probe = ProbeToolCommand(*this, entry.id);
        // The library's own entries need an open library; an unnamed one ("[]")
        // cannot be saved under its name.
        const CObjLib* library = m_app.GetObjLib();
        // This is applied after the probe and can only take a command away, not enable one the
        // route has refused.
        if ((entry.id == ID_OBJLIB_SAVE || entry.id == ID_OBJLIB_SAVE_AS ||
             entry.id == ID_OBJLIB_SYNCHRONIZE) &&
            !library)
            probe.enabled = false;
        if (entry.id == ID_OBJLIB_SAVE && library && library->GetName().Find("[]") >= 0)
            probe.enabled = false;
        menu.AppendMenu(MF_STRING | (probe.enabled ? MF_ENABLED : MF_GRAYED), entry.id, entry.text);
        if (probe.check > 0)
            menu.CheckMenuItem(entry.id, MF_CHECKED);
    };
    CMenu menu;
    BuildPopupMenu(menu, popup.items, addCommand);
    // The view is named as the menu's owner, so the chosen command comes back here and follows
    // OnCmdMsg.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// ---- Keys -----------------------------------------------------------------------------------

BOOL CObjectsManagerView::PreTranslateKeyDown(UINT key)
{
    if (key != VK_F2)
        return FALSE;
    // F2 counts as handled even with no caret, so it does not go on to the main window.
    if (const HTREEITEM caret = GetSelectedItem())
        EditLabel(caret);
    return TRUE;
}

void CObjectsManagerView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    // A negative key state means the key was down when this message was generated.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (nChar)
    {
    // The keys that return from this switch do not reach the tree's own handling in Default.
    case VK_SPACE:
        Post(ID_EDIT_TOGGLE_SELECTED);
        return;
    // Left goes straight to the parent, where the tree itself would first collapse an open row.
    case VK_LEFT:
        if (const HTREEITEM caret = GetSelectedItem())
            if (const HTREEITEM parent = GetParentItem(caret))
                SelectItem(parent);
        return;
    case VK_DELETE:
        // The command is sent and not posted, so the deletion is over when the focus is taken
        // back. The window is checked first, as the command may have ended it.
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_DELETE, 0), 0);
        if (GetSafeHwnd())
            SetFocus();
        return;
    case VK_F2:
        PreTranslateKeyDown(VK_F2);
        return;
    case kVkDivide:
        Post(ID_OBJECTS_COLLAPSE_BELOW);
        return;
    default:
        break;
    }
    // Shift is excluded here, so Ctrl+Shift+C and its like go to the tree.
    if (ctrl && !shift && (nChar == kKeyC || nChar == kKeyX || nChar == kKeyV))
    {
        Post(nChar == kKeyC ? ID_EDIT_COPY : nChar == kKeyX ? ID_EDIT_CUT : ID_EDIT_PASTE);
        return;
    }
    // D and H work with or without Shift. With Ctrl they fall through to Default.
    if (!ctrl && (nChar == kKeyD || nChar == kKeyH))
    {
        Post(nChar == kKeyD ? ID_EDIT_DISABLE : ID_VIEW_HIDE);
        return;
    }
    Default();
}

// ---- Expanding and label editing ------------------------------------------------------------

BOOL CObjectsManagerView::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // While the view fills or refreshes, the tree is opened from the nodes' flags, so writing the
    // state back would be pointless and could start another round.
    if (m_bUpdating)
        return FALSE;
    const auto* info = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    const HTREEITEM item = info->itemNew.hItem;
    CNodeObj* node = NodeOf(item);
    if (!node)
        return FALSE;
    // The notification comes after the change, so the item's state already tells whether it is now
    // open.
    const bool expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    SetDocument(m_app.GetCurrentDocument());
    // The document may announce the change to its listeners, and the counter keeps any expanding
    // this causes from being reported as the user's.
    ++m_bUpdating;
    // Model nodes go through the document, while fixed rows and mates belong to the view and keep
    // the flag on the row itself. RebuildMatesGroup reads it from there.
    if (GetRowKind(node) == kNodeRow && m_pDocument)
        m_pDocument->SetGroupOpen(node, expanded);
    else
        node->ModifyFlags(expanded ? 0u : NODE_COLLAPSED, expanded ? NODE_COLLAPSED : 0u);
    --m_bUpdating;
    if (!expanded)
        RefreshItems(GetChildItem(item));
    return FALSE;
}

BOOL CObjectsManagerView::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    const CNodeObj* node = NodeOf(info->item.hItem);
    // A result of 1 cancels the edit before the box opens, so the accelerators are not touched.
    if (!node || node->HasFlags(NODE_NO_RENAME))
    {
        *pResult = 1;
        return TRUE;
    }
    // Keys reach the edit box while it is open, not the main window's accelerators.
    m_bAcceleratorsTaken = true;
    // The main window may be absent or of another class, and the cast covers both.
    if (auto* frame = dynamic_cast<CMainFrameWnd*>(m_app.GetWinApp().GetMainWnd()))
        frame->SetAcceleratorsTaken(true);
    *pResult = 0;
    return TRUE;
}

BOOL CObjectsManagerView::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    // The accelerators are given back before the early return below, so an abandoned edit cannot
    // leave them switched off.
    m_bAcceleratorsTaken = false;
    if (auto* frame = dynamic_cast<CMainFrameWnd*>(m_app.GetWinApp().GetMainWnd()))
        frame->SetAcceleratorsTaken(false);
    *pResult = FALSE;
    SetDocument(m_app.GetCurrentDocument());
    // A null text means the edit was cancelled. The result is then FALSE and the tree keeps the
    // old label.
    if (!info->item.pszText || !m_pDocument)
        return TRUE;
    // The edited row is the caret, so its node is the current object.
    *pResult = m_pDocument->RenameCurrentObject(CString(info->item.pszText)) ? TRUE : FALSE;
    return TRUE;
}

// ---- Drag and drop --------------------------------------------------------------------------

BOOL CObjectsManagerView::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    BeginDrag(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem);
    return TRUE;
}

void CObjectsManagerView::BeginDrag(HTREEITEM item)
{
    CNodeObj* node = NodeOf(item);
    SetDocument(m_app.GetCurrentDocument());
    // One drag runs at a time, and only model rows the document allows can be dragged. Nothing has
    // been opened yet at this point, so leaving needs no cleaning up.
    if (m_bDragging || !m_pDocument || !node || GetRowKind(node) != kNodeRow ||
        !m_pDocument->CanDragNode(node))
        return;
    m_bDragging = 1;
    m_pDragNode = node;
    m_pDropTarget = nullptr;
    // The capture brings the mouse messages here even when the pointer leaves the tree, so the
    // release of the button is not missed.
    SetCapture();
    // Until the pointer moves, the edge scroll looks where the pointer is now, not where it
    // was last seen in an earlier drag.
    CPoint cursor;
    if (GetCursorPos(&cursor))
    {
        ScreenToClient(&cursor);
        m_lastPoint = cursor;
    }
    // The snapshot holds both trees: the drop may move the node from one to the other. With
    // the current object in the library, the model's enclosure is current while it is taken.
    if (m_pDocument->GetCurrentTree() == kTreeLibrary)
    {
        CNodeObj* previous = m_pDocument->GetCurrentObject();
        (void)m_pDocument->SelectNode(ModelEnclosure(*m_pDocument), false, true);
        // The undo step opens while the model's enclosure is current, and the earlier object
        // becomes current again right after. It stays open until the drop is performed or
        // CloseDragEdit ends it.
        m_pDocument->BeginUndoableEdit(1);
        (void)m_pDocument->SelectNode(previous, false, true);
    }
    else
        m_pDocument->BeginUndoableEdit(1);
    m_bDragLibraryStep = false;
    if (CObjLib* library = m_app.GetObjLib())
    {
        library->BeginUndoStep();
        // The flag records that a library step was opened, so CloseDragEdit does not end one that
        // this drag did not start.
        m_bDragLibraryStep = true;
    }
    // The timer scrolls the tree while the pointer rests near an edge, when no mouse messages
    // arrive.
    SetTimer(kDragTimer, kDragTimerPeriod);
}

int CObjectsManagerView::TrackDrag(CPoint point, bool ctrl)
{
    if (!m_bDragging || !m_pDocument)
        return 0;
    // Over empty space the item is null, which clears the highlight and the target and gives the
    // answer 0.
    const HTREEITEM item = HitTest(point);
    SelectDropTarget(item);
    m_pDropTarget = NodeOf(item);
    // With true as the third argument the document only tells what a drop would do, and EndDrag
    // repeats the call with false to carry it out. The answer 1 stands for a copy, 2 for a move
    // and 0 for no drop.
    const int answer =
        m_pDropTarget ? m_pDocument->MoveOrCopyNode(m_pDragNode, m_pDropTarget, true, ctrl) : 0;
    ::SetCursor(LoadCursor(nullptr, answer == 1   ? IDC_DRAGCOPY
                                    : answer == 2 ? IDC_DRAGMOVE
                                                  : IDC_NO));
    return answer;
}

void CObjectsManagerView::FinishDrag()
{
    // The flag is cleared first, so messages raised by the calls below find no drag to continue or
    // cancel. The drag pointers and the undo steps are left to the caller.
    m_bDragging = 0;
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
    SelectDropTarget(nullptr);
    KillTimer(kDragTimer);
    ::SetCursor(nullptr);
}

void CObjectsManagerView::CloseDragEdit()
{
    if (m_bDragLibraryStep)
    {
        // The library may have been closed during the drag, and then there is no step left to end.
        if (CObjLib* library = m_app.GetObjLib())
            library->EndUndoStep(false);
    }
    m_bDragLibraryStep = false;
    // The steps close in the reverse of the order in which BeginDrag opened them, the library's
    // first.
    if (m_pDocument)
        m_pDocument->EndUndoableEdit(0);
}

void CObjectsManagerView::EndDrag(CPoint point, bool ctrl)
{
    if (!m_bDragging)
        return;
    (void)TrackDrag(point, ctrl);
    // The pointers are copied and the members cleared before the drop, because the move may delete
    // nodes and change the tree while it runs.
    CNodeObj* const node = m_pDragNode;
    CNodeObj* const target = m_pDropTarget;
    FinishDrag();
    m_pDragNode = nullptr;
    m_pDropTarget = nullptr;
    // A performed drop closes the brackets itself.
    if (target && m_pDocument && m_pDocument->MoveOrCopyNode(node, target, false, ctrl) != 0)
    {
        // The performed drop has ended the library step too, so the flag is dropped without ending
        // it a second time.
        m_bDragLibraryStep = false;
        return;
    }
    CloseDragEdit();
}

void CObjectsManagerView::CancelDrag()
{
    // Several paths lead here, such as Detach, ForgetNode and a cancelled mode. Without a drag the
    // undo steps must not be touched.
    if (!m_bDragging)
        return;
    FinishDrag();
    m_pDragNode = nullptr;
    m_pDropTarget = nullptr;
    CloseDragEdit();
}

void CObjectsManagerView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        // The timer uses this position to scroll while the mouse is still.
        m_lastPoint = point;
        (void)TrackDrag(point, (nFlags & MK_CONTROL) != 0);
        return;
    }
    Default();
}

void CObjectsManagerView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        // Ctrl is read at the release, so it decides between copying and moving at that moment,
        // whatever it was at the start.
        EndDrag(point, (nFlags & MK_CONTROL) != 0);
        return;
    }
    Default();
}

void CObjectsManagerView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDragTimer)
        return;
    // A timer message can still be waiting when the drag has ended.
    if (!m_bDragging)
    {
        KillTimer(kDragTimer);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The band at each edge is as high as a horizontal scroll bar, and at least one pixel. With a
    // height of 300 and a band of 17, y 0 to 16 scrolls up and 283 to 299 scrolls down.
    const int edge = std::max(1, GetSystemMetrics(SM_CYHSCROLL));
    const CPoint p = m_lastPoint;
    // A pointer beside the tree does not scroll it. The same holds above and below it, as the
    // tests that follow accept only points inside.
    if (p.x < client.left || p.x >= client.right)
        return;
    if (p.y >= client.top && p.y < client.top + edge)
        SendMessage(WM_VSCROLL, SB_LINEUP);
    else if (p.y < client.bottom && p.y >= client.bottom - edge)
        SendMessage(WM_VSCROLL, SB_LINEDOWN);
    else
        return;
    (void)TrackDrag(p, GetKeyState(VK_CONTROL) < 0);
}

void CObjectsManagerView::OnCancelMode()
{
    // Windows sends this when something such as a message box takes over, and the drag must not
    // hold the capture or its undo steps any longer.
    CancelDrag();
    Default();
}

BOOL CObjectsManagerView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    (void)pWnd;
    (void)nHitTest;
    (void)message;
    // While dragging, the cursor chosen over the drop target stays.
    return m_bDragging ? TRUE : FALSE;
}

// ---- Commands -------------------------------------------------------------------------------

BOOL CObjectsManagerView::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                   AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The tree view's own handlers come first, then the document, then the application. This order
    // lets OnDelete handle mate rows before the document sees the command.
    if (CTreeCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CSorvikDoc* document = m_app.GetCurrentDocument();
        document && document->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_app.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CObjectsManagerView::OnDelete()
{
    CNodeObj* row = m_pCurrentRow;
    const int kind = GetRowKind(row);
    SetDocument(m_app.GetCurrentDocument());
    if ((kind == kMateRow || kind == kMateMemberRow) && m_pDocument)
    {
        const int value = GetRowValue(row);
        // Removing the mate leads to new mates rows, so the pointer to this one is dropped first.
        // Its value was already read above.
        m_pCurrentRow = nullptr;
        // A member index of -1 removes the whole mate, while a member row removes just its own
        // entry from the packed pair.
        if (kind == kMateRow)
            m_pDocument->RemoveMate(value, -1);
        else
            m_pDocument->RemoveMate(value & 0xFFFF, value >> 16);
        return;
    }
    // This view's handler has taken the command, so the document is called directly for it to
    // reach the model.
    if (m_pDocument)
        m_pDocument->OnCmdMsg(ID_EDIT_DELETE, CN_COMMAND, nullptr, nullptr);
}

void CObjectsManagerView::OnUpdateRowEdit(CCmdUI* pCmdUI)
{
    const int kind = GetRowKind(m_pCurrentRow);
    // Mate rows exist only in this view, so it answers for them itself. For other rows the
    // document decides.
    if (kind == kMateRow || kind == kMateMemberRow)
    {
        pCmdUI->Enable(TRUE);
        return;
    }
    if (CSorvikDoc* document = m_app.GetCurrentDocument())
        pCmdUI->DoUpdate(document, TRUE);
    else
        pCmdUI->Enable(FALSE);
}

void CObjectsManagerView::OnRename()
{
    if (const HTREEITEM caret = GetSelectedItem())
        EditLabel(caret);
}

bool CObjectsManagerView::IsMated(const CNodeObj* node) const
{
    if (!m_pDocument || !node)
        return false;
    // A node counts as mated when it is the anchor of a mate or one of its members, so both are
    // compared.
    for (int i = 0; i < m_pDocument->GetMateCount(); ++i)
    {
        const CMateAnchor* anchor = m_pDocument->GetMate(i);
        if (!anchor)
            continue;
        if (anchor->GetNode() == node)
            return true;
        for (int j = 0; j < anchor->GetMateCount(); ++j)
            if (anchor->GetMate(j) && anchor->GetMate(j)->GetNode() == node)
                return true;
    }
    return false;
}

void CObjectsManagerView::OnMates()
{
    SetDocument(m_app.GetCurrentDocument());
    if (!m_pDocument || !m_pCurrentRow)
        return;
    const int kind = GetRowKind(m_pCurrentRow);
    CString path;
    // A mate row is not a model node itself, so the path stored by RebuildMatesGroup for the node
    // behind it is used.
    if (kind == kMateRow || kind == kMateMemberRow)
        path = GetRowPath(m_pCurrentRow);
    else if (kind == kNodeRow)
    {
        // A model row has no stored path, so it is built here from the topmost ancestor down.
        const CNodeObj* root = m_pCurrentRow;
        while (root->GetParent())
            root = root->GetParent();
        path = GetNodePath(m_pCurrentRow, root, true);
    }
    else
        return;
    m_pDocument->GetWindows().ShowMatesCheck(path);
}

void CObjectsManagerView::OnUpdateMates(CCmdUI* pCmdUI)
{
    SetDocument(m_app.GetCurrentDocument());
    const int kind = GetRowKind(m_pCurrentRow);
    // The null check in IsMated covers the case of no current row, which GetRowKind reports as a
    // model row.
    pCmdUI->Enable(kind == kMateRow || kind == kMateMemberRow ||
                   (kind == kNodeRow && IsMated(m_pCurrentRow)));
}

void CObjectsManagerView::OnCollapseBelow()
{
    // The caret's row is closed together with the rows below it, so opening it again shows its
    // children collapsed.
    if (const HTREEITEM caret = GetSelectedItem())
        TreeExpandAll(GetSafeHwnd(), caret, TVE_COLLAPSE);
}

void CObjectsManagerView::OnLibraryMenu()
{
    try
    {
        const std::vector<TMenuNode> menu = LoadViewMenu();
        if (menu.empty())
            return;
        CPoint screen;
        CWnd* parent = GetParent();
        // The button is looked up in the tree's parent by the command's own number, which serves
        // as its control id.
        CWnd* button = parent ? parent->GetDlgItem(static_cast<int>(kCmdLibraryMenu)) : nullptr;
        CRect rect;
        if (button)
        {
            button->GetWindowRect(&rect);
            // The menu starts at the button's lower right corner, already in screen coordinates.
            // Without a button it opens at the middle of the tree, which has to be converted.
            screen = CPoint(rect.right, rect.bottom);
        }
        else
        {
            GetClientRect(&rect);
            screen = rect.CenterPoint();
            ClientToScreen(&screen);
        }
        TrackMenu(menu[0], screen, button != nullptr);
    }
    catch (const std::runtime_error&)
    {
    }
}

void CObjectsManagerView::OnUpdateLibraryMenu(CCmdUI* pCmdUI)
{
    const CSorvikDoc* document = m_app.GetCurrentDocument();
    // With no document open the button stays enabled, and it is greyed only while the document's
    // library dialog is open.
    pCmdUI->Enable(!document || !document->IsLibraryDialogOpen());
}

void CObjectsManagerView::OnNoMenu()
{
    // The command's menu was never set: it shows nothing.
}
