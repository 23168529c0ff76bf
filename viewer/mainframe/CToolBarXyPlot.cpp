// CToolBarXyPlot: the XY plot toolbar's lists and choices.
#include "viewer/mainframe/CToolBarXyPlot.h"

#include "viewer/mainframe/IXyPlotBarSource.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"

#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/reader/CPlotFileData.h"

#include "viewer/fields/CSVarDescriptor.h"

namespace
{

// Fills a variable list and a plot list from the source and hands the user's choices back to it.
// Refill rebuilds both lists and then lets UpdateSelection pick the current entries; OnChoose goes
// the other way, from an entry's data pointer to the source. The entries hold plain pointers to
// the source's objects, so the lists need a Refill before they are used again once those objects
// are gone.
constexpr std::array<UINT, 28> kButtons = {
    33099, 0,     33103, 33102, 0,     33101, 33107, 0, 33105, 0,     33114, 33106, 33111, 0, 33117,
    33116, 33118, 0,     33115, 33112, 33147, 33149, 0, 33000, 33001, 0,     33002, 33003,
};

struct TButtonTip
{
    UINT command;
    const char* tip;
};

// Commands 33000 to 33003 of the button table have no row here, so GetButtonTip gives them an
// empty text.
constexpr TButtonTip kTips[] = {
    {33099, "Add Point"},
    {33103, "Delete Point"},
    {33102, "Reset XY Plot"},
    {33101, "Copy"},
    {33107, "Paste"},
    {33105, "Intermediate Points"},
    {33114, "Vertical Scale Options"},
    {33106, "Horizontal Scale Options"},
    {33111, "Line Style Options"},
    {33117, "Select"},
    {33116, "Pan"},
    {33118, "Zoom"},
    {33115, "View Default"},
    {33112, "Table Columns Default"},
    {33147, "Show Grid"},
    {33149, "Show Coordinate Labels"},
};

} // namespace

const std::array<UINT, 28>& CToolBarXyPlot::GetButtons()
{
    return kButtons;
}

CString CToolBarXyPlot::GetButtonTip(UINT command)
{
    for (const TButtonTip& entry : kTips)
        if (entry.command == command)
            return entry.tip;
    return CString();
}

CToolBarXyPlot::CToolBarXyPlot(IXyPlotBarSource& source) : m_source(source)
{
}

void CToolBarXyPlot::Refill()
{
    m_variables.ResetContent();
    m_plots.ResetContent();
    if (const CPlotFileData* data = m_source.GetPlotData())
        for (const auto& scalar : data->m_scalars)
            if (scalar->m_category != CSVarDescriptor::kHiddenCategory)
                m_variables.Add(scalar->m_name, scalar.get());
    if (const CXyPlotContainer* plots = m_source.GetXyPlots())
        for (int i = 0; i < plots->GetChildCount(); ++i)
            m_plots.Add(plots->GetChild(i)->GetName(), plots->GetChild(i));
    m_plots.Enable(m_plots.GetCount() > 0);
    UpdateSelection();
}

void CToolBarXyPlot::UpdateSelection()
{
    const CObjManNode* plot = m_source.GetCurrentXyPlot();
    // A current plot that is not in the list clears the selection, just as no plot does.
    if (!plot || !m_plots.SelectData(plot))
        m_plots.SetCurSel(-1);
    const CSVarDescriptor* variable = plot ? m_source.GetCurrentPlotVariable() : nullptr;
    // Without a variable the list keeps its selection and is only disabled. A variable of the
    // hidden category has no entry, so it leaves the selection alone too, yet the list is enabled.
    if (variable)
        (void)m_variables.SelectData(variable);
    m_variables.Enable(variable != nullptr);
}

void CToolBarXyPlot::OnChoose(UINT id, int index)
{
    CToolBarCombo& combo = id == kPlotCombo ? m_plots : m_variables;
    // The line above picks the variable list for any id but the plot combo's, so a foreign id has
    // to be turned away here before that list is changed.
    if ((id != kPlotCombo && id != kVariableCombo) || index < 0 || index >= combo.GetCount())
        return;
    combo.SetCurSel(index);
    // The entries' data are the document's own plots and variables.
    void* data = const_cast<void*>(combo.GetSelectedData());
    // A plot choice only sets the current plot; a variable choice is announced only when there is
    // a current plot and it took the variable.
    if (id == kPlotCombo)
        m_source.SetCurrentXyPlot(static_cast<CObjManNode*>(data));
    else if (m_source.GetCurrentXyPlot() &&
             m_source.SetCurrentPlotVariable(static_cast<CSVarDescriptor*>(data)))
        m_source.AnnouncePlotDataChanged();
    m_source.FocusFrame();
}

bool CToolBarXyPlot::Fits(const CRect& rect, const CRect& client)
{
    // Shared edges count as inside: with a client right of 300, a control ending at 300 fits and
    // one ending at 301 does not.
    return rect.left >= client.left && rect.top >= client.top && rect.right <= client.right &&
           rect.bottom <= client.bottom;
}
