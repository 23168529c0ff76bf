// CPlot3DDoc: what the XY plots read of the document (their part, CPlotDocXyPlots, makes,
// deletes and shows them).
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

// Gives the XY plots the domain's corners and the step times, ends their state changes, and hands
// the making of plots and points to m_xyPlotPart.
void CPlot3DDoc::GetXyDomainBox(TPoint3D& min, TPoint3D& max) const
{
    min = GetDomainBox()[0];
    max = GetDomainBox()[1];
}

double CPlot3DDoc::GetXyStepTime(int step) const
{
    const CTimeStep* record = m_data.GetTimeStep(step);
    // A step without a record reads as time 0.0, which a caller cannot tell from a real step at
    // time zero.
    return record ? record->m_time : 0.0;
}

void CPlot3DDoc::EndXyChange(bool commit)
{
    // Nothing here opens the change: it must already have been begun on the document.
    if (commit)
        EndStateChange();
    else
        CancelStateChange();
}

CXyPlotSingleGraph* CPlot3DDoc::CreateXyPlot(const char* name, const CXyPlotSingleGraph* source,
                                             bool select)
{
    return m_xyPlotPart.CreateXyPlot(name, source, select);
}

CXyPlotPoint* CPlot3DDoc::AddXyPlotPoint(CXyPlotSingleGraph* plot,
                                         const CPlotDocXyPlots::TXyPointData* data, int index,
                                         bool focus)
{
    return m_xyPlotPart.AddXyPlotPoint(plot, data, index, focus);
}
