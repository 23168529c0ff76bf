// CCaptionPanel: the plain window a panel shows until the project views take its place: the
// view kind's caption on a strip along the top, over an empty white area.
#pragma once

#include "app/frame/IPanelView.h"

#include "platform/window/CWnd.h"

class CCaptionPanel : public CWnd, public IPanelView
{
public:
    static constexpr int kCaptionHeight = 18;

    explicit CCaptionPanel(int type) : m_nType(type) {}

    /// A visible child of `parent` with the type's caption as its text.
    BOOL CreatePanel(CWnd& parent, UINT id);

    int GetViewKind() const override { return m_nType; }
    CWnd& GetPanelWnd() override { return *this; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int m_nType;
};
