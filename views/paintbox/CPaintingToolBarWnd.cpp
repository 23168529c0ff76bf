// The painting tools' row in a dialog: layout, painting, clicks and tool tips.
#include "views/paintbox/CPaintingToolBarWnd.h"

#include "ui/ResourceBitmaps.h"
#include "ui/ToolButtonPainting.h"

#include "foundation/CommandIds.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/CCmdUI.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>
#include <array>

namespace
{
/// The painting toolbar's buttons in order, 0 standing for a separator.
constexpr std::array<UINT, 10> kRow = {32935, 32936, 32937, 0,     32929,
                                       32930, 0,     32931, 32933, 32934};
/// The pictures of the strip, in its order.
constexpr std::array<UINT, 9> kImageCommands = {32935, 32936, 32937, 32929, 32930,
                                                32905, 32931, 32933, 32934};

// Records what the update handlers say of one command.
class CButtonStateCmdUI : public CCmdUI
{
public:
    // Keeps the handler's verdict in this object, where UpdateButtons reads it after DoUpdate
    // returns.
    void Enable(BOOL bOn) override
    {
        enabled = bOn != FALSE;
        // Marks the state as decided by a handler, so that DoUpdate does not apply its no-handler
        // rule on top of it.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { checked = nCheck != 0; }
    void SetRadio(BOOL bOn) override { checked = bOn != FALSE; }
    // The buttons show pictures only, so a caption set by a handler is dropped.
    void SetText(const CString&) override {}

    // These starting values stand for whatever a handler leaves unsaid: one that never sets a
    // check leaves its button unchecked.
    bool enabled = true;
    bool checked = false;
};
} // namespace

BEGIN_MESSAGE_MAP(CPaintingToolBarWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

std::span<const UINT> CPaintingToolBarWnd::GetImageCommands()
{
    return kImageCommands;
}

// Lays the row out once, from left to right. The rectangles and indexes made here are what
// painting, hit testing and the tips rely on later, and nothing afterwards adds or moves a button.
CPaintingToolBarWnd::CPaintingToolBarWnd(bool insertPanRotate)
{
    std::vector<UINT> row(kRow.begin(), kRow.end());
    // Position 7 is just after the second separator (index 6), so the inserted command lands
    // before 32931, which moves to index 8.
    if (insertPanRotate)
        row.insert(row.begin() + kPanRotatePosition, ID_VIEW_PAN);
    int x = 0;
    for (const UINT command : row)
    {
        TButton button;
        button.command = command;
        int width = kButtonSize;
        if (command == 0)
        {
            button.kind = EKind::Separator;
            width = kSeparatorWidth;
        }
        else if (command == ID_PAINT_CACHE)
        {
            button.kind = EKind::Combo;
            width = kComboWidth;
        }
        else
        {
            const auto found = std::find(kImageCommands.begin(), kImageCommands.end(), command);
            // The picture index is the command's place in kImageCommands, so 32929 gets 3. A
            // command added to kRow therefore needs an entry there too, at the place of its
            // picture in the strip.
            button.image = static_cast<int>(found - kImageCommands.begin());
        }
        // Each rectangle starts where the previous one ended: an item 90 wide at x = 0 covers 0 to
        // 90, and a button after it covers 90 to 113.
        button.rect = CRect(x, 0, x + width, kButtonSize);
        x += width;
        m_buttons.push_back(button);
    }
}

CPaintingToolBarWnd::~CPaintingToolBarWnd() = default;

CSize CPaintingToolBarWnd::GetFixedSize() const
{
    // The items touch and start at 0, so the last right edge is the width of the whole row.
    return CSize(m_buttons.empty() ? 0 : m_buttons.back().rect.right, kButtonSize);
}

BOOL CPaintingToolBarWnd::CreatePaintingToolBar(CWnd* parent, UINT id, CPoint origin)
{
    const CSize size = GetFixedSize();
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                CRect(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy), parent, id))
        return FALSE;
    if (const TButton* combo = FindButton(ID_PAINT_CACHE))
    {
        // The combo box belongs to the parent, over its place in the row.
        CRect place = combo->rect;
        // Button rectangles are relative to the toolbar, but the combo box is a child of the
        // parent and needs the parent's coordinates.
        place.OffsetRect(origin.x, origin.y);
        place.DeflateRect(1, 0);
        // For a drop-down combo box the height given at creation includes the opened list, so this
        // makes room for the list and not for a taller field.
        place.bottom = place.top + 200;
        (void)m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, place, parent,
                             ID_PAINT_CACHE);
    }
    // The tips need the toolbar's window, so they come after Create. If they fail, the toolbar
    // still counts as created.
    if (m_tips.Create(this))
    {
        for (const TButton& button : m_buttons)
            if (button.kind == EKind::Command)
                (void)m_tips.AddTool(button.command, button.rect);
        m_tips.Activate(TRUE);
    }
    return TRUE;
}

const CPaintingToolBarWnd::TButton* CPaintingToolBarWnd::FindButton(UINT command) const
{
    // Separators are stored with command 0, so searching for 0 finds the first separator, not
    // null.
    const auto found = std::find_if(m_buttons.begin(), m_buttons.end(),
                                    [command](const TButton& b) { return b.command == command; });
    return found == m_buttons.end() ? nullptr : &*found;
}

int CPaintingToolBarWnd::HitTest(CPoint point) const
{
    // Disabled buttons are hit too; OnLButtonDown does the enabled check. PtInRect leaves out the
    // right and bottom edges, so a point on a shared border belongs to the right-hand button only.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].kind == EKind::Command && m_buttons[i].rect.PtInRect(point))
            return static_cast<int>(i);
    return -1;
}

void CPaintingToolBarWnd::UpdateButtons(CCmdTarget& target)
{
    bool changed = false;
    for (TButton& button : m_buttons)
    {
        if (button.kind != EKind::Command)
            continue;
        // A fresh object for each command keeps one button's answer from carrying over to the
        // next.
        CButtonStateCmdUI ui;
        ui.m_nID = button.command;
        // A command nobody handles is greyed, as on the main window's toolbars.
        (void)ui.DoUpdate(&target, TRUE);
        // The comparison has to come before the two assignments below, which overwrite the old
        // state.
        changed = changed || ui.enabled != button.enabled || ui.checked != button.checked;
        button.enabled = ui.enabled;
        button.checked = ui.checked;
    }
    // Before the window exists the states are only stored, and the first paint shows them. No
    // erasing is asked for, because OnPaint fills the whole client area itself.
    if (changed && GetSafeHwnd())
        Invalidate(FALSE);
}

void CPaintingToolBarWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    // Declared before the source DC so that it is destroyed after it: GDI does not delete a bitmap
    // that is still selected into a DC.
    CBitmap strip;
    const bool haveImages = LoadResourceBitmap(kImageStripId, strip);
    CDC source;
    if (haveImages)
    {
        source.CreateCompatibleDC(&dc);
        source.SelectObject(&strip);
    }
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
    {
        const TButton& button = m_buttons[i];
        if (button.kind == EKind::Separator)
        {
            PaintToolSeparator(dc, button.rect);
            continue;
        }
        // The combo box is a window of its own and draws itself, so its place only gets the
        // background.
        if (button.kind != EKind::Command)
            continue;
        TToolButtonLook look;
        look.enabled = button.enabled;
        look.checked = button.checked;
        look.pressed = static_cast<int>(i) == m_nPressed;
        PaintToolButton(dc, button.rect, haveImages ? &source : nullptr, button.image,
                        CSize(kImageWidth, kImageHeight), kImageTransparent, look);
    }
}

void CPaintingToolBarWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    const int index = HitTest(point);
    // Leaving here keeps m_nPressed at -1, so the matching button-up is ignored as well.
    if (index < 0 || !m_buttons[static_cast<std::size_t>(index)].enabled)
        return;
    m_nPressed = index;
    // With the capture, the button-up arrives here even when the pointer has left the toolbar.
    SetCapture();
    Invalidate(FALSE);
}

void CPaintingToolBarWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // The press began elsewhere, on a separator or on a disabled button.
    if (m_nPressed < 0)
        return;
    // The index is copied and the pressed state and capture are dropped before the command goes
    // out, so the parent's handler runs with the button already released.
    const int pressed = m_nPressed;
    m_nPressed = -1;
    ReleaseCapture();
    Invalidate(FALSE);
    // A press let go off its button is no click.
    if (HitTest(point) != pressed)
        return;
    // SendMessage returns only after the parent has handled the command. The zero high word and
    // lParam give it the form of a menu choice.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND,
                            MAKEWPARAM(m_buttons[static_cast<std::size_t>(pressed)].command, 0), 0);
}

void CPaintingToolBarWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    m_tips.RelayMouseMove(*this, point);
}

BOOL CPaintingToolBarWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The tips' texts are the parent's to give.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The parent gets the same lParam, so it fills in the tip's own structure directly. Other
    // notifications, or a toolbar without a parent, go to the base class.
    if (header && header->code == TTN_NEEDTEXT)
        if (CWnd* parent = GetParent())
        {
            const LRESULT result = parent->SendMessage(WM_NOTIFY, wParam, lParam);
            if (pResult)
                *pResult = result;
            return TRUE;
        }
    return CWnd::OnNotify(wParam, lParam, pResult);
}
