// CChevDrop: the small window a CChevBar pops up under its chevron. It shows the band
// strip's buttons that the band cuts off, and the embedded controls that do not fit (moved
// into it while it is shown and put back, centred on their places, when it hides). Its
// commands go to the owner frame; it hides after each command, on Escape and when the focus
// leaves it.
#pragma once

#include "ui/CChevToolBar.h"

#include "platform/window/CWnd.h"

#include <memory>

class CChevDrop : public CWnd
{
    DECLARE_MESSAGE_MAP()

public:
    CChevDrop();
    ~CChevDrop() override;

    /// Makes the (hidden) drop window in `parent`.
    BOOL CreateDrop(CWnd* parent);
    /// Shows what `band` cuts off at `screen` (moved so that the window stays on the screen),
    /// owned by `owner`, and takes the focus.
    void ShowDrop(CWnd* owner, CChevToolBar& band, CPoint screen);
    /// Puts the moved controls back on the band and hides the window.
    void HideDrop();

    /// A child window shows only inside its parent: with this set, the popup is also moved
    /// to lie inside its parent's client area.
    void SetKeepInsideParent(bool keep) { m_keepInsideParent = keep; }

    CChevToolBar* GetInnerBar() const { return m_inner.get(); }
    CWnd* GetOwnerFrame() const { return m_owner; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* next);
    void OnDestroy();

private:
    /// Centres `control` on `item` of its new parent, keeping its size.
    static void CentreOn(CWnd& control, const CRect& item);

    std::unique_ptr<CChevToolBar> m_inner;
    CWnd* m_owner = nullptr;
    CChevToolBar* m_band = nullptr;
    bool m_keepInsideParent = false;
};
