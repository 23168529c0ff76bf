// CUnitLabel: binding, measuring, painting, the unit menu, and the registry of listeners.
#include "foundation/dialogs/CUnitLabel.h"

#include "foundation/CUnitsTable.h"
#include "foundation/IPanelBackground.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CClientDC.h"
#include "platform/window/CMenu.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/CPropertyPage.h"

#include <map>
#include <vector>

namespace
{
/// Listener to the number of bound labels that name it. User-interface thread only.
std::map<IUnitLabelListener*, int>& Listeners()
{
    static std::map<IUnitLabelListener*, int> listeners;
    return listeners;
}

template <typename Call> void NotifyEach(Call call)
{
    // A listener may close its dialog while it is told, and so drop its labels and its
    // registration: each is told only while it is still registered.
    std::vector<IUnitLabelListener*> listeners;
    for (const auto& [listener, count] : Listeners())
        listeners.push_back(listener);
    for (IUnitLabelListener* listener : listeners)
    {
        if (Listeners().count(listener))
            call(*listener);
    }
}

constexpr COLORREF kUnitColor = RGB(0, 0, 255);
/// A label narrower than the text it paints is widened to it, keeping its left edge; the
/// layout of a dialog built from a template makes room for it.
void WidenTo(CWnd& label, int width)
{
    CWnd* parent = label.GetParent();
    if (!parent || !label.GetSafeHwnd())
        return;
    CRect rect;
    label.GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    if (rect.Width() >= width)
        return;
    label.MoveWindow(rect.left, rect.top, width, rect.Height(), TRUE);
}
} // namespace

void NotifyUnitsChanging()
{
    NotifyEach([](IUnitLabelListener& listener) { listener.OnUnitsChanging(); });
}

void NotifyUnitsChanged()
{
    NotifyEach([](IUnitLabelListener& listener) { listener.OnUnitsChanged(); });
}

int GetUnitLabelListenerCount(const IUnitLabelListener* listener)
{
    const auto it = Listeners().find(const_cast<IUnitLabelListener*>(listener));
    return it == Listeners().end() ? 0 : it->second;
}

IMPLEMENT_DYNAMIC(CUnitLabel, CWnd)

BEGIN_MESSAGE_MAP(CUnitLabel, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CUnitLabel::CUnitLabel() = default;

CUnitLabel::~CUnitLabel()
{
    ReleaseListener();
}

void CUnitLabel::ReleaseListener()
{
    if (!m_pListener)
        return;
    const auto it = Listeners().find(m_pListener);
    if (it != Listeners().end() && --it->second < 1)
        Listeners().erase(it);
    m_pListener = nullptr;
}

bool CUnitLabel::Bind(CWnd* pParent, int nID, int quantity, CUnitsTable* table,
                      IUnitLabelListener* listener, bool attached)
{
    CWnd* control = pParent ? pParent->GetDlgItem(nID) : nullptr;
    if (!control)
        return false;
    if (attached ? control != this : !SubclassDlgItem(static_cast<UINT>(nID), pParent))
        return false;
    ModifyStyle(0, SS_NOTIFY);
    m_pTable = table;
    m_quantity = quantity;
    // A label holds one count of one listener, also when it is bound again: a count that
    // outlived the label would leave its listener registered (and called) after it is gone.
    if (listener != m_pListener)
    {
        ReleaseListener();
        if (listener)
            ++Listeners()[listener];
        m_pListener = listener;
    }
    if (!m_underlinedFont.GetSafeHandle())
    {
        LOGFONT font;
        if (GetFont() && GetFont()->GetLogFont(&font))
        {
            font.lfUnderline = TRUE;
            m_underlinedFont.CreateFontIndirect(&font);
        }
    }
    SetFormat(GetWindowText());
    return true;
}

CSize CUnitLabel::Measure(const CString& text, CFont* font)
{
    CClientDC dc(this);
    if (font && font->GetSafeHandle())
        dc.SelectObject(font);
    CRect rect;
    dc.DrawText(text, &rect, DT_SINGLELINE | DT_CALCRECT);
    return rect.Size();
}

void CUnitLabel::SetFormat(const CString& format)
{
    const int at = format.Find("%s");
    if (at < 0)
    {
        m_prefix = format;
        m_suffix.Empty();
    }
    else
    {
        m_prefix = format.Left(at);
        m_suffix = format.Mid(at + 2);
    }
    CFont* font = GetFont();
    const CSize prefix = Measure(m_prefix, font);
    m_prefixWidth = prefix.cx;
    m_textHeight = prefix.cy;
    m_suffixWidth = Measure(m_suffix, font).cx;
    WidenTo(*this, GetTotalWidth());
    Invalidate();
}

void CUnitLabel::SetQuantity(int quantity)
{
    m_quantity = quantity;
    UpdateUnit();
}

void CUnitLabel::UpdateUnit()
{
    const TQuantityDef* quantity = m_pTable ? m_pTable->GetQuantity(m_quantity) : nullptr;
    const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
    m_unitName = unit ? unit->GetName() : CString();
    m_unitWidth = Measure(m_unitName, &m_underlinedFont).cx;
    WidenTo(*this, GetTotalWidth());
    Invalidate();
}

int CUnitLabel::GetTextStart(const CRect& client) const
{
    switch (GetStyle() & SS_TYPEMASK)
    {
    case SS_RIGHT:
        return client.right - GetTotalWidth();
    case SS_CENTER:
        return client.left + (client.Width() - GetTotalWidth()) / 2;
    default:
        return client.left;
    }
}

CRect CUnitLabel::GetUnitRect() const
{
    CRect client;
    GetClientRect(&client);
    const int left = GetTextStart(client) + m_prefixWidth;
    const int top = (GetStyle() & SS_CENTERIMAGE)
                        ? client.top + (client.Height() - m_textHeight) / 2
                        : client.top;
    return CRect(left, top, left + m_unitWidth, top + m_textHeight);
}

void CUnitLabel::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // Only the unit name opens the menu; the height of the click is not looked at.
    const CRect unitRect = GetUnitRect();
    if (point.x < unitRect.left || point.x >= unitRect.right)
        return;
    TQuantityDef* quantity = m_pTable ? m_pTable->GetQuantity(m_quantity) : nullptr;
    if (!quantity)
        return;
    const int selected = quantity->GetSelectedIndex();
    CMenu menu;
    menu.CreatePopupMenu();
    for (int i = 0; i < quantity->GetUnitCount(); ++i)
        menu.AppendMenu(MF_STRING | (i == selected ? MF_CHECKED : MF_UNCHECKED),
                        static_cast<UINT_PTR>(i) + 1, quantity->GetUnit(i)->GetName().GetString());
    CRect client;
    GetClientRect(&client);
    CPoint at(unitRect.left, client.bottom);
    ClientToScreen(&at);
    const int chosen =
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at.x, at.y, this) - 1;
    if (chosen < 0 || chosen >= quantity->GetUnitCount() || chosen == selected)
        return;
    // The listeners refresh the labels (this one too) when they are told of the change; the
    // label may be gone by then, so nothing of it is used after the first call.
    NotifyUnitsChanging();
    quantity->SetSelectedIndex(chosen);
    NotifyUnitsChanged();
}

COLORREF CUnitLabel::GetBackgroundColor() const
{
    const CWnd* parent = GetParent();
    bool windowColor = false;
    if (const auto* panel = dynamic_cast<const IPanelBackground*>(parent))
        windowColor = panel->HasWindowBackground();
    else
        windowColor = parent && parent->IsKindOf(RUNTIME_CLASS(CPropertyPage));
    return GetSysColor(windowColor ? COLOR_WINDOW : COLOR_BTNFACE);
}

void CUnitLabel::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF background = GetBackgroundColor();
    const COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
    const bool disabled = (GetStyle() & WS_DISABLED) != 0;
    dc.IntersectClipRect(client);
    if (disabled)
        dc.FillSolidRect(client, background);

    const CRect unitRect = GetUnitRect();
    const int top = unitRect.top;
    const int left = unitRect.left - m_prefixWidth;
    const UINT flags = DST_PREFIXTEXT | (disabled ? DSS_DISABLED : DSS_NORMAL);
    CFont* font = GetFont();
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetTextColor(textColor);
    dc.DrawState(CPoint(left, top), CSize(m_prefixWidth, m_textHeight), m_prefix, flags);
    dc.SelectObject(&m_underlinedFont);
    dc.SetTextColor(kUnitColor);
    dc.DrawState(unitRect.TopLeft(), unitRect.Size(), m_unitName, flags);
    if (font)
        dc.SelectObject(font);
    dc.SetTextColor(textColor);
    dc.DrawState(CPoint(unitRect.right, top), CSize(m_suffixWidth, m_textHeight), m_suffix, flags);
    if (oldFont)
        dc.SelectObject(oldFont);

    if (!disabled)
    {
        const int right = left + GetTotalWidth();
        if (left > client.left)
            dc.FillSolidRect(CRect(client.left, client.top, left, client.bottom), background);
        if (right < client.right)
            dc.FillSolidRect(CRect(right, client.top, client.right, client.bottom), background);
    }
}

void CUnitLabel::OnEnable(BOOL bEnable)
{
    (void)bEnable;
    Invalidate(TRUE);
}
