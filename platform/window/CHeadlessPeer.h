// CHeadlessPeer: a window of the headless host; it keeps every value a control shows.
#pragma once

#include "platform/window/CWndPeer.h"

class CHeadlessHost;

class CHeadlessPeer : public CWndPeer
{
public:
    CHeadlessPeer(CHeadlessHost& host, EWndKind kind, int id, DWORD style, CWndPeer* parent);
    ~CHeadlessPeer() override;

    CString GetText() const override { return m_text; }
    void SetText(const CString& text) override;
    void Enable(bool enable) override { m_enabled = enable; }
    bool IsEnabled() const override { return m_enabled; }
    void Show(bool show) override { m_visible = show; }
    bool IsVisible() const override { return m_visible; }
    void SetFocus() override;
    bool HasFocus() const override;
    CRect GetRect() const override { return m_rect; }
    void SetRect(const CRect& rect) override { m_rect = rect; }
    CSize GetClientSize() const override { return m_rect.Size(); }
    CPoint ClientToScreen(CPoint point) const override;
    void SetSel(int start, int end) override;
    void GetSel(int& start, int& end) const override;
    int GetCheck() const override { return m_check; }
    void SetCheck(int check) override { m_check = check; }
    void SetRange(int low, int high) override;
    void GetRange(int& low, int& high) const override;
    void SetPos(int pos) override { m_pos = pos; }
    int GetPos() const override { return m_pos; }

    /// Whether the window is in its redraw-off state (WM_SETREDRAW FALSE).
    bool IsRedrawOff() const { return m_redrawOff; }
    void SetRedraw(bool redraw) override { m_redrawOff = !redraw; }

private:
    CHeadlessHost& m_host;
    CString m_text;
    bool m_enabled;
    bool m_visible;
    bool m_redrawOff = false;
    CRect m_rect;
    int m_check = 0;
    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
    int m_selStart = 0;
    int m_selEnd = 0;
};
