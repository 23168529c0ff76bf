// CChevBar: a bar holding one band, a tool strip (the XY plot frame's toolbar). When the bar
// is narrower than the strip needs, the strip is cut at the bar's width less a chevron at the
// right end; pressing the chevron pops up a CChevDrop with what was cut off. The toolkit has
// no such bar, so it is a window of ours.
#pragma once

#include "ui/CChevDrop.h"
#include "ui/CChevToolBar.h"

#include "platform/window/CWnd.h"

#include <functional>
#include <memory>

/// Band styles of CChevBar::AddBar.
inline constexpr DWORD RBBS_NOGRIPPER = 0x00000100;
inline constexpr DWORD RBBS_USECHEVRON = 0x00000200;

class CChevBar : public CWnd
{
    DECLARE_MESSAGE_MAP()

public:
    static constexpr int kChevronWidth = 14;
    static constexpr int kMinBandWidth = 20;

    /// The band's sizes, as AddBar sets them.
    struct TBand
    {
        DWORD style = 0;
        int minWidth = 0;
        int minHeight = 0;
        int height = 0;
        int maxHeight = 0;
        int step = 0;
        int idealWidth = 0;
    };

    CChevBar();
    ~CChevBar() override;

    BOOL CreateBar(CWnd* parent, const CRect& rect, UINT id);
    /// The window the popup is made in (null: the bar): one large enough to show it, as the
    /// popup is a child window.
    void SetDropParent(CWnd* parent) { m_dropParent = parent; }
    /// Told each time the popup shows: a toolkit that stacks sibling windows by age may put it
    /// above the windows it covers.
    void SetDropListener(std::function<void(CChevDrop&)> listener)
    {
        m_dropListener = std::move(listener);
    }
    /// Puts `band` into the bar as its only band with `style` and RBBS_USECHEVRON: minimum
    /// width 20, heights the strip's window height, ideal width the strip's window width.
    BOOL AddBar(CChevToolBar* band, DWORD style);
    const TBand& GetBand() const { return m_band; }
    CChevToolBar* GetBandBar() const { return m_bar; }
    /// The popup, once the chevron was pressed.
    CChevDrop* GetDrop() const { return m_drop.get(); }

    bool IsChevronShown() const;
    /// The chevron's place in client coordinates (empty while it is not shown).
    CRect GetChevronRect() const;
    /// The chevron was pressed: the popup shows what the band cuts off, under the chevron.
    void OnChevronPushed();

    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaint();

private:
    void Layout();

    CChevToolBar* m_bar = nullptr;
    TBand m_band;
    std::unique_ptr<CChevDrop> m_drop;
    CWnd* m_dropParent = nullptr;
    std::function<void(CChevDrop&)> m_dropListener;
};
