// CBatchProcDlg: the batch queue dialog, its case list and the question how to stop a batch.
#include "solver/CBatchProcDlg.h"

#include "solver/BatchCommandIds.h"
#include "solver/CBatchList.h"
#include "solver/IBatchDialogOwner.h"

#include "ui/CFileDialogExtBuf.h"
#include "ui/ResourceBitmaps.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CClientDC.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWnd.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// Controls.
constexpr int IDC_CASE_LIST = 10020;
constexpr int IDC_STATUS_LINE1 = 10027;
constexpr int IDC_STATUS_LINE2 = 10028;
constexpr int IDC_ADD = 10018;
constexpr int IDC_RENAME = 10021;
constexpr int IDC_RESTART_FILE = 10024;
constexpr int IDC_REMOVE = 10022;
constexpr int IDC_REMOVE_ALL = 10023;
/// The restart option of the selected case (Space, or a click on a row's picture).
constexpr UINT ID_RESTART_OPTION = 10025;
constexpr int IDC_TEQUATION = 33093;

// Texts.
constexpr UINT kProjectTitle = 392;
constexpr UINT kRestartTitle = 394;
constexpr UINT kProjectFilter = 563;
constexpr UINT kRestartFilter = 565;
constexpr UINT kRestartFormat = 566;
constexpr UINT kScratchText = 567;
constexpr UINT kFailedText = 568;
constexpr UINT kRunningText = 569;
constexpr UINT kDoneText = 570;
constexpr UINT kWaitingText = 571;
constexpr UINT kRunningAtText = 1348;
constexpr UINT kDoneAtText = 1349;
constexpr UINT kFailedAtText = 1350;
constexpr UINT kStopBeforeClosing = 647;
constexpr UINT kSaveQuestion = 699;

/// The characters of the path a shortened row keeps at its head.
constexpr int kRowHead = 25;
/// The room the list leaves beside a row's text.
constexpr int kRowMargin = 20;
/// How far right of and below the cursor a tip starts.
constexpr int kTipOffset = 14;
/// How long the mouse rests on a row before its tip shows, and how often a shown tip checks
/// that the mouse is still there.
constexpr UINT kHoverMs = 400;
constexpr UINT kTipCheckMs = 1000;

// The pictures: the state of a case, the current-case marker and the restart option. Their
// strips are drawn here and kept in the program's bitmap table under their ids.
constexpr UINT kMarkerBitmap = 143;
constexpr UINT kRestartBitmap = 144;
constexpr UINT kStateBitmap = 145;
constexpr std::uint32_t kKey = 0xFF00FF;
constexpr int kStateWidth = 16;
constexpr int kMarkerWidth = 27;
constexpr int kRestartWidth = 18;
constexpr int kStripHeight = 14;
/// The composed row picture: marker and state, then the restart option beside them.
constexpr int kRowImageWidth = 28 + kRestartWidth;
constexpr int kRowImageHeight = 16;

CString Text(UINT id)
{
    CString text;
    if (!LoadResString(id, text))
        text = FormatString("(string %u)", id);
    return text;
}

/// A strip of `frames` pictures, each drawn by `pixel` (frame, x, y) → 0xRRGGBB or kKey.
template <class Fn> void AddStrip(UINT id, int frameWidth, int frames, Fn&& pixel)
{
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(nullptr, frameWidth * frames, kStripHeight))
        return;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(frameWidth * frames));
    for (int y = 0; y < kStripHeight; ++y)
    {
        for (int x = 0; x < frameWidth * frames; ++x)
            row[static_cast<std::size_t>(x)] = pixel(x / frameWidth, x % frameWidth, y);
        bitmap.WriteRowRgb(y, row.data(), nullptr);
    }
    AddResourceBitmap(id, bitmap);
}

void MakeBatchBitmaps()
{
    static const bool made = []
    {
        // Waiting grey, running blue, done green, failed red: a disc with a dark rim.
        const std::uint32_t fills[] = {0xC0C0C0, 0x3070E0, 0x20A040, 0xD03030};
        AddStrip(kStateBitmap, kStateWidth, 4,
                 [&fills](int frame, int x, int y) -> std::uint32_t
                 {
                     const int dx = 2 * x - 15;
                     const int dy = 2 * y - 13;
                     const int d = dx * dx + dy * dy;
                     if (d > 13 * 13)
                         return kKey;
                     return d > 10 * 10 ? 0x404040 : fills[frame];
                 });
        // The current case: a black arrow pointing at the state.
        AddStrip(kMarkerBitmap, kMarkerWidth, 2,
                 [](int frame, int x, int y) -> std::uint32_t
                 {
                     if (frame == 0 || x > 9)
                         return kKey;
                     // Pointing right, at the state beside it.
                     const int half = (9 - x) / 2;
                     return y >= 6 - half && y <= 7 + half ? 0x000000 : kKey;
                 });
        // Restart: a blue ring with a gap; from scratch: nothing.
        AddStrip(kRestartBitmap, kRestartWidth, 2,
                 [](int frame, int x, int y) -> std::uint32_t
                 {
                     if (frame == 0)
                         return kKey;
                     const int dx = 2 * x - 17;
                     const int dy = 2 * y - 13;
                     const int d = dx * dx + dy * dy;
                     const bool ring = d <= 12 * 12 && d >= 8 * 8;
                     return ring && !(dx > 0 && dy < 0 && dx > -dy) ? 0x2050C0 : kKey;
                 });
        return true;
    }();
    (void)made;
}

/// The first row of the list with the state; -1 for none.
int NextRow(const CListCtrl& list, int flags)
{
    return list.GetSafeHwnd() ? list.GetNextItem(-1, flags) : -1;
}

/// The modal question how to stop a batch: it ends with the button pressed.
class CStopBatchDlg : public CDialog
{
public:
    explicit CStopBatchDlg(CWnd* owner) : CDialog(IDD_STOP_BATCH, owner) {}

protected:
    void OnButton(UINT id) { EndDialog(static_cast<int>(id)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStopBatchDlg, CDialog)
    ON_COMMAND_RANGE(kStopBatchContinue, kStopBatchSkip, OnButton)
END_MESSAGE_MAP()
} // namespace

int RunStopBatchDialog(CWnd* owner)
{
    CStopBatchDlg dialog(owner);
    return static_cast<int>(dialog.DoModal());
}

CString ShortenRowText(const CString& path, int width, const TTextWidth& measure, bool& fits)
{
    fits = measure(path) <= width;
    if (fits)
        return path;
    const std::string& bytes = path.str();
    const std::vector<std::size_t> starts = TextCharacterStarts(bytes);
    const int count = static_cast<int>(starts.size()) - 1;
    const int headCount = std::min(kRowHead, count);
    const CString head(bytes.substr(0, starts[static_cast<std::size_t>(headCount)]).c_str());
    const int restCount = count - headCount;
    const auto tail = [&](int n)
    { return CString(bytes.substr(starts[static_cast<std::size_t>(count - n)]).c_str()); };
    // The "..." is not counted while measuring.
    int m = 1;
    while (m <= restCount && measure(head + tail(m)) <= width)
        ++m;
    return head + "..." + tail(m - 1);
}

// ---- The case list ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTippedListCtrl, CListCtrl)
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CTippedListCtrl::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    // The mouse moved: a tip waits for the next rest, unless one shows and checks itself.
    if (m_nHoverTimer == CBatchProcDlg::kListTipTimer)
        return;
    if (m_nHoverTimer)
        KillTimer(m_nHoverTimer);
    m_nHoverTimer = SetTimer(CBatchProcDlg::kHoverWaitTimer, kHoverMs);
}

void CTippedListCtrl::OnTimer(UINT_PTR id)
{
    CPoint cursor;
    (void)GetCursorPos(&cursor);
    if (id == CBatchProcDlg::kHoverWaitTimer)
    {
        KillTimer(id);
        m_nHoverTimer = 0;
        if (m_owner.ShowListTip(cursor))
            m_nHoverTimer = SetTimer(CBatchProcDlg::kListTipTimer, kTipCheckMs);
        return;
    }
    if (id != CBatchProcDlg::kListTipTimer)
        return;
    if (!m_owner.ShowListTip(cursor))
    {
        if (m_owner.GetListTip().GetSafeHwnd())
            m_owner.GetListTip().ShowWindow(SW_HIDE);
        KillTimer(id);
        m_nHoverTimer = 0;
        return;
    }
    m_owner.GetListTip().Invalidate(TRUE);
}

void CTippedListCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    (void)repeat;
    (void)flags;
    CBatchList& queue = m_owner.m_queue;
    switch (key)
    {
    case VK_SPACE:
        m_owner.PostMessage(WM_COMMAND, ID_RESTART_OPTION);
        break;
    case VK_INSERT:
        m_owner.PostMessage(WM_COMMAND, IDC_ADD);
        break;
    case VK_DELETE:
        if (queue.GetRunningCount() == 0)
            m_owner.PostMessage(WM_COMMAND, IDC_REMOVE);
        break;
    case VK_F2:
        m_owner.OnRename();
        break;
    default:
        break;
    }
}

void CTippedListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    const int row = m_owner.HitTestRow(point);
    if (row < 0)
        return;
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A click on the row's picture switches its restart option.
    CRect bounds;
    if (GetItemRect(row, &bounds, LVIR_BOUNDS) && point.x < bounds.left + kRowImageWidth)
        m_owner.OnRestartOption();
}

void CTippedListCtrl::OnDestroy()
{
    if (m_nHoverTimer)
        KillTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
}

// ---- The dialog -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CBatchProcDlg, CDialog)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_RENAME, OnRename)
    ON_BN_CLICKED(IDC_RESTART_FILE, OnRestartFile)
    ON_BN_CLICKED(IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_REMOVE_ALL, OnRemoveAll)
    ON_COMMAND(ID_RESTART_OPTION, OnRestartOption)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_CASE_LIST, OnItemChanged)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_CASE_LIST, OnBeginDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CBatchProcDlg::CBatchProcDlg(IBatchDialogOwner& owner, CWnd* parent)
    : CDialog(IDD_BATCH_QUEUE, parent), m_owner(owner), m_queue(owner.GetBatchList())
{
    MakeBatchBitmaps();
    m_stateImages.Create(kRowImageWidth, kRowImageHeight, ILC_COLOR32 | ILC_MASK, 16, 0);
    // The row's picture: the current-case marker, the state over it, the restart option.
    const CLayeredImageList::TLayer layers[] = {
        {0, CRect(12, 1, 28, 15), kStateBitmap, kKey},
        {1, CRect(1, 1, 28, 15), kMarkerBitmap, kKey},
        {2, CRect(28, 1, 28 + kRestartWidth, 15), kRestartBitmap, kKey},
    };
    m_layers.Build(m_stateImages, 3, layers);
}

CBatchProcDlg::~CBatchProcDlg() = default;

BOOL CBatchProcDlg::Create(CWnd* parent)
{
    if (!CDialog::Create(IDD_BATCH_QUEUE, parent))
        return FALSE;
    ShowWindow(SW_SHOW);
    m_bCreated = true;
    return TRUE;
}

BOOL CBatchProcDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CCmdTarget* target = m_owner.GetCommandTarget();
    return target && target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CBatchProcDlg::OnInitDialog()
{
    if (!m_listTip.CreateTip(this))
        return FALSE;
    m_statusLine1.SubclassDlgItem(IDC_STATUS_LINE1, this);
    m_statusLine2.SubclassDlgItem(IDC_STATUS_LINE2, this);
    (void)m_statusLine1.CreateTip(this);
    (void)m_statusLine2.CreateTip(this);
    m_strScratch = Text(kScratchText);
    m_strRestartFormat = Text(kRestartFormat);
    GetWindowText(m_strCaptionFormat);
    m_list.SubclassDlgItem(IDC_CASE_LIST, this);
    m_list.SetImageList(&m_stateImages, LVSIL_SMALL);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "-", LVCFMT_LEFT, std::max(client.Width() - 20, 40));
    Refresh(-1);
    m_listTip.Reset();
    return CDialog::OnInitDialog();
}

int CBatchProcDlg::GetSelectedRow() const
{
    return NextRow(m_list, LVNI_SELECTED);
}

int CBatchProcDlg::GetRowImage(int state, bool current, bool restart)
{
    std::unique_ptr<CLayeredImageList::CState> vector = m_layers.NewState();
    if (!vector || vector->states.size() != 3)
        return -1;
    // Any other state shows as waiting.
    vector->states[0] = state >= BatchItem::kWaiting && state <= BatchItem::kFailed ? state : 0;
    vector->states[1] = current ? 1 : 0;
    vector->states[2] = restart ? 1 : 0;
    const int image = m_layers.GetImageIndex(*vector);
    m_layers.ReleaseState(std::move(vector));
    return image;
}

void CBatchProcDlg::Refresh(int row)
{
    m_list.SetRedraw(FALSE);
    FillList(row);
    UpdateStateImages();
    UpdateStatus(row);
    UpdateCaption();
    m_list.SetRedraw(TRUE);
    m_list.Invalidate(TRUE);
}

void CBatchProcDlg::SetRowText(int row)
{
    const BatchItem* item = m_queue.GetItem(row);
    if (!item)
        return;
    CRect client;
    m_list.GetClientRect(&client);
    CClientDC dc(&m_list);
    const TTextWidth measure = [&dc](const CString& s) { return dc.GetTextExtent(s).cx; };
    bool fits = true;
    const CString text =
        ShortenRowText(item->projectPath, client.Width() - kRowMargin, measure, fits);
    m_list.SetItemText(row, 0, text);
    m_list.SetItemData(row, (fits ? kFitsBit : 0) | static_cast<DWORD_PTR>(row));
}

void CBatchProcDlg::FillList(int row)
{
    if (row < 0)
        row = GetSelectedRow();
    m_list.DeleteAllItems();
    const int count = m_queue.GetCount();
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i)
    {
        m_list.InsertItem(i, CString());
        SetRowText(i);
    }
    const int selected = row < 0 ? 0 : std::min(row, count - 1);
    m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CBatchProcDlg::UpdateStateImages()
{
    for (int i = 0; i < m_queue.GetCount() && i < m_list.GetItemCount(); ++i)
    {
        const BatchItem& item = *m_queue.GetItem(i);
        const int image = GetRowImage(item.state, i == m_queue.GetCurrent(), item.restart == 1);
        m_list.SetItem(i, 0, LVIF_IMAGE, nullptr, image, 0, 0, 0);
    }
}

void CBatchProcDlg::UpdateStatus(int row)
{
    if (row < 0)
        row = GetSelectedRow();
    const BatchItem* item = m_queue.GetItem(row);
    CString line1;
    CString line2;
    if (item)
    {
        line1 = item->restart == 1
                    ? FormatString(m_strRestartFormat.GetString(),
                                   item->GetRestartPath().GetString())
                    : m_strScratch;
        if (CWnd* button = GetDlgItem(IDC_RESTART_FILE))
            button->EnableWindow(item->restart == 1);
        const bool remote = !item->serverName.IsEmpty();
        const char* server = item->serverName.GetString();
        switch (item->state)
        {
        case BatchItem::kRunning:
            line2 = remote ? FormatString(Text(kRunningAtText).GetString(), server)
                           : Text(kRunningText);
            break;
        case BatchItem::kDone:
            line2 = remote ? FormatString(Text(kDoneAtText).GetString(), server,
                                          (item->runTimeMs + 500) / 1000)
                           : Text(kDoneText);
            break;
        case BatchItem::kFailed:
            line2 = remote ? FormatString(Text(kFailedAtText).GetString(), server,
                                          item->message.GetString())
                           : FormatString(Text(kFailedText).GetString(),
                                          item->message.GetString());
            break;
        default:
            line2 = Text(kWaitingText);
            break;
        }
    }
    m_statusLine1.SetText(line1, kRowHead);
    m_statusLine2.SetText(line2, 0);

    const int running = m_queue.GetRunningCount();
    if (CWnd* rename = GetDlgItem(IDC_RENAME))
        rename->EnableWindow(item != nullptr);
    if (CWnd* remove = GetDlgItem(IDC_REMOVE))
        remove->EnableWindow(item && running <= 1 && item->state != BatchItem::kRunning);
    if (CWnd* removeAll = GetDlgItem(IDC_REMOVE_ALL))
        removeAll->EnableWindow(m_queue.GetCount() > 0 && running == 0);
    if (CCmdTarget* target = m_owner.GetCommandTarget())
        UpdateDialogControls(target, FALSE);
}

void CBatchProcDlg::UpdateCaption()
{
    SetWindowText(FormatString(m_strCaptionFormat.GetString(), m_queue.GetPath().GetString()));
}

int CBatchProcDlg::HitTestRow(CPoint point) const
{
    for (int i = 0; i < m_list.GetItemCount(); ++i)
    {
        CRect bounds;
        if (m_list.GetItemRect(i, &bounds, LVIR_BOUNDS) && bounds.PtInRect(point))
            return i;
    }
    return -1;
}

bool CBatchProcDlg::ShowListTip(CPoint screenPoint)
{
    CPoint point = screenPoint;
    m_list.ScreenToClient(&point);
    const int row = HitTestRow(point);
    const BatchItem* item = m_queue.GetItem(row);
    if (!item)
        return false;
    if (m_list.GetItemData(row) & kFitsBit)
    {
        m_listTip.ShowWindow(SW_HIDE);
        return false;
    }
    if (m_listTip.m_nItem != row)
    {
        m_listTip.ShowWindow(SW_HIDE);
        m_listTip.m_ptOrigin = CPoint(screenPoint.x + kTipOffset, screenPoint.y + kTipOffset);
        m_listTip.m_strText = item->projectPath;
        m_listTip.m_nItem = row;
    }
    m_listTip.ShowWindow(SW_SHOWNA);
    m_listTip.Invalidate(TRUE);
    return m_listTip.GetSafeHwnd() != nullptr;
}

void CBatchProcDlg::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    (void)sender;
    (void)object;
    if (!GetSafeHwnd())
        return;
    if (hints & kBatchHintQueueReplaced)
    {
        Refresh(-1);
        return;
    }
    if (hints & kBatchHintStates)
    {
        UpdateStateImages();
        UpdateStatus(-1);
    }
    if (hints & kBatchHintFileName)
        UpdateCaption();
}

void CBatchProcDlg::EnableRemoveButtons(bool enable)
{
    if (CWnd* remove = GetDlgItem(IDC_REMOVE))
        remove->EnableWindow(enable);
    if (CWnd* removeAll = GetDlgItem(IDC_REMOVE_ALL))
        removeAll->EnableWindow(enable);
}

void CBatchProcDlg::SetTEquationButton(bool on)
{
    SetDlgItemText(IDC_TEQUATION, on ? "Stop T" : "Start T");
    CheckDlgButton(IDC_TEQUATION, on ? BST_CHECKED : BST_UNCHECKED);
}

bool CBatchProcDlg::IsNetworkChecked() const
{
    return IsDlgButtonChecked(static_cast<int>(ID_BATCH_NETWORK)) == BST_CHECKED;
}

// ---- Editing the queue ------------------------------------------------------------------------

void CBatchProcDlg::OnAdd()
{
    std::vector<CString> paths;
    if (!PromptFileNames(TRUE, kProjectTitle, kProjectFilter,
                         OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY, ".hcc",
                         nullptr, paths, this))
        return;
    // Every file goes where the queue ended before the Add.
    const int end = m_queue.GetCount();
    for (const CString& path : paths)
        m_queue.InsertItem(end, new BatchItem(path));
    m_list.SetRedraw(FALSE);
    FillList(-1);
    UpdateStateImages();
    UpdateStatus(-1);
    UpdateCaption();
    m_list.SetRedraw(TRUE);
    m_list.Invalidate(TRUE);
}

void CBatchProcDlg::OnRename()
{
    const int row = GetSelectedRow();
    BatchItem* item = m_queue.GetItem(row);
    if (!item)
        return;
    CString path;
    if (!PromptFileName(TRUE, kProjectTitle, kProjectFilter, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                        ".hcc", item->projectPath.GetString(), path))
        return;
    item->projectPath = path;
    SetRowText(row);
    UpdateStatus(row);
}

void CBatchProcDlg::OnRestartFile()
{
    const int row = GetSelectedRow();
    BatchItem* item = m_queue.GetItem(row);
    if (!item)
        return;
    CString path;
    if (!PromptFileName(TRUE, kRestartTitle, kRestartFilter, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                        ".fld", item->GetRestartPath().GetString(), path))
        return;
    item->SetRestartFile(path);
    UpdateStatus(row);
}

void CBatchProcDlg::OnRestartOption()
{
    BatchItem* item = m_queue.GetItem(GetSelectedRow());
    if (!item)
        return;
    item->restart = item->restart == 1 ? 0 : 1;
    UpdateStateImages();
    UpdateStatus(-1);
}

void CBatchProcDlg::OnRemove()
{
    const int row = GetSelectedRow();
    const BatchItem* item = m_queue.GetItem(row);
    if (!item || m_queue.GetRunningCount() >= 2 || item->state == BatchItem::kRunning)
        return;
    m_queue.RemoveItem(row);
    Refresh(row);
}

void CBatchProcDlg::OnRemoveAll()
{
    if (m_queue.GetRunningCount() > 0)
        return;
    m_queue.RemoveAll();
    m_list.DeleteAllItems();
    UpdateStatus(-1);
}

void CBatchProcDlg::OnItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if ((change->uNewState ^ change->uOldState) & (LVIS_SELECTED | LVIS_FOCUSED))
        UpdateStatus(-1);
    *result = 0;
}

// ---- Dragging rows ----------------------------------------------------------------------------

void CBatchProcDlg::OnBeginDrag(NMHDR* header, LRESULT* result)
{
    (void)header;
    *result = 0;
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    m_bDragging = true;
    m_nDragRow = row;
    m_nDropRow = -1;
    SetCapture();
    m_list.SetItemState(row, LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

CPoint CBatchProcDlg::DialogToList(CPoint point)
{
    ClientToScreen(&point);
    m_list.ScreenToClient(&point);
    return point;
}

void CBatchProcDlg::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    if (m_listTip.GetSafeHwnd())
        m_listTip.ShowWindow(SW_HIDE);
    if (m_bDragging)
        m_nDropRow = HitTestRow(DialogToList(point));
}

void CBatchProcDlg::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_bDragging)
        return;
    if (m_queue.GetRunningCount() > 0)
    {
        EndDrag();
        Refresh(m_nDragRow);
        return;
    }
    OnMouseMove(flags, point);
    const int drop = m_nDropRow;
    const int from = m_nDragRow;
    EndDrag();
    int index = from;
    if (drop >= 0)
        index = m_queue.MoveItem(from, drop);
    Refresh(index);
}

void CBatchProcDlg::OnCancelMode()
{
    EndDrag();
}

void CBatchProcDlg::EndDrag()
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    ReleaseCapture();
}

// ---- Closing ----------------------------------------------------------------------------------

void CBatchProcDlg::OnCancel()
{
    if (m_owner.IsBatchRunning())
    {
        (void)AfxMessageBox(Text(kStopBeforeClosing), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_queue.IsModified())
    {
        const int answer = AfxMessageBox(Text(kSaveQuestion), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
        {
            SendMessage(WM_COMMAND, ID_BATCH_SAVE);
            // A save that failed or was cancelled keeps the dialog, and the queue with it.
            if (m_queue.IsModified())
                return;
        }
    }
    DestroyWindow();
}

void CBatchProcDlg::PostNcDestroy()
{
    m_owner.OnBatchDialogClosed();
    if (m_bCreated)
        delete this;
}
