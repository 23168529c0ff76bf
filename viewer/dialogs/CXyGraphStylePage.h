// CXyGraphStylePage: the "Graph Style" page of the XY-Plot Options dialog: the graph line's
// colour, dash style (an owner-drawn list whose items show the dash pattern) and weight.
#pragma once

#include "ui/CColorButton.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"

struct DRAWITEMSTRUCT;

class CXyGraphStylePage : public CDialog
{
    DECLARE_DYNAMIC(CXyGraphStylePage)

public:
    static constexpr UINT kTemplateId = 166;
    static constexpr int kColor = 1304;
    static constexpr int kLineStyle = 1305;
    static constexpr int kLineWeight = 1306;
    /// Solid, dash, dot, dash-dot and dash-dot-dot.
    static constexpr int kStyleCount = 5;

    CXyGraphStylePage();
    ~CXyGraphStylePage() override;

    /// The custom colours the colour chooser starts with and writes back (null: the table
    /// colour buttons share).
    void SetCustomColors(COLORREF* colors) { m_customColors = colors; }

    /// The page's fields: style 0..4, colour, weight.
    int m_style = 0;
    COLORREF m_colour = 0;
    int m_weight = 1;

    /// Paints one item of the line-style list: a 3-D frame (pressed when selected) and a
    /// line in the item's dash style through its middle.
    void DrawStyleItem(const DRAWITEMSTRUCT& item);

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);
    void OnStyleChosen();

    CColorButton m_colorButton;
    CComboBox m_styleList;
    COLORREF* m_customColors = nullptr;

    DECLARE_MESSAGE_MAP()
};
