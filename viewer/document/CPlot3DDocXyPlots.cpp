// CPlot3DDoc: the XY plots: creating plots and points, deleting them, resetting a plot, the
// plot the XY views show, and what the plots read of the document.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/settings/CXyPlotViewSettings.h"

namespace
{

const char* const kPlotBase = "Plot-";
// The XY plot commands the document handles.

} // namespace

void CPlot3DDoc::GetXyDomainBox(TPoint3D& min, TPoint3D& max) const
{
    min = GetDomainBox()[0];
    max = GetDomainBox()[1];
}

double CPlot3DDoc::GetXyStepTime(int step) const
{
    const CTimeStep* record = m_data.GetTimeStep(step);
    return record ? record->m_time : 0.0;
}

void CPlot3DDoc::EndXyChange(bool commit)
{
    if (commit)
        EndStateChange();
    else
        CancelStateChange();
}

CXyPlotSingleGraph* CPlot3DDoc::CreateXyPlot(const char* name, const CXyPlotSingleGraph* source,
                                             bool select)
{
    CXyPlotContainer* plots = GetXyPlots();
    if (!plots)
        return nullptr;
    const CString plotName =
        name && *name ? CString(name) : plots->MakeUniqueChildName(kPlotBase, false);
    BeginStateChange(partXyPlots);
    auto owned = std::make_unique<CXyPlotSingleGraph>();
    owned->SetDocument(this);
    CXyPlotSingleGraph* graph = owned.get();
    plots->InsertChild(std::move(owned));
    if (!source)
        source = m_currentGraph;
    if (source && source != graph)
        graph->CopySettingsFrom(*source);
    else
        graph->InitDefaults();
    graph->SetName(plotName);
    graph->ModifyFlags(CObjManNode::kCurrent | CObjManNode::kActive, CObjManNode::kCheckable);
    BeginUpdate();
    NotifyViews(nullptr, hintXyPlots);
    if (select)
        SetCurrentObject(graph);
    EndUpdate(true);
    EndStateChange();
    return graph;
}

CXyPlotPoint* CPlot3DDoc::AddXyPlotPoint(CXyPlotSingleGraph* plot, const TXyPointData* data,
                                         int index, bool /*focus*/)
{
    CXyPlotPoint* after = nullptr;
    if (auto* point = dynamic_cast<CXyPlotPoint*>(m_currentObject))
    {
        if (!plot)
            plot = dynamic_cast<CXyPlotSingleGraph*>(point->GetParent());
        if (plot && point->GetParent() == plot)
            after = point;
    }
    else if (auto* graph = dynamic_cast<CXyPlotSingleGraph*>(m_currentObject); graph && !plot)
        plot = graph;
    if (!plot)
        return nullptr;
    BeginStateChange(partXyPlots);
    BeginUpdate();
    CXyPlotPoint* added = nullptr;
    if (data)
    {
        bool clamped = false;
        added = plot->AddPoint(index, data->m_name, data->m_position,
                               CXyPlotSingleGraph::kCurrentTime, clamped);
    }
    else
        added = plot->DuplicatePoint(after);
    plot->ModifyFlags(CObjManNode::kCollapsed, 0);
    if (added)
        SetCurrentObject(added);
    NotifyViews(nullptr, hintXyPlotData);
    EndUpdate(true);
    EndStateChange();
    return added;
}

bool CPlot3DDoc::DeleteXyPlotPoint(CXyPlotPoint* point)
{
    auto* plot = point ? dynamic_cast<CXyPlotSingleGraph*>(point->GetParent()) : nullptr;
    if (!plot || plot->GetPointCount() <= 2)
        return false;
    BeginStateChange(partXyPlots);
    BeginUpdate();
    const bool current = point == m_currentObject;
    if (current)
    {
        const int at = plot->IndexOfChild(point);
        SetCurrentObject(plot->GetPoint(at == 0 ? 1 : at - 1));
    }
    ForgetHidden(point);
    if (!plot->DeletePoint(point))
    {
        EndUpdate(true);
        CancelStateChange();
        return false;
    }
    NotifyViews(nullptr, hintXyPlotData);
    EndUpdate(true);
    EndStateChange();
    return true;
}

void CPlot3DDoc::DeleteXyPlot(CXyPlot* plot)
{
    if (!plot || !plot->GetParent())
        return;
    BeginStateChange(partXyPlots);
    BeginUpdate();
    if (m_currentObject && (m_currentObject == plot || m_currentObject->IsDescendantOf(plot)))
        SelectNextSiblingOf(plot);
    if (m_currentObject && (m_currentObject == plot || m_currentObject->IsDescendantOf(plot)))
        SetCurrentObject(nullptr);
    if (m_currentGraph == plot)
        m_currentGraph = nullptr;
    if (m_shownXyPlot == plot)
    {
        BeginStateChange(partXyPlots);
        plot->ModifyFlags(CObjManNode::kActive, 0);
        m_shownXyPlot = nullptr;
        NotifyViews(nullptr, hintCurrentXyPlot);
        EndStateChange();
    }
    ForgetHidden(plot);
    (void)plot->GetParent()->RemoveChild(plot);
    NotifyViews(nullptr, hintXyPlots);
    EndUpdate(true);
    EndStateChange();
}

bool CPlot3DDoc::DeleteAllXyPlots()
{
    CXyPlotContainer* plots = GetXyPlots();
    if (!plots)
        return true;
    BeginStateChange(partXyPlots);
    BeginUpdate();
    for (int i = plots->GetChildCount() - 1; i >= 0; --i)
        if (auto* plot = dynamic_cast<CXyPlot*>(plots->GetChild(i)))
            DeleteXyPlot(plot);
    EndUpdate(true);
    EndStateChange();
    return true;
}

bool CPlot3DDoc::ResetXyPlot(CXyPlotSingleGraph* plot)
{
    if (!plot)
        plot = dynamic_cast<CXyPlotSingleGraph*>(m_shownXyPlot);
    if (!plot || plot->GetPointCount() <= 2)
        return false;
    BeginStateChange(partXyPlots);
    BeginUpdate();
    bool removed = false;
    while (plot->GetPointCount() > 2)
    {
        CXyPlotPoint* second = plot->GetPoint(1);
        if (second == m_currentObject)
            SetCurrentObject(plot);
        ForgetHidden(second);
        if (!plot->DeletePoint(second))
            break;
        removed = true;
    }
    if (removed)
        NotifyViews(nullptr, hintXyPlotData);
    EndUpdate(true);
    if (removed)
        EndStateChange();
    else
        CancelStateChange();
    return removed;
}

void CPlot3DDoc::SetCurrentXyPlot(CXyPlot* plot)
{
    SetCurrentObject(plot);
}

void CPlot3DDoc::SetShownXyPlot(CXyPlot* plot)
{
    if (plot == m_shownXyPlot)
        return;
    BeginStateChange(partXyPlots);
    if (m_shownXyPlot)
        m_shownXyPlot->ModifyFlags(CObjManNode::kActive, 0);
    m_shownXyPlot = plot;
    if (plot)
        plot->ModifyFlags(0, CObjManNode::kActive);
    NotifyViews(nullptr, hintCurrentXyPlot);
    EndStateChange();
}

bool CPlot3DDoc::RunXyPlotCommand(unsigned int id, bool* created)
{
    if (created)
        *created = false;
    bool enabled = false;
    bool checked = false;
    if (!GetXyPlotCommandState(id, enabled, checked) || !enabled)
        return false;
    switch (id)
    {
    case kCreateXyPlotCommand:
        if (!CreateXyPlot(nullptr, nullptr, true))
            return false;
        if (created)
            *created = true;
        return true;
    case kAddXyPlotPointCommand:
        return AddXyPlotPoint(nullptr, nullptr, -1, true) != nullptr;
    case kResetXyPlotCommand:
        return ResetXyPlot(nullptr);
    case kDeleteXyPlotPointCommand:
        return DeleteXyPlotPoint(dynamic_cast<CXyPlotPoint*>(m_currentObject));
    case kXyShowGridCommand:
    case kXyShowCoordinatesCommand:
    {
        if (!m_xyViewSettings)
            return false;
        // Each switch is a step of the view history, undone as the plots' own changes are.
        BeginStateChange(partViewSettings);
        int& flag = id == kXyShowGridCommand ? m_xyViewSettings->m_bShowGrid
                                             : m_xyViewSettings->m_bShowCoordinates;
        flag = flag ? 0 : 1;
        NotifyViews(nullptr, hintXyPlotView);
        EndStateChange();
        return true;
    }
    default:
        return false;
    }
}

bool CPlot3DDoc::GetXyPlotCommandState(unsigned int id, bool& enabled, bool& checked) const
{
    checked = false;
    const auto* point = dynamic_cast<const CXyPlotPoint*>(m_currentObject);
    const auto* pointPlot =
        point ? dynamic_cast<const CXyPlotSingleGraph*>(point->GetParent()) : nullptr;
    switch (id)
    {
    case kCreateXyPlotCommand:
        enabled = GetXyPlots() != nullptr;
        return true;
    case kAddXyPlotPointCommand:
        enabled = pointPlot || dynamic_cast<const CXyPlotSingleGraph*>(m_currentObject);
        return true;
    case kResetXyPlotCommand:
    {
        const auto* shown = dynamic_cast<const CXyPlotSingleGraph*>(m_shownXyPlot);
        enabled = shown && shown->GetPointCount() > 2;
        return true;
    }
    case kDeleteXyPlotPointCommand:
        enabled = pointPlot && pointPlot->GetPointCount() > 2;
        return true;
    case kXyShowGridCommand:
    case kXyShowCoordinatesCommand:
        enabled = m_xyViewSettings != nullptr;
        checked =
            m_xyViewSettings && (id == kXyShowGridCommand ? m_xyViewSettings->m_bShowGrid
                                                          : m_xyViewSettings->m_bShowCoordinates);
        return true;
    default:
        return false;
    }
}
