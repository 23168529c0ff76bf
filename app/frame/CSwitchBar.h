// CSwitchBar: the strip above the maximised panel that lists the panels of the layout by
// number ("Panel 1" ...); the selected item is the active panel, and a click on an item makes
// its panel active.
#pragma once

#include "platform/CString.h"
#include "platform/window/CWnd.h"

#include <vector>

class CSwitchBar : public CWnd
{
public:
    /// Makes the bar as a hidden child at 0, 0, 100, 16.
    BOOL CreateBar(UINT id, CWnd* parent);

    /// Replaces the labels by the first n of "Panel 1" ... "Panel 4", selects item 0.
    void SetItemCount(int n);
    void SetSelected(int index);
    int GetSelected() const { return m_nSelected; }
    int GetItemCount() const { return static_cast<int>(m_labels.size()); }
    const CString& GetLabel(int index) const { return m_labels.at(static_cast<size_t>(index)); }
    /// The width of every item: the widest label in the application's font 1, plus 12.
    int GetItemWidth() const { return m_nItemWidth; }
    /// The item under a point of the bar; -1 beyond the last item.
    int ItemAt(CPoint point) const;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void MeasureItems();
    /// Font 1 of the application, or the window's own when the application has none.
    void SelectBarFont(CDC& dc, CFont& font) const;

    int m_nSelected = 0;
    std::vector<CString> m_labels;
    int m_nItemWidth = 12;
};
