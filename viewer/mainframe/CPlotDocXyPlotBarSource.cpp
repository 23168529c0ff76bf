// CPlotDocXyPlotBarSource: the XY plot toolbar's choices applied to the document.
#include "viewer/mainframe/CPlotDocXyPlotBarSource.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

// Gives the XY plot toolbar the document's data, plots and current plot, and carries its choices
// back. A variable change runs inside a state change of the XY plots, which is cancelled when the
// plot refuses the variable. Telling the views is a separate step, so a caller follows a
// successful SetCurrentPlotVariable with AnnouncePlotDataChanged.
const CPlotFileData* CPlotDocXyPlotBarSource::GetPlotData() const
{
    return m_doc.IsDataLoaded() ? &m_doc.GetData() : nullptr;
}

const CXyPlotContainer* CPlotDocXyPlotBarSource::GetXyPlots() const
{
    return m_doc.GetXyPlots();
}

CObjManNode* CPlotDocXyPlotBarSource::GetCurrentXyPlot() const
{
    return m_doc.GetXyPlotPart().GetCurrentXyPlot();
}

const CSVarDescriptor* CPlotDocXyPlotBarSource::GetCurrentPlotVariable() const
{
    const CXyPlot* plot = m_doc.GetXyPlotPart().GetCurrentXyPlot();
    return plot ? plot->GetVariable() : nullptr;
}

void CPlotDocXyPlotBarSource::SetCurrentXyPlot(CObjManNode* plot)
{
    // Null, or a node that is not a CXyPlot, fails the cast and leaves the current plot as it was.
    if (auto* xy = dynamic_cast<CXyPlot*>(plot))
        m_doc.GetXyPlotPart().SetCurrentXyPlot(xy);
}

bool CPlotDocXyPlotBarSource::SetCurrentPlotVariable(CSVarDescriptor* variable)
{
    CXyPlot* plot = m_doc.GetXyPlotPart().GetCurrentXyPlot();
    if (!plot)
        return false;
    // Opened before the plot is touched; from here on each way out must either cancel or end it.
    m_doc.BeginStateChange(CPlot3DDoc::partXyPlots);
    if (!plot->SetVariable(variable))
    {
        m_doc.CancelStateChange();
        return false;
    }
    m_doc.EndStateChange();
    return true;
}

void CPlotDocXyPlotBarSource::AnnouncePlotDataChanged()
{
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
}

void CPlotDocXyPlotBarSource::FocusFrame()
{
    if (m_focusFrame)
        m_focusFrame();
}
