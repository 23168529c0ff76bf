// CToolBarXyPlot: the XY plot frame's toolbar: a drop-down list of the document's XY plots and
// one of the scalar variables for the current plot, filled from the document and told the
// user's choices; its labels and combos are shown only while they fit whole in the toolbar.
#pragma once

#include "viewer/mainframe/CToolBarCombo.h"

#include <array>

class IXyPlotBarSource;

class CToolBarXyPlot
{
public:
    static constexpr UINT kPlotCombo = 1309;
    static constexpr UINT kVariableCombo = 1310;
    static constexpr UINT kPlotLabel = 1311;
    static constexpr UINT kVariableLabel = 1312;
    /// The toolbar's buttons, 0 for a separator.
    static const std::array<UINT, 28>& GetButtons();
    /// The tip of a button's command; empty for any other id.
    static CString GetButtonTip(UINT command);

    explicit CToolBarXyPlot(IXyPlotBarSource& source);

    /// Lists the variables (not those of the hidden category) and the plots, then selects.
    void Refill();
    /// Selects the current plot and its variable; the variable list is offered only while the
    /// current plot has a variable, the plot list only while there is a plot.
    void UpdateSelection();
    /// The user confirmed entry `index` of combo `id`.
    void OnChoose(UINT id, int index);

    CToolBarCombo& GetPlotCombo() { return m_plots; }
    CToolBarCombo& GetVariableCombo() { return m_variables; }

    /// Whether a control at `rect` shows in a toolbar whose client area is `client`: only
    /// when it lies wholly inside it.
    static bool Fits(const CRect& rect, const CRect& client);

private:
    IXyPlotBarSource& m_source;
    CToolBarCombo m_variables{kVariableCombo};
    CToolBarCombo m_plots{kPlotCombo};
};
