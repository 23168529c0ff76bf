// CRangeView: the view of the palette window. For the current scalar variable it shows the
// colour legend, the range slider with which the user sets the palette range inside the
// domain range, the variable's unit (a click switches it) and a list of the document's scalar
// variables. Values are shown in display units; the document keeps SI values. The document
// tells this view every change first.
#pragma once

#include "viewer/views/palette/CPaletteBarIndicator.h"
#include "viewer/views/palette/CRangeControl.h"

#include "viewer/document/IRangeView.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/paint/CFont.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CStatic.h"
#include "platform/window/CWnd.h"

class CPaletteTable;
class CPlot3DDoc;
class CSVarDescriptor;
class CUnitsTable;

class CRangeView : public CWnd, public IRangeView, public IUnitLabelListener
{
public:
    enum EChild : UINT
    {
        kSliderId = 101,
        kBarId = 102,
        kVariableListId = 103,
        kSeparatorId = 104,
        kUnitLabelId = 105,
    };

    /// The view over `doc`, showing values in the units of `units` (the program's table, also
    /// switched by the unit label) and colouring with the current palette of `palettes`.
    CRangeView(CPlot3DDoc& doc, CUnitsTable& units, const CPaletteTable* palettes,
               CFont* labelFont = nullptr);
    ~CRangeView() override;

    /// Makes the window and its children; the document learns the view. FALSE when a child
    /// cannot be made.
    BOOL CreateView(CWnd* parent, const CRect& rect, UINT id);

    // IRangeView
    CSVarDescriptor* GetCurrentVariable() const override { return m_variable; }
    void SetVariable(CSVarDescriptor* variable) override;
    void SetMarkerValue(double value) override;
    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override;

    /// Fills the variable list with the document's scalar variables, in its order.
    void RefillVariables();
    /// The slider's limits and range and the legend from the current variable.
    void UpdateRanges();

    CRangeControl& GetSlider() { return m_slider; }
    CPaletteBarIndicator& GetBar() { return m_bar; }
    CComboBox& GetVariableList() { return m_variables; }
    CUnitLabel& GetUnitLabel() { return m_unitLabel; }

    // IUnitLabelListener
    void OnUnitsChanging() override {}
    void OnUnitsChanged() override;

private:
    void OnSize(UINT type, int width, int height);
    void OnPaint();
    /// The background between the children: the button face.
    void OnDraw(CDC* dc);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnRangeChanged(WPARAM wParam, LPARAM lParam);
    void OnVariableSelected();
    /// Selects the current (or default) variable in the list and shows its unit.
    void SelectVariableInCombo();
    /// The current variable, else the document's default one.
    CSVarDescriptor* GetShownVariable() const;
    /// Makes `variable` current when it is another one: ranges, and a hint from this view.
    void ChangeVariable(CSVarDescriptor* variable);

    CPlot3DDoc& m_doc;
    CUnitsTable& m_units;
    const CPaletteTable* m_palettes;
    CFont* m_labelFont;
    CFont m_listFont;
    bool m_registered = false;

    CRangeControl m_slider;
    CPaletteBarIndicator m_bar;
    CComboBox m_variables;
    CStatic m_separator;
    int m_textHeight = 0;
    CUnitLabel m_unitLabel;
    CSVarDescriptor* m_variable = nullptr;

    DECLARE_MESSAGE_MAP()
};
