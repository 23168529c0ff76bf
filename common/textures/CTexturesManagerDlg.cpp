// The textures manager: the tree of library folders, the thumbnails of the chosen folder, the
// library, folder and texture commands, their menus' update rules and renaming in place.
#include "common/textures/CTexturesManagerDlg.h"

#include "common/textures/CTexture.h"
#include "common/textures/CTextureManagerDlgEdit.h"
#include "common/textures/CTexturePropsDlg.h"
#include "common/textures/CTexturesFolder.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "ui/CBitmapPreviewDlg.h"
#include "ui/MenuResource.h"
#include "ui/CTestEnableCmdUI.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/DialogUtils.h"
#include "foundation/dialogs/WindowUtils.h"

#include "platform/CStringTable.h"
#include "platform/image/ImageImport.h"
#include "platform/paint/CBitmap.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CMenu.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/DDX.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace
{
// Shows the container's libraries as a tree and the chosen folder's textures as thumbnails, hands
// each command to the container and then refills the views from its new state. Every tree item and
// list row carries the pointer of its object as item data, which leads back from a click to a
// folder or texture. A change in the tree sets the selected folder and library, refills the list,
// rebuilds m_selection and ends in UpdateButtons, whose button states most texture menu rules
// read. While code changes the views itself, m_bFilling keeps their notices from running that
// chain halfway.
constexpr int IDD_TEXTURES_MANAGER = 299;
constexpr int IDC_NEW_FOLDER = 10812;
constexpr int IDC_ADD_TEXTURES = 10813;
constexpr int IDC_DELETE = 10756;
constexpr int IDC_PROPERTIES = 10815;
constexpr int IDC_PREVIEW = 10888;
constexpr int IDC_LIBRARY_MENU = 10869;
constexpr int IDC_TREE = 10809;
constexpr int IDC_LIST = 10868;

constexpr UINT IDR_LIBRARY_MENU = 4721;
constexpr UINT IDR_TEXTURE_MENU = 4722;

constexpr unsigned kIdNewFolderName = 4707;
constexpr unsigned kIdLibraryFilter = 4713;
constexpr unsigned kIdImageFilter = 1166;

/// What the dialog keeps from one opening to the next within a run: the object of the tree
/// item selected last and whether each folder's item was expanded. The objects are only
/// compared with the items' data, never followed, so a library closed meanwhile does no harm.
struct TTreeState
{
    const CObject* lastSelected = nullptr;
    // A folder without an entry is shown collapsed.
    std::map<const CObject*, bool> expanded;
};

TTreeState& TreeState()
{
    // One record for the whole process, shared by every dialog object and made on first use.
    static TTreeState state;
    return state;
}

bool IsReadOnlyTexture(const CTexture* texture)
{
    // A null texture and one outside any library count as read-only, so callers need no separate
    // test before they refuse an edit.
    return !texture || !texture->GetLibrary() || texture->GetLibrary()->IsReadOnly();
}

/// How the source pixels along one axis make up each target pixel when a picture is reduced
/// by averaging areas: per target pixel the first source pixel and the weights (in 1/65536,
/// summing to exactly 65536, so a plain colour stays exactly that colour).
struct TAreaTaps
{
    std::vector<int> first;
    std::vector<int> count;
    // The weights of all target pixels lie end to end; those of pixel i begin at offset[i] and
    // number count[i].
    std::vector<std::uint32_t> weights;
    std::vector<int> offset;

    TAreaTaps(int source, int target)
    {
        // Reducing 5 pixels to 2 gives a step of 2.5. Target 0 covers pixels 0 to 2 with weights
        // 26214, 26214 and 13108; target 1 covers 2 to 4 with 13107, 26214 and 26215. The target
        // size must not be zero.
        const double step = static_cast<double>(source) / target;
        for (int i = 0; i < target; ++i)
        {
            const double lo = i * step;
            // Bounded by the source size, as the product can round to slightly more than it.
            const double hi = std::min<double>(source, (i + 1) * step);
            const int from = std::min(source - 1, static_cast<int>(lo));
            // The last pixel touched: hi = 2.5 gives pixel 2, while hi = 2.0 gives pixel 1,
            // because pixel 2 only begins there. It is never less than `from`, so each target
            // pixel has at least one tap.
            const int to = std::max(from, std::min(source - 1, static_cast<int>(std::ceil(hi)) - 1));
            first.push_back(from);
            count.push_back(to - from + 1);
            offset.push_back(static_cast<int>(weights.size()));
            std::uint32_t given = 0;
            for (int k = from; k <= to; ++k)
            {
                const double overlap = std::min<double>(hi, k + 1) - std::max<double>(lo, k);
                // The last tap takes whatever is left, which makes up for the fractions cut off
                // before it; otherwise the sums would fall short and the picture would darken.
                std::uint32_t w = k == to ? 65536u - given
                                          : static_cast<std::uint32_t>(overlap / (hi - lo) * 65536.0);
                // Keeps `given` from passing 65536, where the unsigned subtraction would wrap
                // round.
                w = std::min(w, 65536u - given);
                weights.push_back(w);
                given += w;
            }
        }
    }
};

/// The picture reduced to width x height by averaging the area each target pixel covers, as a
/// half-tone stretch reduces (every source pixel counts, so fine patterns do not alias). Done
/// in two passes with integer weights: the thumbnails of a large folder are made in one go.
TDibImage ReduceByArea(const TDibImage& image, int width, int height)
{
    const TAreaTaps across(image.width, width);
    const TAreaTaps down(image.height, height);
    // Rows of the source reduced across, each value times 256 (so within 16 bits); every
    // entry is written before it is read, so the buffer is not cleared first.
    const std::unique_ptr<std::uint16_t[]> rows(
        new std::uint16_t[static_cast<std::size_t>(image.height) * width * 3]);
    for (int y = 0; y < image.height; ++y)
    {
        const std::uint8_t* const src = image.PixelFromTop(0, y);
        std::uint16_t* const out = rows.get() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x)
        {
            // The weights sum to 65536, so a channel reaches at most 255 x 65536, well within 32
            // bits.
            std::uint32_t sum[3] = {0, 0, 0};
            const std::uint32_t* w = across.weights.data() + across.offset[x];
            const std::uint8_t* p = src + static_cast<std::size_t>(across.first[x]) * 3;
            for (int k = 0; k < across.count[x]; ++k, p += 3)
            {
                sum[0] += w[k] * p[0];
                sum[1] += w[k] * p[1];
                sum[2] += w[k] * p[2];
            }
            // Dropping only 8 of the 16 weight bits keeps a fraction for the second pass; 128 is
            // half of the part dropped and rounds.
            for (int c = 0; c < 3; ++c)
                out[x * 3 + c] = static_cast<std::uint16_t>((sum[c] + 128) >> 8);
        }
    }
    TDibImage result;
    result.Allocate(width, height);
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* const dst = result.PixelFromTop(0, y);
        const std::uint32_t* w = down.weights.data() + down.offset[y];
        // Down the picture the three channels need no telling apart, so each byte of the row is
        // treated as its own column.
        for (int x = 0; x < width * 3; ++x)
        {
            // At most 255 x 256 x 65536: within 32 bits.
            std::uint32_t sum = 0;
            const std::uint16_t* in =
                rows.get() + static_cast<std::size_t>(down.first[y]) * width * 3 + x;
            // Each step moves one full row down in the buffer, staying in the same column and
            // channel.
            for (int k = 0; k < down.count[y]; ++k, in += static_cast<std::size_t>(width) * 3)
                sum += w[k] * std::uint32_t(*in);
            // Removes the 8 bits kept by the first pass and the 16 of the weights. A plain 200 is
            // stored as 51200, sums to 51200 x 65536 and comes back as exactly 200.
            dst[x] = static_cast<std::uint8_t>((sum + (1u << 23)) >> 24);
        }
    }
    return result;
}

/// A reduction by the same power of two across and down, drawn straight into the thumbnail
/// (rows of `stride` pixels from `out`): each pixel is then the rounded mean of a k x k box,
/// exactly what ReduceByArea's weighted taps give for such a factor (their weights are equal
/// powers of two), summed without them. Textures are mostly powers of two on a side, so most
/// thumbnails take this way. False, with nothing drawn, when the sizes are not such a
/// reduction.
bool ReduceByPowerOfTwo(const TDibImage& image, int width, int height, std::uint32_t* out,
                        int stride)
{
    // Both sides must divide without remainder. The test for zero comes first, since it guards the
    // divisions.
    if (width <= 0 || height <= 0 || image.width % width != 0 || image.height % height != 0)
        return false;
    const int k = image.width / width;
    // 512 x 256 to 128 x 64 passes with k = 4, while 512 x 256 to 128 x 128 fails because the
    // factors differ. Equal sizes (k = 1) are left to the caller, and k & (k - 1) is zero only for
    // powers of two.
    if (image.height / height != k || k < 2 || k > 256 || (k & (k - 1)) != 0)
        return false;
    int shift = 0;
    // Finds the shift that divides by the k x k pixels of a box: k = 4 gives 16 pixels, a shift of
    // 4 and a rounding half of 8.
    while ((1 << shift) < k * k)
        ++shift;
    const std::uint32_t half = 1u << (shift - 1);
    // Takes sums in the source's blue, green, red order and packs an opaque pixel with red above
    // green above blue. The rounded mean cannot exceed 255, so no channel spills into the next.
    auto pixel = [&](std::uint32_t b, std::uint32_t g, std::uint32_t r) {
        return 0xFF000000u | (((r + half) >> shift) << 16) | (((g + half) >> shift) << 8) |
               ((b + half) >> shift);
    };
    // At most 255 x 256 x 256 per sum: within 32 bits.
    std::vector<std::uint32_t> sums(k == 2 ? 0 : static_cast<std::size_t>(width) * 3);
    // Counts the pixel bytes only, so padding at the end of a row is not summed.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    for (int y = 0; y < height; ++y)
    {
        std::uint32_t* const row = out + static_cast<std::size_t>(y) * stride;
        if (k == 2)
        {
            // The factor two has its own loop without the sums buffer: bytes 0 and 3 of both rows
            // are the four blues of a box, and six bytes lead to the next box.
            const std::uint8_t* a = image.PixelFromTop(0, 2 * y);
            const std::uint8_t* b = image.PixelFromTop(0, 2 * y + 1);
            for (int x = 0; x < width; ++x, a += 6, b += 6)
                row[x] = pixel(a[0] + a[3] + b[0] + b[3], a[1] + a[4] + b[1] + b[4],
                               a[2] + a[5] + b[2] + b[5]);
            continue;
        }
        // The sums belong to one target row and start afresh for each.
        std::fill(sums.begin(), sums.end(), 0u);
        for (int r = 0; r < k; ++r)
        {
            const std::uint8_t* src = image.PixelFromTop(0, y * k + r);
            // Maps a source byte to its target channel: with k = 4, byte 17 is channel 2 of pixel
            // 5, which falls into target pixel 1 and so into sums[5].
            for (std::size_t i = 0; i < rowBytes; ++i)
                sums[(i / 3) / static_cast<std::size_t>(k) * 3 + i % 3] += src[i];
        }
        for (int x = 0; x < width; ++x)
            row[x] = pixel(sums[3 * x], sums[3 * x + 1], sums[3 * x + 2]);
    }
    return true;
}

/// A picture in the bitmap form the preview shows.
std::unique_ptr<CBitmap> ToBitmap(const TDibImage& image)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    // A positive height means rows stored bottom first, the order the copy below counts on.
    info.bmiHeader.biHeight = image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    auto bitmap = std::make_unique<CBitmap>();
    // The rows are copied as one block, so the call gives up with null when the two row lengths
    // differ.
    if (!bitmap->CreateDIBSection(&info, &bits) || !bits ||
        static_cast<std::size_t>(bitmap->GetStride()) != image.Stride())
        return nullptr;
    // Both keep their rows bottom first, padded alike.
    std::memcpy(bits, image.bits.data(), image.bits.size());
    return bitmap;
}

// The tree and the list tell the dialog when they get the focus and when F2 is pressed, as
// the native controls' notifications would.
class CManagerTree : public CTreeCtrl
{
public:
    // The dialog owns this control, so the reference stays valid for the control's life.
    explicit CManagerTree(CTexturesManagerDlg& owner) : m_owner(owner) {}

protected:
    void OnSetFocus(CWnd* pOldWnd)
    {
        (void)pOldWnd;
        m_owner.OnViewFocus(false);
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        // F2 is not passed to the base class: editing by key starts only through OnViewKey, which
        // first checks that no editor is open.
        if (nChar == VK_F2)
            m_owner.OnViewKey(nChar);
        else
            CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    }

    DECLARE_MESSAGE_MAP()

private:
    CTexturesManagerDlg& m_owner;
};

BEGIN_MESSAGE_MAP(CManagerTree, CTreeCtrl)
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CManagerList : public CListCtrl
{
public:
    explicit CManagerList(CTexturesManagerDlg& owner) : m_owner(owner) {}

protected:
    void OnSetFocus(CWnd* pOldWnd)
    {
        (void)pOldWnd;
        // The argument tells the views apart: true for the list, false for the tree.
        m_owner.OnViewFocus(true);
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        // The same split as in the tree, so F2 in both views goes through one check.
        if (nChar == VK_F2)
            m_owner.OnViewKey(nChar);
        else
            CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    }

    DECLARE_MESSAGE_MAP()

private:
    CTexturesManagerDlg& m_owner;
};

BEGIN_MESSAGE_MAP(CManagerList, CListCtrl)
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()
} // namespace

// The update entries are what ShowMenu asks, through CTestEnableCmdUI, to grey the items of a menu
// before it opens.
BEGIN_MESSAGE_MAP(CTexturesManagerDlg, CDialog)
    ON_BN_CLICKED(IDC_NEW_FOLDER, OnNewFolder)
    ON_BN_CLICKED(IDC_ADD_TEXTURES, OnAddTextures)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_PROPERTIES, OnProperties)
    ON_BN_CLICKED(IDC_PREVIEW, OnPreview)
    ON_BN_CLICKED(IDC_LIBRARY_MENU, OnLibraryMenu)
    ON_COMMAND(ID_NEW_LIBRARY, OnNewLibrary)
    ON_COMMAND(ID_OPEN_LIBRARY, OnOpenLibrary)
    ON_COMMAND(ID_CLOSE_LIBRARY, OnCloseLibrary)
    ON_COMMAND(ID_SAVE_LIBRARY, OnSaveLibrary)
    ON_COMMAND(ID_SAVE_LIBRARY_AS, OnSaveLibraryAs)
    ON_COMMAND(ID_TEXTURE_SELECT, OnMenuSelect)
    ON_COMMAND(ID_TEXTURE_PREVIEW, OnMenuPreview)
    ON_COMMAND(ID_TEXTURE_DELETE, OnMenuDelete)
    ON_COMMAND(ID_TEXTURE_RENAME, OnMenuRename)
    ON_COMMAND(ID_TEXTURE_PROPERTIES, OnMenuProperties)
    ON_UPDATE_COMMAND_UI(ID_NEW_LIBRARY, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_OPEN_LIBRARY, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_CLOSE_LIBRARY, OnUpdateNotStandard)
    ON_UPDATE_COMMAND_UI(ID_SAVE_LIBRARY_AS, OnUpdateNotStandard)
    ON_UPDATE_COMMAND_UI(ID_SAVE_LIBRARY, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_TEXTURE_SELECT, OnUpdateSelect)
    ON_UPDATE_COMMAND_UI(ID_TEXTURE_PREVIEW, OnUpdatePreview)
    ON_UPDATE_COMMAND_UI(ID_TEXTURE_DELETE, OnUpdateDelete)
    ON_UPDATE_COMMAND_UI(ID_TEXTURE_RENAME, OnUpdateRename)
    ON_UPDATE_COMMAND_UI(ID_TEXTURE_PROPERTIES, OnUpdateProperties)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnTreeSelChanged)
    ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_TREE, OnTreeBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDIT, IDC_TREE, OnTreeEndLabelEdit)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnListItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, OnListDblClk)
    ON_NOTIFY(NM_RCLICK, IDC_LIST, OnListRClick)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_LIST, OnListBeginDrag)
    ON_NOTIFY(LVN_BEGINLABELEDIT, IDC_LIST, OnListBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, IDC_LIST, OnListEndLabelEdit)
END_MESSAGE_MAP()

CTexturesManagerDlg::CTexturesManagerDlg(CTexturesLibsContainer* container, CTexture* preselected,
                                         CWnd* pParentWnd)
    : CDialog(IDD_TEXTURES_MANAGER, pParentWnd), m_pContainer(container),
      m_pList(std::make_unique<CManagerList>(*this)),
      m_pTree(std::make_unique<CManagerTree>(*this))
{
    // The preselected texture waits in m_selection until OnInitDialog finds its row.
    if (preselected)
        m_selection.push_back(preselected);
}

// Defined here, where the types held by the dialog's unique pointers are complete and can be
// deleted.
CTexturesManagerDlg::~CTexturesManagerDlg() = default;

void CTexturesManagerDlg::ForgetTreeState()
{
    // The next opening then starts with every folder collapsed and nothing selected.
    TreeState() = TTreeState();
}

void CTexturesManagerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, *m_pTree);
    DDX_Control(pDX, IDC_LIST, *m_pList);
}

BOOL CTexturesManagerDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which ties the tree and the list to their windows;
    // neither can be filled before it.
    CDialog::OnInitDialog();
    // The string number of each tool tip is the button's own id.
    for (const int id : {IDC_NEW_FOLDER, IDC_ADD_TEXTURES, IDC_DELETE, IDC_PROPERTIES, IDC_PREVIEW})
        if (CWnd* button = GetDlgItem(id); button && button->GetPeer())
            button->GetPeer()->SetToolTip(LoadResStringOr(static_cast<unsigned>(id), ""), 0);
    m_thumbnails.Create(kThumbnailSide, kThumbnailSide, ILC_COLOR32 | ILC_MASK, 0, 10);
    m_pList->SetImageList(&m_thumbnails, LVSIL_NORMAL);

    // Filling the views rebuilds the selection from the list, so the caller's is taken first.
    const std::vector<CTexture*> wanted = m_selection;
    // Without remembering: the tree is still empty, and taking its state now would wipe out what
    // the last opening left.
    FillTree(false);

    // A texture is shown by its folder's item and its own row in the list; one that no open
    // library holds (a placeholder) is dropped.
    std::vector<CTexture*> found;
    for (CTexture* texture : wanted)
    {
        const HTREEITEM item =
            texture && texture->GetFolder() && !texture->IsMissing()
                ? TreeFindItemByData(m_pTree->m_hWnd,
                                     reinterpret_cast<DWORD_PTR>(texture->GetFolder()))
                : nullptr;
        if (!item)
            continue;
        // Changing the selection fills the list with that folder through OnTreeSelChanged; if the
        // item is selected already, FillTree has done so.
        if (m_pTree->GetSelectedItem() != item)
            m_pTree->SelectItem(item);
        found.push_back(texture);
    }
    // The list shows one folder, the last one selected above, so wanted textures from other
    // folders do not end up selected.
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
    {
        const bool select = std::find(found.begin(), found.end(), ListTexture(i)) != found.end();
        m_pList->SetItemState(i, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    // Settles m_selection even when no row changed its state and so no notice came.
    UpdateSelection();

    m_pTree->SetFocus();
    m_bListFocused = false;
    UpdateButtons();
    // FALSE tells the framework that the focus has been set here and must not be moved to the
    // first control.
    return FALSE;
}

// ---- Filling the views ---------------------------------------------------------------------

void CTexturesManagerDlg::FillTree(bool remember)
{
    // True takes the state from the items now shown; false uses the record as the caller prepared
    // it.
    if (remember)
        RememberTreeState();
    // Deleting and selecting items sends selection notices while the tree is half built. They are
    // ignored, and OnTreeSelectionChanged runs once at the end instead.
    m_bFilling = true;
    m_pTree->SetRedraw(FALSE);
    m_pTree->DeleteAllItems();
    if (m_pContainer)
        for (CTexturesLib* library : m_pContainer->GetLibraries())
            InsertFolder(library, TVI_ROOT);
    const CObject* const last = TreeState().lastSelected;
    // The item data was stored from a folder pointer and is compared with a CObject pointer, so
    // both must give the same address for one object.
    const HTREEITEM selected =
        last ? TreeFindItemByData(m_pTree->m_hWnd, reinterpret_cast<DWORD_PTR>(last)) : nullptr;
    // With nothing remembered or found this selects no item, which leaves the folder and library
    // null and the list empty.
    m_pTree->SelectItem(selected);
    m_pTree->SetRedraw(TRUE);
    m_bFilling = false;
    OnTreeSelectionChanged();
}

void CTexturesManagerDlg::InsertFolder(CTexturesFolder* folder, HTREEITEM parent)
{
    CString text = folder->GetName();
    // Only a library that is not the standard one shows its file beside its name. Such an item's
    // text is therefore not its bare name, and OnTreeBeginLabelEdit refuses to edit it.
    if (const auto* library = dynamic_cast<const CTexturesLib*>(folder);
        library && !library->IsStandard())
    {
        CString path;
        (void)library->GetFilePath(path);
        text.Format("%s - [%s]", folder->GetName().GetString(), path.GetString());
    }
    const HTREEITEM item = m_pTree->InsertItem(text, parent);
    m_pTree->SetItemData(item, reinterpret_cast<DWORD_PTR>(folder));
    for (CTexturesFolder* sub : folder->GetFolders())
        InsertFolder(sub, item);
    // Applied after the subfolders are in, because an item without children has nothing to expand.
    const auto& expanded = TreeState().expanded;
    const auto it = expanded.find(folder);
    m_pTree->Expand(item, it != expanded.end() && it->second ? TVE_EXPAND : TVE_COLLAPSE);
}

void CTexturesManagerDlg::RememberTreeState()
{
    TTreeState& state = TreeState();
    const HTREEITEM selected = m_pTree->GetSelectedItem();
    state.lastSelected = selected ? TreeFolder(selected) : nullptr;
    // Cleared first, so folders that have left the tree do not linger in the record.
    state.expanded.clear();
    std::vector<HTREEITEM> pending;
    for (HTREEITEM root = m_pTree->GetRootItem(); root; root = m_pTree->GetNextSiblingItem(root))
        pending.push_back(root);
    // Visits all items with a stack instead of recursion. The order does not matter, since the
    // results are kept by folder.
    while (!pending.empty())
    {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        state.expanded[TreeFolder(item)] =
            (m_pTree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        for (HTREEITEM child = m_pTree->GetChildItem(item); child;
             child = m_pTree->GetNextSiblingItem(child))
            pending.push_back(child);
    }
}

void CTexturesManagerDlg::FillList()
{
    m_bFilling = true;
    m_pList->DeleteAllItems();
    const std::vector<CTexture*> textures =
        m_pSelectedFolder ? m_pSelectedFolder->GetTextures() : std::vector<CTexture*>();
    // Made anew on each filling, so that picture numbers start again from zero and old thumbnails
    // do not pile up.
    m_thumbnails.DeleteImageList();
    m_thumbnails.Create(kThumbnailSide, kThumbnailSide, ILC_COLOR32 | ILC_MASK,
                        static_cast<int>(textures.size()), 10);
    std::vector<int> images;
    images.reserve(textures.size());
    // All pictures are made before the rows, because the image list has to be complete when the
    // control takes it. A texture without a picture gets -1 and still has its row.
    for (CTexture* texture : textures)
    {
        std::vector<std::uint32_t> pixels;
        images.push_back(MakeThumbnail(texture, pixels)
                             ? m_thumbnails.Add(kThumbnailSide, kThumbnailSide, std::move(pixels))
                             : -1);
    }
    // Handed to the list again, so the back end takes the new pictures.
    m_pList->SetImageList(&m_thumbnails, LVSIL_NORMAL);
    for (std::size_t i = 0; i < textures.size(); ++i)
    {
        const int item = m_pList->InsertItem(static_cast<int>(i), textures[i]->GetName(), images[i]);
        // ListTexture reads this pointer back. It is good only while the texture lives, so the
        // list must be refilled after textures are deleted.
        m_pList->SetItemData(item, reinterpret_cast<DWORD_PTR>(textures[i]));
    }
    m_bFilling = false;
    // The fresh rows are unselected, so this empties m_selection and drops pointers to textures no
    // longer shown.
    UpdateSelection();
}

void CTexturesManagerDlg::ThumbnailSize(int width, int height, int& thumbWidth, int& thumbHeight)
{
    FitImportSize(width, height, kThumbnailSide, thumbWidth, thumbHeight);
    // A sliver of a picture still shows as one pixel.
    thumbWidth = std::max(thumbWidth, 1);
    // Keeping both sides at 1 or more also protects the reduction, which divides by the target
    // size.
    thumbHeight = std::max(thumbHeight, 1);
}

std::vector<std::uint32_t> CTexturesManagerDlg::MakeThumbnailImage(const TDibImage& image)
{
    // Zero is a fully transparent pixel, so the margins around the picture, or the whole square
    // for an empty one, stay clear.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kThumbnailSide) * kThumbnailSide,
                                      0);
    if (image.IsEmpty())
        return pixels;
    int width = 0;
    int height = 0;
    ThumbnailSize(image.width, image.height, width, height);
    // Centres the picture; an odd spare pixel goes to the right or bottom, as 5 spare columns
    // split into 2 and 3.
    const int left = (kThumbnailSide - width) / 2;
    const int top = (kThumbnailSide - height) / 2;
    std::uint32_t* const corner =
        pixels.data() + static_cast<std::size_t>(top) * kThumbnailSide + left;
    // Tried first because it is cheaper and draws in place. When it refuses it has drawn nothing,
    // and the general way below starts on clean pixels.
    if (ReduceByPowerOfTwo(image, width, height, corner, kThumbnailSide))
        return pixels;
    // A picture that already fits is copied as it is, since the step above refuses a factor of
    // one.
    const bool same = width == image.width && height == image.height;
    const TDibImage reduced = same ? TDibImage() : ReduceByArea(image, width, height);
    const TDibImage& scaled = same ? image : reduced;
    for (int y = 0; y < height; ++y)
    {
        std::uint32_t* row = corner + static_cast<std::size_t>(y) * kThumbnailSide;
        const std::uint8_t* p = scaled.PixelFromTop(0, y);
        // Turns blue, green, red bytes into opaque pixels in the same layout as the power-of-two
        // way.
        for (int x = 0; x < width; ++x, p += 3)
            row[x] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) |
                     std::uint32_t(p[0]);
    }
    return pixels;
}

bool CTexturesManagerDlg::MakeThumbnail(CTexture* texture, std::vector<std::uint32_t>& pixels)
{
    const std::unique_ptr<TDibImage> bitmap = texture ? texture->CreateBitmap() : nullptr;
    // On failure `pixels` is left as it was, and FillList shows the row without a picture.
    if (!bitmap || bitmap->IsEmpty())
        return false;
    pixels = MakeThumbnailImage(*bitmap);
    return true;
}

TDibImage CTexturesManagerDlg::MakePreviewImage(const TDibImage& image)
{
    // Also keeps a longer side of zero out of the divisions below.
    if (image.IsEmpty())
        return image;
    // The longer side becomes kPreviewSide, whether that shrinks or enlarges the picture, and the
    // other keeps the proportion: 1000 x 250 ends up a quarter as high as wide. The products are
    // made in long long so that big pictures do not overflow.
    const int longer = std::max(image.width, image.height);
    const int width = std::max(1, static_cast<int>(static_cast<long long>(image.width) *
                                                   kPreviewSide / longer));
    const int height = std::max(1, static_cast<int>(static_cast<long long>(image.height) *
                                                    kPreviewSide / longer));
    return ResizeCubic(image, width, height);
}

void CTexturesManagerDlg::UpdateSelection()
{
    // Always rebuilt from the rows, in row order, so the list control is the one source of what is
    // selected.
    m_selection.clear();
    for (int item = m_pList->GetNextItem(-1, LVNI_SELECTED); item >= 0;
         item = m_pList->GetNextItem(item, LVNI_SELECTED))
        if (CTexture* texture = ListTexture(item))
            m_selection.push_back(texture);
    UpdateButtons();
}

void CTexturesManagerDlg::UpdateButtons()
{
    // Delete acts on the view that had the focus last. In the tree it needs a folder that is not
    // the library itself; in the list every selected texture must be writable, so one read-only
    // texture disables it.
    bool canDelete = false;
    if (!m_bListFocused)
        canDelete = m_pSelectedFolder && m_pSelectedLibrary &&
                    m_pSelectedFolder != m_pSelectedLibrary && !m_pSelectedLibrary->IsReadOnly();
    else
        canDelete = !m_selection.empty() &&
                    std::none_of(m_selection.begin(), m_selection.end(), IsReadOnlyTexture);
    EnableDlgItem(m_hWnd, IDC_DELETE, canDelete);
    // Preview only shows, so it is open to read-only textures, while Properties is not. Both need
    // exactly one texture.
    EnableDlgItem(m_hWnd, IDC_PREVIEW, m_selection.size() == 1);
    EnableDlgItem(m_hWnd, IDC_PROPERTIES,
                  m_selection.size() == 1 && !IsReadOnlyTexture(m_selection.front()));
    EnableDlgItem(m_hWnd, IDOK, !m_selection.empty());
}

void CTexturesManagerDlg::OnTreeSelectionChanged()
{
    const HTREEITEM item = m_pTree->GetSelectedItem();
    m_pSelectedFolder = item ? TreeFolder(item) : nullptr;
    // Climbs to the top item, whose object is the library. Without a selection both pointers
    // become null and the buttons go grey.
    HTREEITEM root = item;
    while (root && m_pTree->GetParentItem(root))
        root = m_pTree->GetParentItem(root);
    m_pSelectedLibrary = root ? dynamic_cast<CTexturesLib*>(TreeFolder(root)) : nullptr;
    const bool writable = m_pSelectedFolder && m_pSelectedLibrary && !m_pSelectedLibrary->IsReadOnly();
    // These two depend on the tree alone and are set here; the rest follow from the list, in the
    // UpdateSelection that ends FillList.
    EnableDlgItem(m_hWnd, IDC_NEW_FOLDER, writable);
    EnableDlgItem(m_hWnd, IDC_ADD_TEXTURES, writable);
    FillList();
}

CTexture* CTexturesManagerDlg::ListTexture(int item) const
{
    // Any index outside the rows, such as the -1 of a click beside them, gives null.
    return item >= 0 && item < m_pList->GetItemCount()
               ? reinterpret_cast<CTexture*>(m_pList->GetItemData(item))
               : nullptr;
}

CTexturesFolder* CTexturesManagerDlg::TreeFolder(HTREEITEM item) const
{
    return item ? reinterpret_cast<CTexturesFolder*>(m_pTree->GetItemData(item)) : nullptr;
}

void CTexturesManagerDlg::RefillTreeAt(CObject* selectObject, bool expand)
{
    // First, because it overwrites the record; the wanted selection and expansion are then set on
    // top. A null object leaves nothing selected.
    RememberTreeState();
    TreeState().lastSelected = selectObject;
    if (expand && selectObject)
        TreeState().expanded[selectObject] = true;
    FillTree(false);
}

// ---- Buttons ---------------------------------------------------------------------------------

void CTexturesManagerDlg::OnNewFolder()
{
    if (!m_pSelectedLibrary || !m_pSelectedFolder || m_pSelectedLibrary->IsReadOnly())
        return;
    CTexturesFolder* const folder = m_pSelectedLibrary->NewFolder(
        m_pSelectedFolder, LoadResStringOr(kIdNewFolderName, "NewFolder"));
    if (!folder)
        return;
    RememberTreeState();
    TreeState().lastSelected = folder;
    // The parent is opened too, since the new folder would otherwise be selected inside a
    // collapsed item.
    TreeState().expanded[m_pSelectedFolder] = true;
    FillTree(false);
}

void CTexturesManagerDlg::OnAddTextures()
{
    if (!m_pContainer || !m_pSelectedFolder || !m_pSelectedLibrary ||
        m_pSelectedLibrary->IsReadOnly())
        return;
    const CString filter = LoadResStringOr(kIdImageFilter, "All Files (*.*)|*.*||");
    CFileDialog dialog(TRUE, nullptr, nullptr,
                       OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       filter.GetString(), this);
    if (dialog.DoModal() != IDOK)
        return;
    std::vector<CTexture*> added;
    // Files that fail to import are passed over. The returned pointer is kept, because it may be
    // an old placeholder that has become the texture.
    for (const CString& path : dialog.GetPathNames())
        if (CTexture* texture = m_pContainer->AddTextureFromFile(m_pSelectedFolder, path))
            added.push_back(texture);
    FillList();
    // The new textures are selected with notices off, so m_selection is rebuilt once and not for
    // each row.
    m_bFilling = true;
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
    {
        const bool select = std::find(added.begin(), added.end(), ListTexture(i)) != added.end();
        m_pList->SetItemState(i, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    m_bFilling = false;
    UpdateSelection();
}

void CTexturesManagerDlg::OnDelete()
{
    if (!m_pContainer)
        return;
    if (!m_bListFocused)
    {
        // A local copy, as the member is cleared further down.
        CTexturesFolder* const folder = m_pSelectedFolder;
        if (!folder || folder == m_pSelectedLibrary || !m_pSelectedLibrary ||
            m_pSelectedLibrary->IsReadOnly())
            return;
        // Read now, because the folder no longer exists once DeleteFolder succeeds, and the parent
        // is what gets selected next.
        CTexturesFolder* const parent = folder->GetParent();
        if (!m_pContainer->DeleteFolder(folder))
            return;
        // The deleted folder's item is gone before the state is taken, so nothing keeps it.
        m_bFilling = true;
        m_pTree->DeleteItem(m_pTree->GetSelectedItem());
        m_bFilling = false;
        // Cleared before the refill, so no handler can reach the deleted folder through it.
        m_pSelectedFolder = nullptr;
        RefillTreeAt(parent, false);
        return;
    }
    // A copy, so that a change of m_selection during the calls does not disturb the loop.
    const std::vector<CTexture*> textures = m_selection;
    bool any = false;
    // Each texture is decided alone: answering No for one in use leaves it and goes on to the
    // next.
    for (CTexture* texture : textures)
        if (!IsReadOnlyTexture(texture) && m_pContainer->DeleteTexture(texture))
            any = true;
    // Rows and m_selection still point to the deleted textures until this refill.
    if (any)
        FillList();
}

void CTexturesManagerDlg::OnProperties()
{
    if (!m_pContainer || m_selection.empty() || IsReadOnlyTexture(m_selection.front()))
        return;
    CTexture* const texture = m_selection.front();
    CTexturePropsDlg dialog(this);
    // The dialog opens with the texture's present values, and the container gets them back only
    // after OK.
    dialog.m_bStretch = texture->IsStretched() ? 1 : 0;
    dialog.m_dScale = texture->GetScale();
    if (dialog.DoModal() != IDOK)
        return;
    // False means that the library is read-only or refused the values; the list is then left
    // alone.
    if (m_pContainer->SetTextureMapping(texture, dialog.m_bStretch != 0, dialog.m_dScale))
        FillList();
}

void CTexturesManagerDlg::OnPreview()
{
    if (m_selection.size() != 1)
        return;
    const std::unique_ptr<TDibImage> image = m_selection.front()->CreateBitmap();
    if (!image || image->IsEmpty())
        return;
    CBitmapPreviewDlg dialog(this);
    // Built from the texture's full picture and not from the thumbnail, so enlarging it shows real
    // detail.
    dialog.SetBitmap(ToBitmap(MakePreviewImage(*image)));
    dialog.DoModal();
}

void CTexturesManagerDlg::OnLibraryMenu()
{
    CRect rect;
    if (CWnd* button = GetDlgItem(IDC_LIBRARY_MENU))
        button->GetWindowRect(&rect);
    // The menu opens at the lower left corner of the button, in screen coordinates.
    ShowMenu(IDR_LIBRARY_MENU, CPoint(rect.left, rect.bottom));
}

void CTexturesManagerDlg::ShowMenu(UINT menuId, CPoint screen)
{
    CMenu menu;
    menu.CreatePopupMenu();
    const char* const path = menuId == IDR_LIBRARY_MENU ? "sorvik/menus/4721-texture-library.json"
                                                        : "sorvik/menus/4722-texture.json";
    for (const auto& [id, text] : ReadMenuResource(path))
    {
        // An id of zero in the menu resource stands for a separator.
        if (id == 0)
        {
            menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        // Item states are worked out each time the menu opens, by this dialog's own update
        // handlers.
        const bool enabled = CTestEnableCmdUI::IsCommandEnabled(*this, id) != FALSE;
        menu.AppendMenu(MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text.GetString());
    }
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// ---- Library menu ----------------------------------------------------------------------------

void CTexturesManagerDlg::OnNewLibrary()
{
    // The new library is selected and expanded; on failure the container has already shown the
    // message.
    if (CTexturesLib* library = m_pContainer ? m_pContainer->NewLibrary() : nullptr)
        RefillTreeAt(library, true);
}

void CTexturesManagerDlg::OnOpenLibrary()
{
    if (!m_pContainer)
        return;
    const CString filter = LoadResStringOr(kIdLibraryFilter, "Texture Libraries (*.txl)|*.txl||");
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, filter.GetString(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // This dialog is opened without OFN_HIDEREADONLY, unlike the others here, so its read-only box
    // is offered and its state is passed on.
    const bool readOnly = (dialog.m_ofn.Flags & OFN_READONLY) != 0;
    if (CTexturesLib* library =
            m_pContainer->OpenLibrary(dialog.GetPathName(), readOnly, false, true))
        RefillTreeAt(library, true);
}

void CTexturesManagerDlg::OnCloseLibrary()
{
    if (!m_pContainer || !m_pSelectedLibrary || m_pSelectedLibrary->IsStandard())
        return;
    // Found before closing, while the pointer still belongs to a living library. If the user backs
    // out, the tree stays as it is.
    const HTREEITEM item =
        TreeFindItemByData(m_pTree->m_hWnd, reinterpret_cast<DWORD_PTR>(m_pSelectedLibrary));
    if (!m_pContainer->CloseLibrary(m_pSelectedLibrary))
        return;
    // The library's items go before the state is taken, so nothing keeps its folders.
    m_bFilling = true;
    m_pTree->DeleteItem(item);
    m_bFilling = false;
    // The library and its folders are gone, so both pointers are cleared before the refill, which
    // then selects nothing.
    m_pSelectedLibrary = nullptr;
    m_pSelectedFolder = nullptr;
    RefillTreeAt(nullptr, false);
}

void CTexturesManagerDlg::OnSaveLibrary()
{
    if (m_pContainer && m_pSelectedLibrary)
        (void)m_pContainer->SaveLibrary(m_pSelectedLibrary);
}

void CTexturesManagerDlg::OnSaveLibraryAs()
{
    if (!m_pContainer || !m_pSelectedLibrary || m_pSelectedLibrary->IsStandard())
        return;
    const CString filter = LoadResStringOr(kIdLibraryFilter, "Texture Libraries (*.txl)|*.txl||");
    // Offers the present library name as the file name.
    const CString name = m_pSelectedLibrary->GetName() + ".txl";
    CFileDialog dialog(FALSE, "txl", name.GetString(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       filter.GetString(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // Both name and path are part of the item's text, so the tree is rebuilt, keeping selection
    // and expansion.
    if (m_pContainer->SaveLibraryAs(m_pSelectedLibrary, dialog.GetPathName()))
        FillTree(true);
}

// ---- Texture menu ----------------------------------------------------------------------------

void CTexturesManagerDlg::OnMenuSelect()
{
    // Posted rather than called, so it runs as a click on the button would, after the menu command
    // has returned. The other texture commands share their buttons' handlers in the same way.
    PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void CTexturesManagerDlg::OnMenuPreview()
{
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, BN_CLICKED), 0);
}

void CTexturesManagerDlg::OnMenuDelete()
{
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_DELETE, BN_CLICKED), 0);
}

void CTexturesManagerDlg::OnMenuProperties()
{
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PROPERTIES, BN_CLICKED), 0);
}

void CTexturesManagerDlg::OnMenuRename()
{
    // Only starts the edit in the row; the rename happens in OnListEndLabelEdit.
    if (m_pList->GetSelectedCount() == 1)
        m_pList->EditLabel(m_pList->GetNextItem(-1, LVNI_SELECTED));
}

// ---- Update rules ----------------------------------------------------------------------------

void CTexturesManagerDlg::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CTexturesManagerDlg::OnUpdateNotStandard(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pSelectedLibrary && !m_pSelectedLibrary->IsStandard());
}

void CTexturesManagerDlg::OnUpdateSave(CCmdUI* pCmdUI)
{
    CString path;
    // Needs changes and an existing file, so from this menu SaveLibrary does not reach its file
    // dialog; a new library goes through Save As.
    pCmdUI->Enable(m_pSelectedLibrary && m_pSelectedLibrary->IsModified() &&
                   m_pSelectedLibrary->GetFilePath(path));
}

void CTexturesManagerDlg::OnUpdateSelect(CCmdUI* pCmdUI)
{
    // Reads the state of the OK button, so the rule stands only in UpdateButtons. Preview, Delete
    // and Properties do likewise.
    pCmdUI->Enable(IsDlgItemEnabled(m_hWnd, IDOK));
}

void CTexturesManagerDlg::OnUpdatePreview(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsDlgItemEnabled(m_hWnd, IDC_PREVIEW));
}

void CTexturesManagerDlg::OnUpdateDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsDlgItemEnabled(m_hWnd, IDC_DELETE));
}

void CTexturesManagerDlg::OnUpdateProperties(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsDlgItemEnabled(m_hWnd, IDC_PROPERTIES));
}

void CTexturesManagerDlg::OnUpdateRename(CCmdUI* pCmdUI)
{
    // Rename has no button to read, so its rule is written out: one selected texture in a writable
    // library.
    pCmdUI->Enable(m_selection.size() == 1 && !IsReadOnlyTexture(m_selection.front()));
}

// ---- Notifications ---------------------------------------------------------------------------

void CTexturesManagerDlg::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    *pResult = 0;
    // FillTree and the delete commands change items with the flag set and bring the dialog up to
    // date themselves.
    if (!m_bFilling)
        OnTreeSelectionChanged();
}

void CTexturesManagerDlg::OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    *pResult = 0;
    if (!m_bFilling)
        UpdateSelection();
}

void CTexturesManagerDlg::OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // A double click beside the items has the index -1 and must not close the dialog. OK is
    // posted, so this notice returns before the dialog ends.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0)
        PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void CTexturesManagerDlg::OnListRClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const int item = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
    if (item < 0 || item >= m_pList->GetItemCount())
        return;
    // The clicked row becomes the only selected one; index -1 addresses all rows. Notices are held
    // back, and UpdateSelection must run before ShowMenu because the menu rules read the button
    // states it sets.
    m_bFilling = true;
    m_pList->SetItemState(-1, 0, LVIS_SELECTED);
    m_pList->SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_bFilling = false;
    UpdateSelection();
    CPoint cursor;
    GetCursorPos(&cursor);
    ShowMenu(IDR_TEXTURE_MENU, cursor);
}

void CTexturesManagerDlg::OnListBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    *pResult = 0;
}

void CTexturesManagerDlg::OnListBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const CTexture* texture = ListTexture(reinterpret_cast<NMLVDISPINFO*>(pNMHDR)->item.iItem);
    // TRUE refuses the edit. An existing m_pEditor means a name is being edited already, and only
    // one edit runs at a time.
    if (IsReadOnlyTexture(texture) || m_pEditor)
    {
        *pResult = TRUE;
        return;
    }
    m_pEditor = std::make_unique<CTextureManagerDlgEdit>(m_pTree.get(), m_pList.get());
    *pResult = FALSE;
}

void CTexturesManagerDlg::OnTreeBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const CTexturesFolder* folder =
        TreeFolder(reinterpret_cast<NMTVDISPINFO*>(pNMHDR)->item.hItem);
    const CTexturesLib* library = folder ? folder->GetLibrary() : nullptr;
    // A library's own item is refused as well, because its name follows its file.
    if (!folder || !library || library->IsReadOnly() || folder == library || m_pEditor)
    {
        *pResult = TRUE;
        return;
    }
    m_pEditor = std::make_unique<CTextureManagerDlgEdit>(m_pTree.get(), nullptr);
    *pResult = FALSE;
}

void CTexturesManagerDlg::OnListEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The editor is let go before the rename, so a message shown by the container does not find an
    // edit still open.
    m_pEditor.reset();
    const LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(pNMHDR)->item;
    CTexture* const texture = ListTexture(item.iItem);
    // The label shows the name the container stored, which may differ from the text typed
    // (trimmed), so the view is not left to take the text itself.
    *pResult = FALSE;
    // A null text means the edit was cancelled. An unchanged name also counts as success, which
    // simply writes the stored name back.
    if (item.pszText && texture && m_pContainer &&
        m_pContainer->RenameTexture(texture, CString(item.pszText)))
        m_pList->SetItemText(item.iItem, 0, texture->GetName());
}

void CTexturesManagerDlg::OnTreeEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_pEditor.reset();
    const TVITEM& item = reinterpret_cast<NMTVDISPINFO*>(pNMHDR)->item;
    CTexturesFolder* const folder = TreeFolder(item.hItem);
    *pResult = FALSE;
    // Only folders below a library get this far, so the plain name is the whole text of the item.
    if (item.pszText && folder && m_pContainer &&
        m_pContainer->RenameFolder(folder, CString(item.pszText)))
        m_pTree->SetItemText(item.hItem, folder->GetName());
}

// ---- Focus, keys and the end ---------------------------------------------------------------

void CTexturesManagerDlg::OnViewFocus(bool list)
{
    m_bListFocused = list;
    // The rule for Delete depends on the focused view, so the buttons are worked out again.
    UpdateButtons();
}

void CTexturesManagerDlg::OnViewKey(UINT key)
{
    if (key != VK_F2 || m_pEditor)
        return;
    if (m_bListFocused)
    {
        // The focused row is edited, which need not be a selected one.
        const int item = m_pList->GetNextItem(-1, LVNI_FOCUSED);
        if (item >= 0)
            m_pList->EditLabel(item);
    }
    else if (const HTREEITEM item = m_pTree->GetSelectedItem())
        m_pTree->EditLabel(item);
}

bool CTexturesManagerDlg::EndEditing(bool cancel)
{
    // The result tells OnOK and OnCancel whether the key was used up by an edit and the dialog
    // must stay open.
    if (!m_pEditor)
        return false;
    // The view's end notice releases the editor; it is kept alive here until the key is done.
    const std::unique_ptr<CTextureManagerDlgEdit> editor = std::move(m_pEditor);
    editor->TakeKey(cancel ? VK_ESCAPE : VK_RETURN);
    return true;
}

void CTexturesManagerDlg::OnOK()
{
    // Enter while a name is edited ends the editing only.
    if (EndEditing(false))
        return;
    // Taken while the tree still has its items; the next opening starts from it.
    RememberTreeState();
    EndDialog(IDOK);
}

void CTexturesManagerDlg::OnCancel()
{
    // Escape while a name is edited ends the editing only, keeping the old name.
    if (EndEditing(true))
        return;
    // Cancelling keeps the tree state too, since it concerns only the view.
    RememberTreeState();
    CDialog::OnCancel();
}
