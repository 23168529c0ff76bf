// CPlotDocXyPlots: the document's XY plots part.
#include "viewer/document/CPlotDocXyPlots.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/commands/ViewerCommandIds.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/settings/CXyPlotViewSettings.h"

namespace
{

const char* const kXyPlotNameBase = "Plot-";

} // namespace

CXyPlotSingleGraph* CPlotDocXyPlots::CreateXyPlot(const char* name,
                                                  const CXyPlotSingleGraph* source, bool select)
{
    CXyPlotContainer* plots = m_doc.GetXyPlots();
    if (!plots)
        return nullptr;
    // An empty name counts as none. The name is fixed before the insertion, so the new node cannot
    // take part in its own uniqueness check.
    const CString plotName =
        name && *name ? CString(name) : plots->MakeUniqueChildName(kXyPlotNameBase, false);
    // The outermost bracket takes its snapshot here, so it has to open before the container gains
    // the new child.
    m_doc.BeginStateChange(CPlot3DDoc::partXyPlots);
    auto owned = std::make_unique<CXyPlotSingleGraph>();
    owned->SetDocument(&m_doc);
    // The container takes ownership in InsertChild and leaves owned empty, so the raw pointer is
    // kept for the rest of the method.
    CXyPlotSingleGraph* graph = owned.get();
    plots->InsertChild(std::move(owned));
    if (!source)
        source = m_currentGraph;
    // m_currentGraph is read after the insertion; the second test keeps a graph from being copied
    // onto itself and gives it the defaults instead.
    if (source && source != graph)
        graph->CopySettingsFrom(*source);
    else
        graph->InitDefaults();
    graph->SetName(plotName);
    // The first argument clears flags, the second sets them. SetShownXyPlot clears kActive only on
    // the plot shown before, so a new graph that kept the flag would leave two plots marked as
    // shown.
    graph->ModifyFlags(CObjManNode::kCurrent | CObjManNode::kActive, CObjManNode::kCheckable);
    m_doc.BeginUpdate();
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlots);
    if (select)
        m_doc.SetCurrentObject(graph);
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
    return graph;
}

// The target is the given plot, else the parent of the current point, else the current graph. With
// data the point goes in at index and the selection sets no position; without data a point is
// duplicated and index is ignored.
CXyPlotPoint* CPlotDocXyPlots::AddXyPlotPoint(CXyPlotSingleGraph* plot, const TXyPointData* data,
                                              int index, bool /*focus*/)
{
    CXyPlotPoint* after = nullptr;
    if (auto* point = dynamic_cast<CXyPlotPoint*>(m_doc.GetCurrentObject()))
    {
        if (!plot)
            plot = dynamic_cast<CXyPlotSingleGraph*>(point->GetParent());
        // A current point of some other plot must not serve as the insertion place, so after stays
        // null for it.
        if (plot && point->GetParent() == plot)
            after = point;
    }
    else if (auto* graph = dynamic_cast<CXyPlotSingleGraph*>(m_doc.GetCurrentObject());
             graph && !plot)
        plot = graph;
    if (!plot)
        return nullptr;
    m_doc.BeginStateChange(CPlot3DDoc::partXyPlots);
    m_doc.BeginUpdate();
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
        m_doc.SetCurrentObject(added);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
    return added;
}

bool CPlotDocXyPlots::DeleteXyPlotPoint(CXyPlotPoint* point)
{
    auto* plot = point ? dynamic_cast<CXyPlotSingleGraph*>(point->GetParent()) : nullptr;
    // A plot keeps at least two points: with three the deletion goes ahead and leaves two, with
    // two it is refused before any bracket opens.
    if (!plot || plot->GetPointCount() <= 2)
        return false;
    m_doc.BeginStateChange(CPlot3DDoc::partXyPlots);
    m_doc.BeginUpdate();
    const bool current = point == m_doc.GetCurrentObject();
    if (current)
    {
        // The selection moves while the point still exists, to the previous point or, for the
        // first, to the next. Deleting index 2 selects index 1; deleting index 0 also selects
        // index 1.
        const int at = plot->IndexOfChild(point);
        m_doc.SetCurrentObject(plot->GetPoint(at == 0 ? 1 : at - 1));
    }
    m_doc.ForgetHidden(point);
    if (!plot->DeletePoint(point))
    {
        m_doc.EndUpdate(true);
        // A failed deletion drops the snapshot instead of committing it, while EndUpdate above
        // still balances BeginUpdate.
        m_doc.CancelStateChange();
        return false;
    }
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
    return true;
}

// All references to the plot are released before it leaves its parent: first the selection, then
// the current graph, the shown plot and the hidden entry. The selection goes first because
// choosing a sibling can itself change the other two through OnCurrentObject.
void CPlotDocXyPlots::DeleteXyPlot(CXyPlot* plot)
{
    if (!plot || !plot->GetParent())
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partXyPlots);
    m_doc.BeginUpdate();
    if (m_doc.GetCurrentObject() &&
        (m_doc.GetCurrentObject() == plot || m_doc.GetCurrentObject()->IsDescendantOf(plot)))
        m_doc.SelectNextSiblingOf(plot);
    // The selection can still lie in the plot, for example when there was no sibling to take it;
    // then nothing stays selected.
    if (m_doc.GetCurrentObject() &&
        (m_doc.GetCurrentObject() == plot || m_doc.GetCurrentObject()->IsDescendantOf(plot)))
        m_doc.SetCurrentObject(nullptr);
    if (m_currentGraph == plot)
        m_currentGraph = nullptr;
    // Skipped when the new selection has already made another plot the shown one. The bracket
    // inside nests in the outer one and takes no snapshot of its own.
    if (m_shownXyPlot == plot)
    {
        m_doc.BeginStateChange(CPlot3DDoc::partXyPlots);
        plot->ModifyFlags(CObjManNode::kActive, 0);
        m_shownXyPlot = nullptr;
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintCurrentXyPlot);
        m_doc.EndStateChange();
    }
    m_doc.ForgetHidden(plot);
    (void)plot->GetParent()->RemoveChild(plot);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlots);
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
}

bool CPlotDocXyPlots::DeleteAllXyPlots()
{
    CXyPlotContainer* plots = m_doc.GetXyPlots();
    if (!plots)
        return true;
    // The brackets of the DeleteXyPlot calls nest in this one, so all the deletions share a single
    // snapshot.
    m_doc.BeginStateChange(CPlot3DDoc::partXyPlots);
    m_doc.BeginUpdate();
    // Walking backwards keeps the remaining indices valid: with three plots, removing index 2
    // leaves 0 and 1 in place.
    for (int i = plots->GetChildCount() - 1; i >= 0; --i)
        if (auto* plot = dynamic_cast<CXyPlot*>(plots->GetChild(i)))
            DeleteXyPlot(plot);
    m_doc.EndUpdate(true);
    m_doc.EndStateChange();
    return true;
}

bool CPlotDocXyPlots::ResetXyPlot(CXyPlotSingleGraph* plot)
{
    if (!plot)
        plot = dynamic_cast<CXyPlotSingleGraph*>(m_shownXyPlot);
    if (!plot || plot->GetPointCount() <= 2)
        return false;
    m_doc.BeginStateChange(CPlot3DDoc::partXyPlots);
    m_doc.BeginUpdate();
    bool removed = false;
    // Index 1 is deleted again and again as later points move down. Points A B C D E lose B, C and
    // D, which leaves A and E.
    while (plot->GetPointCount() > 2)
    {
        CXyPlotPoint* second = plot->GetPoint(1);
        // The plot takes the selection, not a neighbouring point, since the neighbour may be the
        // next to go.
        if (second == m_doc.GetCurrentObject())
            m_doc.SetCurrentObject(plot);
        m_doc.ForgetHidden(second);
        // Without this exit a refused deletion would loop forever, as the count would not fall.
        if (!plot->DeletePoint(second))
            break;
        removed = true;
    }
    if (removed)
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotData);
    m_doc.EndUpdate(true);
    // Even a partly finished reset is committed, because the points already removed are a real
    // change.
    if (removed)
        m_doc.EndStateChange();
    else
        m_doc.CancelStateChange();
    return removed;
}

void CPlotDocXyPlots::SetCurrentXyPlot(CXyPlot* plot)
{
    m_doc.SetCurrentObject(plot);
}

// A point changes the shown plot but not m_currentGraph. Null or an unrelated node changes
// neither, so the XY views keep their plot while something else is selected.
void CPlotDocXyPlots::OnCurrentObject(CObjManNode* node)
{
    if (auto* graph = dynamic_cast<CXyPlotSingleGraph*>(node))
        m_currentGraph = graph;
    CXyPlot* plot = dynamic_cast<CXyPlot*>(node);
    if (!plot && dynamic_cast<CXyPlotPoint*>(node))
        plot = dynamic_cast<CXyPlot*>(node->GetParent());
    if (plot)
        SetShownXyPlot(plot);
}

void CPlotDocXyPlots::Forget()
{
    // Only the pointers are cleared; the nodes may already be gone, so their flags are not
    // touched.
    m_shownXyPlot = nullptr;
    m_currentGraph = nullptr;
}

void CPlotDocXyPlots::RestoreShownPlot(CXyPlot* plot)
{
    m_shownXyPlot = plot;
    if (plot)
        plot->ModifyFlags(0, CObjManNode::kActive);
}

void CPlotDocXyPlots::SetShownXyPlot(CXyPlot* plot)
{
    // Selecting another point of the shown plot ends here and so opens no bracket and notifies no
    // view.
    if (plot == m_shownXyPlot)
        return;
    m_doc.BeginStateChange(CPlot3DDoc::partXyPlots);
    if (m_shownXyPlot)
        m_shownXyPlot->ModifyFlags(CObjManNode::kActive, 0);
    m_shownXyPlot = plot;
    if (plot)
        plot->ModifyFlags(0, CObjManNode::kActive);
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintCurrentXyPlot);
    m_doc.EndStateChange();
}

bool CPlotDocXyPlots::RunCommand(unsigned int id, bool* created)
{
    if (created)
        *created = false;
    bool enabled = false;
    bool checked = false;
    // The same test that greys the menu entry guards the command, so a disabled command cannot run
    // by another route.
    if (!GetCommandState(id, enabled, checked) || !enabled)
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
        return DeleteXyPlotPoint(dynamic_cast<CXyPlotPoint*>(m_doc.GetCurrentObject()));
    case kXyShowGridCommand:
    case kXyShowCoordinatesCommand:
    {
        if (!m_viewSettings)
            return false;
        // Each switch is a step of the view history, undone as the plots' own changes are.
        m_doc.BeginStateChange(CPlot3DDoc::partViewSettings);
        int& flag = id == kXyShowGridCommand ? m_viewSettings->m_bShowGrid
                                             : m_viewSettings->m_bShowCoordinates;
        flag = flag ? 0 : 1;
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintXyPlotView);
        m_doc.EndStateChange();
        return true;
    }
    default:
        return false;
    }
}

// For an unknown id enabled is left as the caller had it, and only checked is cleared.
bool CPlotDocXyPlots::GetCommandState(unsigned int id, bool& enabled, bool& checked) const
{
    checked = false;
    const auto* point = dynamic_cast<const CXyPlotPoint*>(m_doc.GetCurrentObject());
    const auto* pointPlot =
        point ? dynamic_cast<const CXyPlotSingleGraph*>(point->GetParent()) : nullptr;
    switch (id)
    {
    case kCreateXyPlotCommand:
        enabled = m_doc.GetXyPlots() != nullptr;
        return true;
    case kAddXyPlotPointCommand:
        enabled = pointPlot || dynamic_cast<const CXyPlotSingleGraph*>(m_doc.GetCurrentObject());
        return true;
    case kResetXyPlotCommand:
    {
        // A shown plot that is not a single graph fails the cast, which disables the command.
        const auto* shown = dynamic_cast<const CXyPlotSingleGraph*>(m_shownXyPlot);
        enabled = shown && shown->GetPointCount() > 2;
        return true;
    }
    case kDeleteXyPlotPointCommand:
        enabled = pointPlot && pointPlot->GetPointCount() > 2;
        return true;
    case kXyShowGridCommand:
    case kXyShowCoordinatesCommand:
        enabled = m_viewSettings != nullptr;
        checked = m_viewSettings && (id == kXyShowGridCommand ? m_viewSettings->m_bShowGrid
                                                              : m_viewSettings->m_bShowCoordinates);
        return true;
    default:
        return false;
    }
}
