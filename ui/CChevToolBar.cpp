// CChevToolBar: the strip's layout, clicks and painting.
#include "ui/CChevToolBar.h"

#include "ui/Frame3D.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <cstring>

// Lays out, paints and hit-tests a strip whose buttons are plain records rather than child
// windows. No positions are stored: GetItemRect works them out from the first item onward, and
// painting, clicks, extents and tips all use it, so they agree on the layout. Pictures are kept by
// command id, while states and tip texts are asked from callbacks when they are needed. Changes
// that move buttons clear m_tipsPlaced, and the next mouse move then registers the tips afresh.
// Commands go to the set owner, or to the parent when there is none.
BEGIN_MESSAGE_MAP(CChevToolBar, CWnd)
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CChevToolBar::CChevToolBar() = default;

CChevToolBar::~CChevToolBar()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CChevToolBar::CreateBar(CWnd* parent, const CRect& rect, UINT id)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id))
        return FALSE;
    // The strip works without tips when the tip window cannot be created, so that failure does not
    // fail the call.
    if (m_tips.Create(this))
        m_tips.Activate(TRUE);
    m_tipsPlaced = false;
    return TRUE;
}

void CChevToolBar::SetButtonSize(CSize size)
{
    m_buttonSize = size;
    m_tipsPlaced = false;
    if (GetSafeHwnd())
        Invalidate();
}

void CChevToolBar::AddButton(const TChevButton& button)
{
    TChevButton added = button;
    // The default width is written into the stored copy, so GetButton later returns 8 instead of
    // 0, and another strip that is given that record lays it out alike.
    if (added.separator && added.width <= 0)
        added.width = kSeparatorWidth;
    m_buttons.push_back(added);
    m_tipsPlaced = false;
    if (GetSafeHwnd())
        Invalidate();
}

void CChevToolBar::SetButtons(const std::vector<TChevButton>& buttons)
{
    m_buttons.clear();
    for (const TChevButton& button : buttons)
        AddButton(button);
}

bool CChevToolBar::DeleteButton(int index)
{
    if (index < 0 || index >= GetButtonCount())
        return false;
    m_buttons.erase(m_buttons.begin() + index);
    m_tipsPlaced = false;
    if (GetSafeHwnd())
        Invalidate();
    return true;
}

int CChevToolBar::CommandToIndex(UINT command) const
{
    // The first match wins, which matters for command 0, shared by all plain separators.
    for (int i = 0; i < GetButtonCount(); ++i)
        if (m_buttons[static_cast<size_t>(i)].command == command)
            return i;
    return -1;
}

CRect CChevToolBar::GetItemRect(int index) const
{
    // The loop below has no end condition of its own; it stops only on reaching the index, so this
    // range check is what guarantees that it ends.
    if (index < 0 || index >= GetButtonCount())
        return CRect();
    int left = kBorder;
    int top = kBorder;
    for (int i = 0;; ++i)
    {
        const TChevButton& b = m_buttons[static_cast<size_t>(i)];
        // With a wrap width of 60 and buttons 23 wide, a row may reach 58: two buttons take 2 to
        // 25 and 25 to 48, and the third would end at 71, so it starts again at left 2 and top 2 +
        // 22 = 24. The test against kBorder keeps an item wider than the row from wrapping for
        // nothing.
        const int width = b.separator ? b.width : m_buttonSize.cx;
        // Past the wrap width the row ends (a row holds at least one button).
        if (m_wrapWidth > 0 && left > kBorder && left + width > m_wrapWidth - kBorder)
        {
            left = kBorder;
            top += m_buttonSize.cy;
        }
        if (i == index)
            return CRect(left, top, left + width, top + m_buttonSize.cy);
        left += width;
    }
}

CSize CChevToolBar::GetExtent() const
{
    CSize extent(2 * kBorder, 2 * kBorder);
    for (int i = 0; i < GetButtonCount(); ++i)
    {
        const CRect item = GetItemRect(i);
        // The maximum over all items is needed because the last button of a wrapped strip may
        // stand in a short row. Three buttons of 23 by 22 in one row give 73 by 26, and an empty
        // strip gives 4 by 4.
        extent.cx = std::max(extent.cx, static_cast<int>(item.right) + kBorder);
        extent.cy = std::max(extent.cy, static_cast<int>(item.bottom) + kBorder);
    }
    return extent;
}

int CChevToolBar::GetIdealWidth() const
{
    // The last item's right edge stands for the whole width, which holds for a strip laid out in
    // one row; GetExtent also covers wrapped rows.
    return m_buttons.empty() ? 2 * kBorder : GetItemRect(GetButtonCount() - 1).right + kBorder;
}

int CChevToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetButtonCount(); ++i)
        if (!m_buttons[static_cast<size_t>(i)].separator && GetItemRect(i).PtInRect(point))
            return i;
    return -1;
}

void CChevToolBar::SetButtonPicture(UINT command, std::shared_ptr<const CBitmap> picture,
                                    std::shared_ptr<const CBitmap> disabled)
{
    // Without a normal picture the whole entry goes, so a disabled picture passed alone is not
    // kept.
    if (picture)
        m_pictures[command] = {std::move(picture), std::move(disabled)};
    else
        m_pictures.erase(command);
    if (GetSafeHwnd())
        Invalidate();
}

const CBitmap* CChevToolBar::GetButtonPicture(UINT command, bool disabled) const
{
    const auto found = m_pictures.find(command);
    if (found == m_pictures.end())
        return nullptr;
    return disabled && found->second.disabled ? found->second.disabled.get()
                                              : found->second.normal.get();
}

TChevButtonState CChevToolBar::GetButtonState(UINT command) const
{
    return m_stateQuery ? m_stateQuery(command) : TChevButtonState{};
}

CString CChevToolBar::GetButtonTip(UINT command) const
{
    return m_tipQuery ? m_tipQuery(command) : CString();
}

void CChevToolBar::PlaceTips()
{
    // Old tips are removed by the commands noted when they were added, since m_buttons may have
    // changed in the meantime. Only tips that were really added are noted again below.
    for (const UINT command : m_tipCommands)
        m_tips.DelTool(command);
    m_tipCommands.clear();
    for (int i = 0; i < GetButtonCount(); ++i)
    {
        const TChevButton& button = m_buttons[static_cast<size_t>(i)];
        if (!button.separator && m_tips.AddTool(button.command, GetItemRect(i)))
            m_tipCommands.push_back(button.command);
    }
    m_tipsPlaced = true;
}

BOOL CChevToolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
    // Each notification structure starts with the same header, so the code can be read before the
    // kind is known; the text fields are touched only after this test.
    if (!info || info->hdr.code != TTN_NEEDTEXT)
        return CWnd::OnNotify(wParam, lParam, pResult);
    const CString text = GetButtonTip(static_cast<UINT>(info->hdr.idFrom));
    // One byte is kept for the terminating zero, so a longer text is cut: a buffer of 80 bytes
    // takes at most 79 of them.
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), sizeof info->szText - 1);
    std::memcpy(info->szText, text.GetString(), length);
    info->szText[length] = '\0';
    if (pResult)
        *pResult = 0;
    return TRUE;
}

BOOL CChevToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CWnd* owner = m_owner ? m_owner : GetParent();
    // Sending to the strip itself would bring the message back into this handler without end.
    if (!owner || owner == this)
        return FALSE;
    return owner->SendMessage(WM_COMMAND, wParam, lParam) != 0 ? TRUE : FALSE;
}

void CChevToolBar::OnLButtonUp(UINT /*flags*/, CPoint point)
{
    const int index = HitTest(point);
    CWnd* owner = m_owner ? m_owner : GetParent();
    if (index < 0 || !owner)
        return;
    const UINT command = m_buttons[static_cast<size_t>(index)].command;
    // The state is asked at the moment of the click, so a command disabled since the last paint
    // sends nothing. The strip's handle goes along as the sender.
    if (GetButtonState(command).enabled)
        owner->SendMessage(WM_COMMAND, command, reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CChevToolBar::OnMouseMove(UINT /*flags*/, CPoint point)
{
    if (!m_tipsPlaced)
        PlaceTips();
    m_tips.RelayMouseMove(*this, point);
}

void CChevToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < GetButtonCount(); ++i)
    {
        const CRect item = GetItemRect(i);
        if (m_buttons[static_cast<size_t>(i)].separator)
        {
            // A separator with a command is the place of an embedded control and gets no line. A
            // plain one from 48 to 56 has its line at 52.
            if (m_buttons[static_cast<size_t>(i)].command == 0)
            {
                const int x = (item.left + item.right) / 2;
                dc.FillSolidRect(CRect(x, item.top + 2, x + 1, item.bottom - 2),
                                 GetSysColor(COLOR_BTNSHADOW));
            }
            continue;
        }
        CRect face = item;
        face.DeflateRect(1, 1);
        const UINT command = m_buttons[static_cast<size_t>(i)].command;
        const TChevButtonState state = GetButtonState(command);
        (void)DrawFrame3D(&dc, face, state.checked ? FRAME3D_SUNKEN : FRAME3D_RAISED, 1, nullptr);
        if (const CBitmap* picture = GetButtonPicture(command, !state.enabled))
        {
            // Width and height are passed both as the target and as the source size, so the
            // picture is centred on the face without being scaled.
            const int w = picture->GetWidth();
            const int h = picture->GetHeight();
            (void)dc.DrawImageStretched(face.left + (face.Width() - w) / 2,
                                        face.top + (face.Height() - h) / 2, w, h, *picture, w, h);
        }
    }
}
