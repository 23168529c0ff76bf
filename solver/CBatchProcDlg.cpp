// CBatchProcDlg: the batch queue dialog, its case list and the question how to stop a batch.
#include "solver/CBatchProcDlg.h"

#include "solver/run/BatchDialogIds.h"
#include "solver/run/CBatchList.h"
#include "solver/run/IBatchDialogOwner.h"

#include "ui/CFileDialogExtBuf.h"
#include "ui/ResourceBitmaps.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/paint/CDC.h"
#include "platform/window/CClientDC.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWnd.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/MouseTracking.h"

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
/// that the mouse is still on a shortened row.
constexpr UINT kHoverMs = 400;
constexpr UINT kTipCheckMs = 1000;

// The pictures: the case state and the current-case marker make a state image; the restart
// option is the small image.
constexpr int kStateImageWidth = 28;
constexpr int kStateImageHeight = 16;
constexpr int kRestartImageWidth = 18;

// An id with no string in the table still gives visible text, for example "(string 392)", so a
// missing entry shows up on screen instead of as a blank.
CString Text(UINT id)
{
    CString text;
    if (!LoadResString(id, text))
        text = FormatString("(string %u)", id);
    return text;
}

/// The small images from the restart strip: one picture per frame, its key colour clear.
/// Without the strip the list is made empty, and the rows show no restart picture.
void BuildRestartImages(CImageList& images)
{
    // The strip must be at least one 18-pixel frame wide. Its own height sets the image height,
    // and without it the list is made 16 high so that it can still be attached to the case list.
    const CSize strip = GetResourceBitmapSize(CBatchProcDlg::kRestartBitmap);
    const bool loaded = strip.cx >= kRestartImageWidth && strip.cy > 0;
    images.Create(kRestartImageWidth, loaded ? strip.cy : kStateImageHeight, ILC_COLOR32 | ILC_MASK,
                  2, 0);
    if (!loaded)
        return;
    // The key is packed as 0xRRGGBB, while a COLORREF holds red in its low byte. For the magenta
    // used here both orders give 0xFF00FF, but another colour would depend on this conversion.
    const std::uint32_t key = (GetRValue(CBatchProcDlg::kTransparent) << 16) |
                              (GetGValue(CBatchProcDlg::kTransparent) << 8) |
                              GetBValue(CBatchProcDlg::kTransparent);
    (void)AddResourceStripImages(images, CBatchProcDlg::kRestartBitmap, kRestartImageWidth, key);
}

/// The first row of the list with the state; -1 for none.
int NextRow(const CListCtrl& list, int flags)
{
    // The list has no window until OnInitDialog subclasses it, so a call before then reports no
    // row. Searching from -1 includes row 0.
    return list.GetSafeHwnd() ? list.GetNextItem(-1, flags) : -1;
}

/// The modal question how to stop a batch: it ends with the button pressed.
class CStopBatchDlg : public CDialog
{
public:
    explicit CStopBatchDlg(CWnd* owner) : CDialog(IDD_STOP_BATCH, owner) {}

protected:
    /// Any of the three buttons ends the dialog with its own id.
    void StopBatchDlgProc(UINT id) { EndDialog(static_cast<int>(id)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStopBatchDlg, CDialog)
    ON_COMMAND_RANGE(kStopBatchContinue, kStopBatchSkip, StopBatchDlgProc)
END_MESSAGE_MAP()
} // namespace

int RunStopBatchDialog(CWnd* owner)
{
    CStopBatchDlg dialog(owner);
    return static_cast<int>(dialog.DoModal());
}

// The head is fixed and the tail grows one character at a time until the text is too wide, so the
// end of the path with the file name is favoured over its middle. The caller supplies the
// measuring function, which keeps this independent of any window.
CString ShortenRowText(const CString& path, int width, const TTextWidth& measure, bool& fits)
{
    fits = measure(path) <= width;
    if (fits)
        return path;
    const std::string& bytes = path.str();
    // The cuts are made at character starts and not at bytes, so a multi-byte character is never
    // split. The last entry is the end of the text, which is why the count is one less than the
    // size and why tail(0) is empty.
    const std::vector<std::size_t> starts = TextCharacterStarts(bytes);
    const int count = static_cast<int>(starts.size()) - 1;
    // A path of 40 characters gives a head of 25 and leaves 15 for the tail to choose from.
    const int headCount = std::min(kRowHead, count);
    const CString head(bytes.substr(0, starts[static_cast<std::size_t>(headCount)]).c_str());
    const int restCount = count - headCount;
    const auto tail = [&](int n)
    { return CString(bytes.substr(starts[static_cast<std::size_t>(count - n)]).c_str()); };
    // The "..." is not counted while measuring.
    int m = 1;
    // The loop stops at the first tail that is too wide, so m - 1 is the longest that fitted: if
    // 10 characters fit and 11 do not, it ends with m = 11 and tail(10) is used. When the head
    // alone fills the width, m stays 1 and the tail is empty.
    while (m <= restCount && measure(head + tail(m)) <= width)
        ++m;
    return head + "..." + tail(m - 1);
}

// ---- The case list ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTippedListCtrl, CListCtrl)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CTippedListCtrl::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    // A hover request is used up once its message arrives, so each mouse move arms a new one.
    // OnMouseHover then runs after the mouse has rested for kHoverMs.
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_HOVER;
    track.hwndTrack = GetSafeHwnd();
    track.dwHoverTime = kHoverMs;
    (void)TrackMouseEvent(&track);
}

void CTippedListCtrl::OnMouseHover(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    // A running timer means that a tip is already up and OnTimer is following the mouse, so a
    // further hover must not start it again.
    if (m_nHoverTimer)
        return;
    // ShowListTip expects screen coordinates, while the point passed to this handler is relative
    // to the list. The timer starts only if a tip was shown, so rows that fit cost nothing.
    CPoint cursor;
    (void)GetCursorPos(&cursor);
    if (m_owner.ShowListTip(cursor))
        m_nHoverTimer = SetTimer(CBatchProcDlg::kListTipTimer, kTipCheckMs);
}

void CTippedListCtrl::OnTimer(UINT_PTR id)
{
    if (id != CBatchProcDlg::kListTipTimer)
        return;
    CPoint cursor;
    (void)GetCursorPos(&cursor);
    // The same call both checks and updates: if the mouse has moved to another shortened row, the
    // tip moves there and the timer goes on. Otherwise the tip is hidden and the timer id cleared,
    // which lets the next hover start over.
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
        // Posted commands run after this key message is finished and take the same route as the
        // buttons, through the dialog's message map.
        m_owner.PostMessage(WM_COMMAND, ID_RESTART_OPTION);
        break;
    case VK_INSERT:
        m_owner.PostMessage(WM_COMMAND, IDC_ADD);
        break;
    case VK_DELETE:
        // Delete is ignored while any case runs. OnRemove itself is less strict: it accepts one
        // running case as long as the selected case is not that one.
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
    UINT where = 0;
    const int row = HitTest(point, &where);
    // A click below the last row leaves the selection as it is.
    if (row < 0)
        return;
    // Index -1 addresses all rows, so the old selection is cleared before the clicked row gets it.
    // The row has to be selected before OnRestartOption is called, because that handler works on
    // the selected row and is not told which one was clicked.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A click on the row's restart picture switches its restart option.
    if (where & LVHT_ONITEMICON)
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
    // The image lists are filled here, before there is a window, and OnInitDialog only attaches
    // them. They are members, so they stay alive as long as the list control that uses them.
    BuildRestartImages(m_restartImages);
    // Each image is 28 by 16. The state picture takes x 12 to 27 and the marker x 1 to 27, so the
    // two overlap. The order of the layers below is also the order of the entries GetStateImage
    // fills in: state first, marker second.
    m_stateImages.Create(kStateImageWidth, kStateImageHeight, ILC_COLOR32 | ILC_MASK, 8, 0);
    // The marker is drawn over the state: it points at it from the left.
    const CLayeredImageList::TLayer layers[] = {
        {0, CRect(12, 1, 28, 15), kStateBitmap, kTransparent},
        {1, CRect(1, 1, 28, 15), kMarkerBitmap, kTransparent},
    };
    (void)m_layers.Build(m_stateImages, 2, layers);
}

CBatchProcDlg::~CBatchProcDlg() = default;

// The object must come from the heap: after a successful Create it deletes itself when its window
// goes. After a FALSE it still belongs to the caller.
BOOL CBatchProcDlg::Create(CWnd* parent)
{
    if (!CDialog::Create(IDD_BATCH_QUEUE, parent))
        return FALSE;
    // OnInitDialog has already run inside CDialog::Create and left its verdict in this flag.
    // Destroying the window here leads to PostNcDestroy with m_bCreated still false, so the object
    // survives and the caller can go on using it.
    if (m_bTipFailed)
    {
        DestroyWindow();
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    // Set last, since from here on PostNcDestroy deletes the object.
    m_bCreated = true;
    return TRUE;
}

BOOL CBatchProcDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The dialog's own handlers come first, and what they do not take goes to the owner's command
    // target. That is how the batch, solver and server buttons work without handlers in this
    // class.
    if (CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CCmdTarget* target = m_owner.GetCommandTarget();
    return target && target->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CBatchProcDlg::OnInitDialog()
{
    // Without its tip the dialog is not made at all (Create tells).
    m_bTipFailed = !m_listTip.CreateTip(this);
    if (m_bTipFailed)
        return FALSE;
    m_statusLine1.SubclassDlgItem(IDC_STATUS_LINE1, this);
    m_statusLine2.SubclassDlgItem(IDC_STATUS_LINE2, this);
    (void)m_statusLine1.CreateTip();
    (void)m_statusLine2.CreateTip();
    // These texts have to be loaded before Refresh below, because UpdateStatus builds the status
    // lines from them.
    m_strScratch = Text(kScratchText);
    m_strRestartFormat = Text(kRestartFormat);
    // The caption from the dialog template serves as the format for the queue's path. It must be
    // read before the first UpdateCaption, which overwrites the window text.
    GetWindowText(m_strCaptionFormat);
    m_list.SubclassDlgItem(IDC_CASE_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_INFOTIP);
    m_list.SetImageList(&m_restartImages, LVSIL_SMALL);
    m_list.SetImageList(&m_stateImages, LVSIL_STATE);
    CRect client;
    m_list.GetClientRect(&client);
    // Room for a vertical scroll bar and a frame is kept free, so that adding many cases does not
    // call up a horizontal bar. A client width of 400 with a bar of 17 and a frame of 3 gives a
    // column of 380; the column never gets narrower than 40.
    const int width =
        client.Width() - GetSystemMetrics(SM_CXVSCROLL) - GetSystemMetrics(SM_CXDLGFRAME);
    m_list.InsertColumn(0, "-", LVCFMT_LEFT, std::max(width, 40));
    Refresh(-1);
    m_listTip.Reset();
    return CDialog::OnInitDialog();
}

int CBatchProcDlg::GetSelectedRow() const
{
    return NextRow(m_list, LVNI_SELECTED);
}

// Windows counts state images from 1 and takes 0 as "no picture", hence the shift: list index 4 is
// returned as 5, and a failed lookup as 0.
int CBatchProcDlg::GetStateImage(int state, bool current)
{
    std::unique_ptr<CLayeredImageList::CState> vector = m_layers.NewState();
    if (!vector || vector->states.size() != 2)
        return 0;
    // Any other state shows as waiting.
    vector->states[0] = state >= BatchItem::kWaiting && state <= BatchItem::kFailed ? state : 0;
    vector->states[1] = current ? 1 : 0;
    const int image = m_layers.GetImageIndex(*vector);
    m_layers.ReleaseState(std::move(vector));
    return image < 0 ? 0 : image + 1;
}

void CBatchProcDlg::Refresh(int row)
{
    // Drawing is off while the rows are rebuilt, so the list does not flicker. FillList must come
    // first: the state images need existing rows, and UpdateStatus(-1) reads the selection
    // FillList sets.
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
    // Measured in the font the list draws its rows with.
    CFont* oldFont = dc.SelectObject(m_list.GetFont());
    const TTextWidth measure = [&dc](const CString& s) { return dc.GetTextExtent(s).cx; };
    // The text has the room the row's label has, right of its pictures and within the first
    // column: measured against the whole row, a shortened path would be cut a second time at
    // its end by the list.
    int width = client.Width() - kRowMargin;
    CRect label;
    if (m_list.GetItemRect(row, &label, LVIR_LABEL) && label.Width() > 0)
        width = std::min(width, label.Width() - kRowMargin);
    bool fits = true;
    const CString text = ShortenRowText(item->projectPath, width, measure, fits);
    // The old font goes back before the device context is released. The measuring lambda refers to
    // this context, so all measuring has to be finished by now.
    dc.SelectObject(oldFont);
    m_list.SetItemText(row, 0, text);
    // Row 3 stores 0x10003 when its path fits and 0x00003 when it was shortened. ShowListTip
    // relies on this, so the data must be set anew whenever the text is, and the rows must stand
    // in the order of the queue.
    m_list.SetItemData(row, (fits ? kFitsBit : 0) | static_cast<DWORD_PTR>(row));
}

void CBatchProcDlg::FillList(int row)
{
    // The selection has to be read before the rows are deleted, as it is lost with them.
    if (row < 0)
        row = GetSelectedRow();
    m_list.DeleteAllItems();
    const int count = m_queue.GetCount();
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i)
    {
        // The row must exist before SetRowText can measure its label and set its text and data.
        // The image index is 1 for a restart and 0 for a start from scratch.
        m_list.InsertItem(i, CString(), m_queue.GetItem(i)->restart == 1 ? 1 : 0);
        SetRowText(i);
    }
    // With 5 cases, a requested row 5 selects row 4, and -1 with no earlier selection selects row
    // 0. Selecting a row also sends the notification that OnItemChanged answers.
    const int selected = row < 0 ? 0 : std::min(row, count - 1);
    m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CBatchProcDlg::UpdateStateImages()
{
    // Both counts limit the loop, because the queue can change before the list is filled again.
    for (int i = 0; i < m_queue.GetCount() && i < m_list.GetItemCount(); ++i)
    {
        const BatchItem& item = *m_queue.GetItem(i);
        const int image = GetStateImage(item.state, i == m_queue.GetCurrent());
        // The mask restricts the change to the state image bits, so selection and focus stay.
        // Image 5 becomes 0x5000.
        m_list.SetItemState(i, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(image)),
                            LVIS_STATEIMAGEMASK);
    }
}

void CBatchProcDlg::UpdateStatus(int row)
{
    if (row < 0)
        row = GetSelectedRow();
    // With no selection the row is -1 and there is no item: both status lines are then set to
    // empty text.
    const BatchItem* item = m_queue.GetItem(row);
    CString line1;
    CString line2;
    if (item)
    {
        line1 = item->restart == 1 ? FormatString(m_strRestartFormat.GetString(),
                                                  item->GetRestartPath().GetString())
                                   : m_strScratch;
        if (CWnd* button = GetDlgItem(IDC_RESTART_FILE))
            button->EnableWindow(item->restart == 1);
        // An empty server name marks a case without a server, which gets the shorter texts.
        const bool remote = !item->serverName.IsEmpty();
        const char* server = item->serverName.GetString();
        switch (item->state)
        {
        case BatchItem::kRunning:
            line2 = remote ? FormatString(Text(kRunningAtText).GetString(), server)
                           : Text(kRunningText);
            break;
        case BatchItem::kDone:
            // Adding 500 rounds to the nearest second: 1499 ms shows as 1 and 1500 ms as 2.
            line2 = remote ? FormatString(Text(kDoneAtText).GetString(), server,
                                          (item->runTimeMs + 500) / 1000)
                           : Text(kDoneText);
            break;
        case BatchItem::kFailed:
            line2 = remote ? FormatString(Text(kFailedAtText).GetString(), server,
                                          item->message.GetString())
                           : FormatString(Text(kFailedText).GetString(), item->message.GetString());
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
    // The same condition as in OnRemove: at most one case is running, and it is not the selected
    // one.
    if (CWnd* remove = GetDlgItem(IDC_REMOVE))
        remove->EnableWindow(item && running <= 1 && item->state != BatchItem::kRunning);
    if (CWnd* removeAll = GetDlgItem(IDC_REMOVE_ALL))
        removeAll->EnableWindow(m_queue.GetCount() > 0 && running == 0);
    // The owner's update handlers set the state of the command buttons. FALSE leaves buttons
    // without a handler as they are, so those set above keep their state.
    if (CCmdTarget* target = m_owner.GetCommandTarget())
        UpdateDialogControls(target, FALSE);
}

void CBatchProcDlg::UpdateCaption()
{
    SetWindowText(FormatString(m_strCaptionFormat.GetString(), m_queue.GetPath().GetString()));
}

int CBatchProcDlg::HitTestRow(CPoint point) const
{
    return m_list.HitTest(point);
}

bool CBatchProcDlg::ShowListTip(CPoint screenPoint)
{
    CPoint point = screenPoint;
    m_list.ScreenToClient(&point);
    UINT where = 0;
    const int row = m_list.HitTest(point, &where);
    if (row < 0 || !(where & LVHT_ONITEM))
        return false;
    const DWORD_PTR data = m_list.GetItemData(row);
    // A row that shows its whole path needs no tip, and one left over from another row is taken
    // down.
    if (data & kFitsBit)
    {
        if (m_listTip.GetSafeHwnd())
            m_listTip.ShowWindow(SW_HIDE);
        return false;
    }
    const int index = static_cast<int>(data & 0xFFFF);
    const BatchItem* item = m_queue.GetItem(index);
    if (!item || !m_listTip.GetSafeHwnd())
        return false;
    // The tip is placed only when the row changes, so it stays still while the mouse moves within
    // one row. A cursor at (200, 100) puts it at (214, 114), clear of the pointer.
    if (m_listTip.m_nItem != index)
    {
        m_listTip.ShowWindow(SW_HIDE);
        m_listTip.m_ptOrigin = CPoint(screenPoint.x + kTipOffset, screenPoint.y + kTipOffset);
        m_listTip.m_strText = item->projectPath;
        m_listTip.m_nItem = index;
    }
    // Shown without activation, so the keyboard focus stays where it was.
    m_listTip.ShowWindow(SW_SHOWNA);
    m_listTip.Invalidate(TRUE);
    return true;
}

void CBatchProcDlg::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    (void)sender;
    (void)object;
    if (!GetSafeHwnd())
        return;
    // A replaced queue makes rows, states and caption all stale. Refresh covers them, so the other
    // hints need no further look.
    if (hints & kHintBatchQueueReplaced)
    {
        Refresh(-1);
        return;
    }
    // The hints are bits and can arrive together, so the state and the file name are tested
    // independently.
    if (hints & kHintBatchStates)
    {
        UpdateStateImages();
        UpdateStatus(-1);
    }
    if (hints & kHintBatchFileName)
        UpdateCaption();
}

void CBatchProcDlg::ShowChange(std::uint64_t hint)
{
    OnUpdate(nullptr, hint, nullptr);
    Invalidate(TRUE);
    // Paints at once instead of waiting for the message loop, so the change is visible even if the
    // caller stays busy afterwards.
    UpdateWindow();
}

void CBatchProcDlg::EnableRemoveButtons(bool enable)
{
    // This overrides what UpdateStatus worked out, and lasts only until UpdateStatus runs again.
    if (CWnd* remove = GetDlgItem(IDC_REMOVE))
        remove->EnableWindow(enable);
    if (CWnd* removeAll = GetDlgItem(IDC_REMOVE_ALL))
        removeAll->EnableWindow(enable);
}

void CBatchProcDlg::SetTEquationButton(bool on)
{
    // The text names what a click will do, while the check mark shows the present state.
    SetDlgItemText(ID_SOLVER_TEQUATION, on ? "Stop T" : "Start T");
    CheckDlgButton(ID_SOLVER_TEQUATION, on ? BST_CHECKED : BST_UNCHECKED);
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
    // With -1 the row selected before the Add stays selected; in a list that was empty the first
    // case is.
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
    // Only the path held by the case changes; no file on disk is renamed. SetRowText then shortens
    // the new path and renews the fit bit, so the list need not be filled again.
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
    // Only the folder has to exist, not the file itself, unlike for project files.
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
    // Anything but 1 counts as off and becomes 1. The result is 0 or 1, so it can be used directly
    // as the image index.
    item->restart = item->restart == 1 ? 0 : 1;
    m_list.SetItem(GetSelectedRow(), 0, LVIF_IMAGE, nullptr, item->restart, 0, 0, 0);
    UpdateStatus(-1);
}

void CBatchProcDlg::OnRemove()
{
    const int row = GetSelectedRow();
    const BatchItem* item = m_queue.GetItem(row);
    // Checked here as well as on the button, because the command also comes from the Delete key.
    if (!item || m_queue.GetRunningCount() >= 2 || item->state == BatchItem::kRunning)
        return;
    m_queue.RemoveItem(row);
    // The case that moved up is selected: after removing row 2 of 5, the former row 3 is now row
    // 2. The old item pointer must not be used after the removal.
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
    // Setting a state image sends this notification too. Its change from 0x1000 to 0x2000 leaves
    // no selection or focus bit in the XOR, so the status lines are not rebuilt for it.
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
    // With the capture the dialog gets the mouse messages even over the list, in its own
    // coordinates. DialogToList therefore has to convert them before a hit test.
    SetCapture();
    // The row keeps the focus but loses the selection, so GetSelectedRow finds nothing during the
    // drag and m_nDragRow has to remember the row.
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
    // The order is not changed while a case runs. The drag ends without a move, and Refresh gives
    // the row its selection back.
    if (m_queue.GetRunningCount() > 0)
    {
        EndDrag();
        Refresh(m_nDragRow);
        return;
    }
    // The release point decides, even if no move message came for it.
    OnMouseMove(flags, point);
    const int drop = m_nDropRow;
    const int from = m_nDragRow;
    EndDrag();
    int index = from;
    // A drop outside the rows leaves the case where it was. Refresh is needed in that case too, as
    // the drag took the selection away.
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
    // The flag is cleared before the capture is let go, so a nested call finds nothing left to
    // end.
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
            // Sent and not posted: the owner's save has to be finished before IsModified is asked
            // below.
            SendMessage(WM_COMMAND, ID_BATCH_SAVE);
            // A save that failed or was cancelled keeps the dialog, and the queue with it.
            if (m_queue.IsModified())
                return;
        }
    }
    // The dialog is modeless, so its window is destroyed and not ended with EndDialog. The object
    // is deleted during this call, so no member may be touched after it.
    DestroyWindow();
}

void CBatchProcDlg::PostNcDestroy()
{
    // The owner hears of the closing while the object still exists, and also when Create failed
    // after the window was made.
    m_owner.OnBatchDialogClosed();
    if (m_bCreated)
        delete this;
}
