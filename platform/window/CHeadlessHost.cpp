// CHeadlessHost: windows without a display, scripted answers and user-action helpers.
#include "platform/window/CHeadlessHost.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessPeer.h"
#include "platform/window/ScreenResolution.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

namespace
{
/// Takes the next scripted answer off its queue; none when the script has run out.
template <class T> std::optional<T> TakeFront(std::deque<T>& queue)
{
    if (queue.empty())
        return std::nullopt;
    // The answer is moved out and popped before the caller runs it, so an answer that opens
    // another dialog of the same kind takes the next entry, not itself again.
    std::optional<T> front(std::move(queue.front()));
    queue.pop_front();
    return front;
}

// Dialog units to pixels for the nominal 8-point dialog font.
int DluX(int x)
{
    // Integer division drops the fraction: 7 units across give 21 / 2 = 10 pixels, and 7 units
    // down give 91 / 8 = 11.
    return x * 3 / 2;
}
int DluY(int y)
{
    return y * 13 / 8;
}

// Builds one peer per template on a grid measured in dialog units and hands it to parent.
// Positions are relative to parent, which is why a group box restarts its children at a small
// inner origin.
void MakeControls(CHeadlessHost& host, CWndPeer& parent,
                  const std::vector<CControlTemplate>& controls, int originX, int originY,
                  int cellWidth, bool horizontalLine)
{
    for (const CControlTemplate& c : controls)
    {
        auto peer = std::make_unique<CHeadlessPeer>(host, c.kind, c.id, c.style, &parent);
        // Without a width of its own a control fills its columns less a gap of 4: two columns of
        // 50 give 96. Without a height it gets 14 units per row it spans, although rows start 16
        // apart, so a single row leaves 2 units free.
        const int w = c.size.cx > 0 ? c.size.cx : cellWidth * c.columnSpan - 4;
        const int h = c.size.cy > 0 ? c.size.cy : 14 * c.rowSpan;
        // In a horizontal line the columns start 4 units further apart, so cells 50 wide start at
        // 0, 54, 108 from the origin.
        const int x =
            horizontalLine ? originX + c.column * (cellWidth + 4) : originX + c.column * cellWidth;
        const int y = originY + c.row * 16;
        // Both edges are converted, rather than an edge and a length, so two controls that meet at
        // the same unit also meet at the same pixel despite rounding.
        peer->SetRect(CRect(DluX(x), DluY(y), DluX(x + w), DluY(y + h)));
        peer->SetText(c.text);
        // Ownership passes to the parent here and peer is empty afterwards; later steps must go
        // through the returned pointer.
        CWndPeer* made = parent.AdoptChild(std::move(peer));
        if (c.kind == EWndKind::GroupBox)
            MakeControls(host, *made, c.children, 4, 10, cellWidth, false);
    }
}
} // namespace

CHeadlessHost::CHeadlessHost() = default;

CHeadlessHost::~CHeadlessHost()
{
    // Keeps the registries from pointing at a destroyed host.
    Uninstall();
}

void CHeadlessHost::Install()
{
    TRegistry<IWindowHost>::Set(this);
    TRegistry<IUiService>::Set(this);
}

void CHeadlessHost::Uninstall()
{
    // Each registry is cleared only while it still names this host, so one that was installed
    // later stays in place.
    if (&TRegistry<IWindowHost>::Get() == this)
        TRegistry<IWindowHost>::Set(nullptr);
    if (&TRegistry<IUiService>::Get() == this)
        TRegistry<IUiService>::Set(nullptr);
}

void CHeadlessHost::OnModal(std::function<void(CDialog&)> script)
{
    // Scripts are used in the order they were added, one for each modal dialog that is still open
    // once its pending calls have run.
    m_modalScripts.push_back(std::move(script));
}

void CHeadlessHost::OnFileDialog(std::function<bool(CFileDialogRequest&)> answer)
{
    m_fileAnswers.push_back(std::move(answer));
}

void CHeadlessHost::OnColorDialog(std::function<bool(CColorDialogRequest&)> answer)
{
    m_colorAnswers.push_back(std::move(answer));
}

void CHeadlessHost::OnFontDialog(std::function<bool(CFontDialogRequest&)> answer)
{
    m_fontAnswers.push_back(std::move(answer));
}

void CHeadlessHost::OnFolderDialog(std::function<bool(CFolderDialogRequest&)> answer)
{
    m_folderAnswers.push_back(std::move(answer));
}

void CHeadlessHost::OnPopupMenu(std::function<UINT(const std::vector<CMenuItemInfo>&)> answer)
{
    m_menuAnswers.push_back(std::move(answer));
}

void CHeadlessHost::AnswerMessageBox(int answer)
{
    m_boxAnswers.push_back(answer);
}

// ---- Time and queued calls ---------------------------------------------------------------

void CHeadlessHost::AdvanceTime(UINT milliseconds)
{
    // Time here is a counter that moves only in this method. Timers due up to and including end
    // fire in order of their due time. With an elapse of 100 set at 0, advancing by 250 fires at
    // 100 and 200, leaves the clock at 250 and the next call due at 300.
    const unsigned long long end = m_clock + milliseconds;
    for (;;)
    {
        auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                     [](const auto& a, const auto& b)
                                     { return a.second.due < b.second.due; });
        if (next == m_timers.end() || next->second.due > end)
            break;
        // The clock stands at the due time while the handler runs, so a timer set by the handler
        // counts from that moment and may still fire within this same advance.
        m_clock = next->second.due;
        // The key is copied because the handler may kill or replace the timer, after which next
        // must not be used.
        const auto key = next->first;
        // The next due time is set before the handler is called, so a change the handler makes to
        // its timer is not overwritten. The minimum of 1 keeps a timer with elapse 0 from firing
        // forever at the same instant.
        next->second.due += std::max(next->second.elapse, 1u);
        // A timer whose window no longer exists is dropped the first time it comes due.
        if (CWndPeer* peer = CWndPeer::FromHandle(key.first))
            peer->SendToWnd(WM_TIMER, key.second, 0);
        else
            m_timers.erase(key);
    }
    m_clock = end;
}

void CHeadlessHost::RunPending()
{
    for (;;)
    {
        std::function<void()> call;
        {
            // The lock covers only the removal from the queue. The call itself runs unlocked, so
            // it can use CallAfter without a deadlock, and what it queues is run by this same loop
            // before the method returns.
            const std::lock_guard lock(m_queueMutex);
            if (m_queue.empty())
                return;
            call = std::move(m_queue.front());
            m_queue.pop_front();
        }
        call();
    }
}

void CHeadlessHost::CallAfter(std::function<void()> fn)
{
    {
        const std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(fn));
    }
    // Notified after the lock is released, so a woken waiter can take the mutex at once.
    m_queueChanged.notify_all();
}

bool CHeadlessHost::WaitForPending(int timeoutMs)
{
    // Waits without running anything; RunPending must follow. The condition is tested on the queue
    // itself, so calls queued before the wait return true at once and a spurious wake-up does not
    // end it. False means the time ran out with an empty queue.
    std::unique_lock lock(m_queueMutex);
    return m_queueChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [this] { return !m_queue.empty(); });
}

void CHeadlessHost::SetTimer(CWndPeer& wnd, UINT_PTR id, UINT elapse)
{
    // Window and id together form the key, so setting the same timer again replaces its interval
    // and restarts it from the current clock.
    m_timers[{wnd.GetHandle(), id}] = CTimer{elapse, m_clock + std::max(elapse, 1u)};
}

bool CHeadlessHost::KillTimer(CWndPeer& wnd, UINT_PTR id)
{
    return m_timers.erase({wnd.GetHandle(), id}) > 0;
}

void CHeadlessHost::KillTimers(CWndPeer& wnd)
{
    std::erase_if(m_timers, [&](const auto& t) { return t.first.first == wnd.GetHandle(); });
}

// ---- Windows -----------------------------------------------------------------------------

std::unique_ptr<CWndPeer> CHeadlessHost::CreateDialogWindow(const CDialogTemplate& tpl,
                                                            CWndPeer* parent, bool child)
{
    // The dialog starts without the visible style whatever the template says.
    DWORD style = tpl.m_style & ~WS_VISIBLE;
    // A child dialog loses its frame styles and is tied to the parent; otherwise the peer is made
    // with no parent, even if one was passed.
    if (child)
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU)) | WS_CHILD;
    auto dialog = std::make_unique<CHeadlessPeer>(*this, EWndKind::Dialog, tpl.m_id, style,
                                                  child ? parent : nullptr);
    dialog->SetText(tpl.m_caption);
    const int width = tpl.m_size.cx > 0 ? tpl.m_size.cx : 200;
    const int height = tpl.m_size.cy > 0 ? tpl.m_size.cy : 120;
    dialog->SetRect(CRect(0, 0, DluX(width), DluY(height)));
    // At least one column avoids a division by zero. The 14 is the margin of 7 on both sides: a
    // width of 200 with two columns gives cells of 93, and a cell is never narrower than 20.
    const int columns = std::max(tpl.m_grid.columns, 1);
    const int cell = std::max((width - 14) / columns, 20);
    MakeControls(*this, *dialog, tpl.m_controls, 7, 7, cell, false);
    // Finds the first row below all the controls, counting the rows they span, so bottom buttons
    // go under them. With 3 rows the buttons start at 7 + 48 + 8 = 63 units. A control's explicit
    // height is not counted.
    int rows = 0;
    for (const CControlTemplate& c : tpl.m_controls)
        rows = std::max(rows, c.row + c.rowSpan);
    if (tpl.m_buttonSide == CDialogTemplate::EButtonSide::Bottom)
        MakeControls(*this, *dialog, tpl.m_buttons, 7, 7 + rows * 16 + 8, 50, true);
    else
    {
        // The template is const, so a copy is rearranged: the button's column becomes its row and
        // the buttons stack downwards. The offset of 57 is one cell of 50 plus the right margin of
        // 7.
        std::vector<CControlTemplate> column = tpl.m_buttons;
        for (CControlTemplate& b : column)
        {
            b.row = b.column;
            b.column = 0;
        }
        MakeControls(*this, *dialog, column, width - 57, 7, 50, false);
    }
    return dialog;
}

// Nothing here waits for input. Pending calls run, then at most one script, then pending calls
// again, and the method returns even if nobody ended the dialog, with IDCANCEL in that case.
int CHeadlessHost::RunModalLoop(CWndPeer& dialog)
{
    m_modal.push_back(CModal{&dialog, false, IDCANCEL});
    // Kept because the script may destroy the dialog; afterwards only the handle can tell whether
    // it still exists.
    const HWND handle = dialog.GetHandle();
    // The entry is searched for on each call instead of being kept by reference, because a nested
    // dialog adds to and removes from m_modal. A missing entry counts as ended.
    auto ended = [&]
    {
        for (const CModal& m : m_modal)
        {
            if (m.dialog == &dialog)
                return m.ended;
        }
        return true;
    };
    // A call queued earlier may already end the dialog. The script then stays in its queue for the
    // next one.
    RunPending();
    if (!ended() && !m_modalScripts.empty())
    {
        // Removed before it runs, so a dialog opened from inside the script gets the following
        // script.
        auto script = std::move(m_modalScripts.front());
        m_modalScripts.pop_front();
        if (auto* dlg = dynamic_cast<CDialog*>(dialog.GetWnd()))
            script(*dlg);
        if (IsWindow(handle))
            RunPending();
    }
    int result = IDCANCEL;
    for (auto it = m_modal.begin(); it != m_modal.end(); ++it)
    {
        if (it->dialog == &dialog)
        {
            result = it->ended ? it->result : IDCANCEL;
            m_modal.erase(it);
            break;
        }
    }
    return result;
}

void CHeadlessHost::EndModalLoop(CWndPeer& dialog, int result)
{
    for (CModal& m : m_modal)
    {
        if (m.dialog == &dialog)
        {
            // Only marks the entry; RunModalLoop returns the result once its script and pending
            // calls are done. If this is called twice, the later result counts.
            m.ended = true;
            m.result = result;
        }
    }
}

void CHeadlessHost::PlaceOver(CWndPeer& child, CWndPeer& placeholder)
{
    // Rectangles are relative to the parent, and the placeholder may sit deeper than the child,
    // for example in a group box. Adding the offsets of the parents in between converts it: (10,
    // 20) in a box at (30, 40) becomes (40, 60).
    CRect rect = placeholder.GetRect();
    for (CWndPeer* p = placeholder.GetParent(); p && p != child.GetParent(); p = p->GetParent())
        rect.OffsetRect(p->GetRect().left, p->GetRect().top);
    child.SetRect(rect);
    placeholder.Show(false);
}

void CHeadlessHost::AttachTabPage(CWndPeer& tab, int index, CWndPeer& page)
{
    (void)index;
    CRect rect = tab.GetRect();
    // Leaves a strip of 20 pixels for the tab labels. Every page gets the same rectangle, whatever
    // its index.
    rect.top += 20;
    page.SetRect(rect);
}

CWndPeer* CHeadlessHost::GetFocus()
{
    return CWndPeer::FromHandle(m_focus);
}

// ---- Common dialogs, menus, message boxes ----------------------------------------------

bool CHeadlessHost::RunFileDialog(CFileDialogRequest& request)
{
    // With no scripted answer left the dialog behaves as cancelled and returns false. The color,
    // font and folder dialogs follow the same rule.
    const auto answer = TakeFront(m_fileAnswers);
    return answer && (*answer)(request);
}

bool CHeadlessHost::RunColorDialog(CColorDialogRequest& request)
{
    const auto answer = TakeFront(m_colorAnswers);
    return answer && (*answer)(request);
}

bool CHeadlessHost::RunFontDialog(CFontDialogRequest& request)
{
    const auto answer = TakeFront(m_fontAnswers);
    return answer && (*answer)(request);
}

bool CHeadlessHost::RunFolderDialog(CFolderDialogRequest& request)
{
    const auto answer = TakeFront(m_folderAnswers);
    return answer && (*answer)(request);
}

UINT CHeadlessHost::TrackPopupMenu(const std::vector<CMenuItemInfo>& items, CPoint screen,
                                   CWndPeer* owner)
{
    // Recorded before an answer is looked for, so menus that nobody answers are listed too.
    m_menus.push_back(CPopupMenuRecord{items, screen, owner ? owner->GetHandle() : nullptr});
    const auto answer = TakeFront(m_menuAnswers);
    if (!answer)
        return 0;
    const UINT id = (*answer)(items);
    // Only an enabled item of the menu can be chosen.
    std::function<bool(const std::vector<CMenuItemInfo>&)> offered =
        [&](const std::vector<CMenuItemInfo>& list)
    {
        // Submenus are searched recursively. A grayed popup rules out everything below it, and a
        // popup's own id cannot be chosen.
        return std::any_of(list.begin(), list.end(),
                           [&](const CMenuItemInfo& item)
                           {
                               return item.popup ? !item.grayed && offered(item.subItems)
                                                 : !item.separator && !item.grayed && item.id == id;
                           });
    };
    // An id that the menu does not offer is turned into 0, the same result as dismissing the menu.
    return id != 0 && offered(items) ? id : 0;
}

bool CHeadlessHost::SetClipboardText(const CString& text)
{
    // Each setter clears the other kinds of content, so new content replaces the old as on a real
    // clipboard.
    m_clipboardData.reset();
    m_clipboardImage.reset();
    m_clipboard = text;
    return true;
}

bool CHeadlessHost::SetClipboardData(const CString& format, std::span<const std::uint8_t> data)
{
    m_clipboard.reset();
    m_clipboardImage.reset();
    m_clipboardData.emplace(format.GetString(),
                            std::vector<std::uint8_t>(data.begin(), data.end()));
    return true;
}

bool CHeadlessHost::SetClipboardTextAndData(const CString& text, const CString& format,
                                            std::span<const std::uint8_t> data)
{
    // This must come first, since it clears the text.
    SetClipboardData(format, data);
    m_clipboard = text;
    return true;
}

bool CHeadlessHost::GetClipboardData(const CString& format, std::vector<std::uint8_t>& data)
{
    // On a different format the caller's buffer is left as it was.
    if (!IsClipboardFormatAvailable(format))
        return false;
    data = m_clipboardData->second;
    return true;
}

bool CHeadlessHost::IsClipboardFormatAvailable(const CString& format)
{
    return m_clipboardData && m_clipboardData->first == format.GetString();
}

bool CHeadlessHost::SetClipboardImage(int width, int height,
                                      std::span<const std::uint32_t> pixels)
{
    // Signs are tested before the casts, which would turn a negative size into a huge one. A
    // refused image leaves the clipboard untouched.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    m_clipboard.reset();
    m_clipboardData.reset();
    m_clipboardImage = TClipboardImage{width, height, {pixels.begin(), pixels.end()}};
    return true;
}

bool CHeadlessHost::GetClipboardImage(int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    if (!m_clipboardImage)
        return false;
    width = m_clipboardImage->width;
    height = m_clipboardImage->height;
    pixels = m_clipboardImage->pixels;
    return true;
}

bool CHeadlessHost::GetClipboardText(CString& text)
{
    if (!m_clipboard)
        return false;
    text = *m_clipboard;
    return true;
}

int CHeadlessHost::MessageBox(const CString& text, const CString& caption, UINT type)
{
    // The box is recorded even when no answer was scripted; the default for its type is then
    // returned.
    m_boxes.push_back(CMessageBoxRecord{text, caption, type});
    return TakeFront(m_boxAnswers).value_or(DefaultMessageBoxAnswer(type));
}

// ---- User actions ------------------------------------------------------------------------

namespace
{
CWndPeer* Item(CWnd& dialog, int id)
{
    CWndPeer* peer = dialog.GetPeer();
    return peer ? peer->FindChild(id) : nullptr;
}

// The user actions check this first and return false, so a script cannot operate a control that is
// missing, disabled or hidden.
bool Usable(const CWndPeer* peer)
{
    return peer && peer->IsEnabled() && peer->IsVisible();
}
} // namespace

bool CHeadlessHost::Click(CWnd& dialog, int id)
{
    CWndPeer* peer = Item(dialog, id);
    if (!Usable(peer))
        return false;
    peer->UserClick();
    return true;
}

bool CHeadlessHost::Type(CWnd& dialog, int id, const CString& text)
{
    CWndPeer* peer = Item(dialog, id);
    if (!Usable(peer))
        return false;
    if (peer->GetKind() == EWndKind::Edit)
    {
        if (peer->GetStyle() & ES_READONLY)
            return false;
        // The typed text replaces the whole content and sends one change notification, not one per
        // character.
        peer->SetText(text);
        peer->NotifyCommand(EN_CHANGE);
        return true;
    }
    // The low two bits of the style hold the combo box type; a drop-down list has no edit field to
    // type into.
    if (peer->GetKind() == EWndKind::ComboBox && (peer->GetStyle() & 0x3) != CBS_DROPDOWNLIST)
    {
        peer->SetCurSel(-1);
        peer->SetText(text);
        peer->NotifyCommand(CBN_EDITCHANGE);
        return true;
    }
    return false;
}

bool CHeadlessHost::Select(CWnd& dialog, int id, int index)
{
    CWndPeer* peer = Item(dialog, id);
    if (!Usable(peer) || !peer->IsRow(index))
        return false;
    return peer->UserSelectRow(index);
}

bool CHeadlessHost::ClickItem(CWnd& dialog, int id, int index, bool doubleClick)
{
    CWndPeer* peer = Item(dialog, id);
    if (!Usable(peer) || !peer->IsRow(index))
        return false;
    // Selecting a row notifies the dialog, which may destroy the list. The click has then still
    // taken place, so the result is true, but peer must not be touched again.
    const HWND handle = peer->GetHandle();
    peer->UserSelectRow(index);
    if (!IsWindow(handle))
        return true;
    if (peer->GetKind() == EWndKind::ListView)
    {
        NMITEMACTIVATE info;
        info.iItem = index;
        peer->NotifyParent(info.hdr, doubleClick ? NM_DBLCLK : NM_CLICK);
    }
    else if (doubleClick && peer->GetKind() == EWndKind::ListBox)
        peer->NotifyCommand(LBN_DBLCLK);
    else if (doubleClick && peer->GetKind() == EWndKind::ComboBox)
        peer->NotifyCommand(CBN_DBLCLK);
    return true;
}

bool CHeadlessHost::SelectNode(CWnd& dialog, int id, HTREEITEM item)
{
    CWndPeer* peer = Item(dialog, id);
    auto* node = reinterpret_cast<CTreeNode*>(item);
    // The handle is checked against the tree before it is used as a node.
    if (!Usable(peer) || !peer->IsNode(node))
        return false;
    return peer->ChangeSelectedNode(node, 1);
}

bool CHeadlessHost::ExpandNode(CWnd& dialog, int id, HTREEITEM item, bool expand)
{
    CWndPeer* peer = Item(dialog, id);
    auto* node = reinterpret_cast<CTreeNode*>(item);
    if (!Usable(peer) || !peer->IsNode(node))
        return false;
    peer->UserExpandNode(node, expand);
    return true;
}

bool CHeadlessHost::Spin(CWnd& dialog, int id, int delta)
{
    CWndPeer* peer = Item(dialog, id);
    if (!Usable(peer) || peer->GetKind() != EWndKind::Spin)
        return false;
    peer->UserSpin(delta);
    return true;
}

bool CHeadlessHost::Slide(CWnd& dialog, int id, int pos)
{
    CWndPeer* peer = Item(dialog, id);
    if (!Usable(peer) || peer->GetKind() != EWndKind::Slider)
        return false;
    int low = 0;
    int high = 0;
    peer->GetRange(low, high);
    // The range may run backwards, and std::clamp needs its bounds in order: with 100 to 0, a
    // position of 120 becomes 100.
    peer->UserSlide(std::clamp(pos, std::min(low, high), std::max(low, high)));
    return true;
}

bool CHeadlessHost::Focus(CWnd& dialog, int id)
{
    CWndPeer* peer = Item(dialog, id);
    if (!Usable(peer))
        return false;
    const HWND target = peer->GetHandle();
    // The old edit field hears that it loses the focus before the new one receives it, so its
    // handler runs while the focus has not yet moved. Nothing is sent when the target already has
    // the focus.
    if (CWnd* old = CWnd::GetFocus(); old && old->m_hWnd != target)
    {
        CWndPeer* oldPeer = old->GetPeer();
        if (oldPeer->GetKind() == EWndKind::Edit)
            oldPeer->NotifyCommand(EN_KILLFOCUS);
    }
    // The target is looked up again because the handler above may have destroyed it.
    if (CWndPeer* again = CWndPeer::FromHandle(target))
    {
        again->SetFocus();
        if (again->GetKind() == EWndKind::Edit)
            again->NotifyCommand(EN_SETFOCUS);
    }
    return true;
}

namespace
{
bool SendMouse(CWnd& wnd, UINT message, CPoint point, UINT keys)
{
    CWndPeer* peer = wnd.GetPeer();
    if (!Usable(peer))
        return false;
    // Each coordinate is packed into 16 bits, so a point left of or above the window, such as -1,
    // travels as 0xFFFF and must be read back as a signed value.
    wnd.SendMessage(message, keys,
                    MAKELPARAM(static_cast<UINT>(point.x), static_cast<UINT>(point.y)));
    return true;
}
} // namespace

bool CHeadlessHost::MouseDown(CWnd& wnd, CPoint point, UINT keys)
{
    // Saved first because the handler may destroy the window, and wnd with it.
    const HWND handle = wnd.m_hWnd;
    if (!SendMouse(wnd, WM_LBUTTONDOWN, point, keys | MK_LBUTTON))
        return false;
    CWndPeer* peer = CWndPeer::FromHandle(handle);
    // A static control with SS_NOTIFY reports its click on the press, without waiting for the
    // release.
    if (peer && peer->GetKind() == EWndKind::Static && (peer->GetStyle() & SS_NOTIFY))
        peer->NotifyCommand(STN_CLICKED);
    return true;
}

bool CHeadlessHost::MouseUp(CWnd& wnd, CPoint point, UINT keys)
{
    // The released button is removed from the key state even if the caller passed it.
    return SendMouse(wnd, WM_LBUTTONUP, point, keys & ~MK_LBUTTON);
}

bool CHeadlessHost::MouseMove(CWnd& wnd, CPoint point, UINT keys)
{
    // Keys go through unchanged, so a drag must pass MK_LBUTTON itself.
    return SendMouse(wnd, WM_MOUSEMOVE, point, keys);
}

// ---- Plain child windows -------------------------------------------------------------------

CWndPeer* CHeadlessHost::CreateChildWindow(CWndPeer& parent, int id, DWORD style)
{
    // WS_CHILD and WS_POPUP exclude each other, so a popup keeps its style, though the parent
    // still owns its peer.
    if (!(style & WS_POPUP))
        style |= WS_CHILD;
    return parent.AdoptChild(
        std::make_unique<CHeadlessPeer>(*this, EWndKind::Custom, id, style, &parent));
}

CWndPeer* CHeadlessHost::CreateControl(CWndPeer& parent, EWndKind kind, int id, DWORD style,
                                       const CRect& rect, const CString& text)
{
    CWndPeer* peer = parent.AdoptChild(
        std::make_unique<CHeadlessPeer>(*this, kind, id, style | WS_CHILD, &parent));
    peer->SetRect(rect);
    peer->SetText(text);
    return peer;
}

int CHeadlessHost::GetSystemMetric(int index)
{
    switch (index)
    {
    case SM_CXSCREEN:
        return kScreenWidth;
    case SM_CYSCREEN:
        return kScreenHeight;
    case SM_CYHSCROLL:
    case SM_CXVSCROLL:
        return kScrollBarHeight;
    case SM_CXDLGFRAME:
        return kDialogFrameWidth;
    case SM_LOGPIXELSX:
        return 96;
    default:
        // Metrics not listed above read as 0.
        return 0;
    }
}

bool CHeadlessHost::RightDown(CWnd& wnd, CPoint point, UINT keys)
{
    return SendMouse(wnd, WM_RBUTTONDOWN, point, keys | MK_RBUTTON);
}

bool CHeadlessHost::RightUp(CWnd& wnd, CPoint point, UINT keys)
{
    return SendMouse(wnd, WM_RBUTTONUP, point, keys & ~MK_RBUTTON);
}

bool CHeadlessHost::KeyDown(UINT virtualKey, bool repeat)
{
    // The low word is the repeat count of 1 and the high word holds the key flags, so a repeated
    // key arrives as 0x40000001.
    return SendKey(WM_KEYDOWN, virtualKey, MAKELPARAM(1, repeat ? KF_REPEAT : 0));
}

bool CHeadlessHost::KeyUp(UINT virtualKey)
{
    // A release reports the key as previously down and now going up: 0xC0000001.
    return SendKey(WM_KEYUP, virtualKey, MAKELPARAM(1, KF_REPEAT | KF_UP));
}

bool CHeadlessHost::SendKey(UINT message, UINT virtualKey, LPARAM lParam)
{
    CWndPeer* peer = CWndPeer::FromHandle(m_focus);
    if (!Usable(peer))
        return false;
    // PreTranslate sees the key first, and the window gets it only if that returns false. No
    // WM_CHAR is sent from here; typed characters go through Char.
    if (!peer->PreTranslate(message, virtualKey, lParam))
        peer->SendToWnd(message, virtualKey, lParam);
    return true;
}

bool CHeadlessHost::Char(UINT character)
{
    CWndPeer* peer = CWndPeer::FromHandle(m_focus);
    if (!Usable(peer))
        return false;
    peer->SendToWnd(WM_CHAR, character, 1);
    return true;
}

// ---- Painting ------------------------------------------------------------------------------

bool CHeadlessHost::RenderWindow(CWnd& wnd, CBitmap& bitmap, COLORREF background)
{
    auto* peer = dynamic_cast<CHeadlessPeer*>(wnd.GetPeer());
    if (!peer)
        return false;
    const CSize size = peer->GetClientSize();
    // A negative client size is treated as 0.
    if (!bitmap.CreateCompatibleBitmap(nullptr, std::max(size.cx, 0), std::max(size.cy, 0)))
        return false;
    {
        // The inner scope ends this device context before WM_PAINT is sent, so it no longer holds
        // the bitmap when the handler draws on it.
        CDC erase;
        erase.CreateCompatibleDC(nullptr);
        erase.SelectObject(&bitmap);
        erase.FillSolidRect(CRect(CPoint(), size), background);
    }
    // Taken before painting, since peer may be gone when the handler returns.
    const HWND handle = peer->GetHandle();
    peer->SetPaintTarget(&bitmap);
    peer->SendToWnd(WM_PAINT);
    // The handler may have destroyed its own window.
    if (IsWindow(handle))
        peer->SetPaintTarget(nullptr);
    return true;
}

bool CHeadlessHost::IsInvalidated(CWnd& wnd)
{
    auto* peer = dynamic_cast<CHeadlessPeer*>(wnd.GetPeer());
    return peer && peer->IsInvalidated();
}

// ---- Printing ------------------------------------------------------------------------------

bool CHeadlessHost::ShowHtmlPage(const CString& path)
{
    // With an error code the check returns false for a bad path instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path.GetString()), error))
        return false;
    // The path is only recorded; no page is opened.
    m_shownPages.push_back(path);
    return true;
}

bool CHeadlessHost::PrintPage(const CString& title, const PrintPageFn& draw, bool preview,
                              CWndPeer* owner)
{
    (void)title;
    (void)owner;
    // A4 at 100 dots per inch: 827 x 1169 pixels.
    const TPrintPage page{827, 1169, 100, 100};
    auto picture = std::make_unique<CBitmap>();
    // On failure the previously printed page is kept.
    if (!picture->CreateCompatibleBitmap(nullptr, page.width, page.height))
        return false;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(picture.get());
    dc.FillSolidRect(0, 0, page.width, page.height, RGB(255, 255, 255));
    draw(dc, page);
    // The bitmap is taken out of the device context before it passes to the member, because it
    // outlives dc.
    dc.SelectObject(old);
    // Only the latest page is kept. A reference obtained earlier from GetPrintedPage ends here.
    m_pPrintedPage = std::move(picture);
    m_bPrintPreview = preview;
    return true;
}

const CBitmap& CHeadlessHost::GetPrintedPage() const
{
    // Gives callers a valid empty bitmap while nothing has been printed.
    static const CBitmap empty;
    return m_pPrintedPage ? *m_pPrintedPage : empty;
}
