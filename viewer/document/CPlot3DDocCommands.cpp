// CPlot3DDoc: the document's command table. Every command of the document's menus, bars and
// keys has its enable and check rule here and, unless a window above the document runs it (a
// dialog), its action; the groups of commands with files of their own (XY plots, palette
// ranges, streamlines, sections, report windows) are reached through their own handlers.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/IPlotSceneView.h"

#include "viewer/xyplotdata/CXyPlot.h"
#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CStreamtraceSettings.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CSVarDescriptor.h"

#include "platform/window/FrameworkCommandIds.h"

#include <cfloat>

namespace
{
/// The plot of a current XY point has more points than the two every plot keeps.
bool PointCanGo(const CObjManNode* node)
{
    // A null node, or a parent that is not a single graph, gives a null graph here and so the
    // answer false.
    const auto* graph = node ? dynamic_cast<const CXyPlotSingleGraph*>(node->GetParent()) : nullptr;
    // With 2 points the answer is false, with 3 it is true, and deleting one then still leaves
    // two.
    return graph && graph->GetPointCount() > 2;
}
} // namespace

// Turns the run-time class of the current object into a kind. CanDeleteCurrentObject and
// DeleteCurrentObject both switch on the result, and the latter picks its static_cast by it, so a
// kind may be returned only for nodes that really have the class cast to there.
int CPlot3DDoc::GetCurrentObjectKind() const
{
    const CObjManNode* node = m_currentObject;
    if (!node)
        return kindNone;
    // In the table's order: a class derived from one tested earlier takes the earlier kind.
    if (dynamic_cast<const CObjManComp*>(node))
        return kindComponent;
    if (dynamic_cast<const CObjManGroupComp*>(node))
        return kindComponentGroup;
    if (dynamic_cast<const CObjManSection*>(node))
        return kindSection;
    if (dynamic_cast<const CObjManGroupSection*>(node))
        return kindSections;
    if (dynamic_cast<const CObjManStreamtrace*>(node))
        return kindStreamline;
    if (dynamic_cast<const CObjManGroupStreamtrace*>(node))
        return kindStreamlineGroup;
    if (dynamic_cast<const CXyPlotPoint*>(node))
        return kindXyPoint;
    if (dynamic_cast<const CXyPlotSingleGraph*>(node))
        return kindXyGraph;
    if (dynamic_cast<const CXyPlotMultipleGraphs*>(node))
        return kindXyMultipleGraphs;
    if (dynamic_cast<const CXyPlotContainer*>(node))
        return kindXyPlots;
    if (dynamic_cast<const CObjManGroupProbe*>(node))
        return kindProbes;
    if (dynamic_cast<const CObjManProbe*>(node))
        return kindProbe;
    if (dynamic_cast<const CObjManGroupLabel*>(node))
        return kindMarkUps;
    if (dynamic_cast<const CObjManLabel*>(node))
        return kindMarkUp;
    if (dynamic_cast<const CObjManGroupTable*>(node))
        return kindTables;
    if (dynamic_cast<const CObjManTable*>(node))
        return kindTable;
    // A node of no listed class is treated like no current object, so nothing can be deleted for
    // it.
    return kindNone;
}

// Holds the rule behind the delete command: GetDocCommandState uses it to enable the command and
// RunDocCommand asks it again before deleting. A new deletable kind needs a case both here and in
// DeleteCurrentObject.
bool CPlot3DDoc::CanDeleteCurrentObject() const
{
    switch (GetCurrentObjectKind())
    {
    case kindSection:
    case kindStreamline:
    case kindStreamlineGroup:
    case kindXyGraph:
    case kindXyMultipleGraphs:
    case kindProbe:
    case kindMarkUp:
    case kindTable:
        return true;
    // Deleting the group means deleting its sections, so it needs at least one child.
    case kindSections:
        return GetSections() && GetSections()->GetChildCount() > 0;
    case kindXyPoint:
        return PointCanGo(m_currentObject);
    // Components, component groups and the containers of plots, probes, mark-ups and tables end
    // here, as does kindNone.
    default:
        return false;
    }
}

// Sends the current object to the part that owns its kind of deletion. The conditions of
// CanDeleteCurrentObject, such as the point count, are not tested again here, so a caller must ask
// it first.
void CPlot3DDoc::DeleteCurrentObject()
{
    CObjManNode* node = m_currentObject;
    switch (GetCurrentObjectKind())
    {
    case kindSection:
        m_sectionPart.DeleteSection(static_cast<CObjManSection*>(node));
        break;
    case kindSections:
        m_sectionPart.DeleteAllSections(static_cast<CObjManGroup*>(node));
        break;
    case kindStreamline:
        m_streamlinePart.DeleteStreamline(static_cast<CObjManStreamtrace*>(node));
        break;
    case kindStreamlineGroup:
        // The Streamlines group itself is emptied; a group below it goes with its streamlines.
        if (node == GetStreamlines())
            m_streamlinePart.DeleteStreamlineGroup(static_cast<CObjManGroup*>(node));
        else
            m_streamlinePart.RemoveStreamlineGroup(static_cast<CObjManGroup*>(node));
        break;
    case kindXyPoint:
        (void)m_xyPlotPart.DeleteXyPlotPoint(static_cast<CXyPlotPoint*>(node));
        break;
    // Both kinds of graph are deleted through their common CXyPlot base.
    case kindXyGraph:
    case kindXyMultipleGraphs:
        m_xyPlotPart.DeleteXyPlot(static_cast<CXyPlot*>(node));
        break;
    case kindProbe:
        m_sectionPart.DeleteProbe(static_cast<CObjManProbe*>(node));
        break;
    case kindMarkUp:
        DeleteLabel(static_cast<CObjManLabel*>(node));
        break;
    case kindTable:
        DeleteTable(static_cast<CObjManTable*>(node));
        break;
    default:
        break;
    }
}

// The return value says whether the document knows the command, not whether it can run now: a
// known but disabled command gives true with enabled false. The command groups are asked first,
// and the first one that claims the id ends the search.
bool CPlot3DDoc::GetDocCommandState(unsigned int id, bool& enabled, bool& checked) const
{
    // Both results are cleared first, so a case below sets just what differs from disabled and
    // unchecked.
    enabled = false;
    checked = false;
    if (m_xyPlotPart.GetCommandState(id, enabled, checked) ||
        m_reportWindowPart.GetReportCommandState(id, enabled, checked))
        return true;
    if (m_variablePart.GetPaletteRangeCommandState(id, enabled) ||
        m_streamlinePart.GetCommandState(id, enabled))
        return true;
    if (m_sectionPart.GetCommandState(id, enabled, checked) ||
        m_configurationPart.GetCommandState(id, enabled))
        return true;
    switch (id)
    {
    case kDeleteCommand:
        enabled = CanDeleteCurrentObject();
        return true;
    case kNoActionCommand:
    case kMeshDisplayCommand:
        enabled = true;
        return true;
    case kAllWireframeCommand:
    case kAllComponentColorsCommand:
    case kAllCustomColorsCommand:
    case kAllVariableColorsCommand:
    case kAllVariableMaxCommand:
        enabled = true;
        return true;
    // The switch in RunDocCommand has no case for this command or for kFogCommand; just their
    // state is settled here.
    case kStartAnimationCommand:
    {
        CObjManGroup* lines = GetStreamlines();
        // Equal begin and end positions mean there is no leaf to animate.
        enabled = lines && !lines->BeginLeaves().IsEqual(lines->EndLeaves());
        return true;
    }
    case kFogCommand:
        // The 3-D view answers its own check mark while it exists.
        enabled = m_sceneView != nullptr;
        return true;
    case kOptionsCommand:
        enabled = true;
        checked = IsOptionsDialogShown();
        return true;
    case ID_EDIT_UNDO:
        enabled = m_historyPart.CanUndo();
        return true;
    case ID_EDIT_REDO:
        enabled = m_historyPart.CanRedo();
        return true;
    default:
        // The id's distance from the first one is a position in m_recentlyHidden. With two
        // entries, the first two ids are enabled and the third is disabled, yet still reported as
        // known. The lower bound is tested first, so the unsigned subtraction cannot wrap.
        if (id >= kUnhideRecentFirstCommand && id <= kUnhideRecentLastCommand)
        {
            enabled =
                static_cast<std::size_t>(id - kUnhideRecentFirstCommand) < m_recentlyHidden.size();
            return true;
        }
        return false;
    }
}

// Returns true when the id was taken, even if there was nothing to do, and false when it is not
// one of the document's commands.
bool CPlot3DDoc::RunDocCommand(unsigned int id)
{
    bool enabled = false;
    bool checked = false;
    // The state query serves here as a test of ownership; its enabled and checked results are not
    // used. Once the XY part claims the id, its RunCommand result is final and no later handler is
    // tried.
    if (m_xyPlotPart.GetCommandState(id, enabled, checked))
        return m_xyPlotPart.RunCommand(id);
    // Each handler returns true for an id it has taken, which stops the chain before the next one
    // sees it.
    if (m_reportWindowPart.RunReportCommand(id, nullptr) ||
        m_variablePart.RunPaletteRangeCommand(id) || m_streamlinePart.RunCommand(id) ||
        m_sectionPart.RunCommand(id) || m_configurationPart.RunCommand(id))
        return true;
    switch (id)
    {
    case kDeleteCommand:
        // The state is checked again because this method can be called without GetDocCommandState
        // having been asked.
        if (CanDeleteCurrentObject())
            DeleteCurrentObject();
        return true;
    case kNoActionCommand:
        return true;
    // The appearance passed on is the distance from kAllWireframeCommand, so that command gives 0.
    // The five ids must therefore keep the order and spacing of the appearance values.
    case kAllWireframeCommand:
    case kAllComponentColorsCommand:
    case kAllCustomColorsCommand:
    case kAllVariableColorsCommand:
    case kAllVariableMaxCommand:
        (void)SetObjectAppearance(GetComponentsRoot(), static_cast<int>(id - kAllWireframeCommand));
        return true;
    // The command is enabled even without settings, in which case it does nothing. Without a scene
    // view the flag still flips, but no redraw is asked for.
    case kMeshDisplayCommand:
        if (m_modelViewSettings)
        {
            m_modelViewSettings->m_bMeshDisplay = !m_modelViewSettings->m_bMeshDisplay;
            if (m_sceneView)
                m_sceneView->RedrawScene();
        }
        return true;
    case kOptionsCommand:
        ToggleOptionsDialog(-1, -1);
        return true;
    case ID_EDIT_UNDO:
        m_historyPart.Undo();
        return true;
    case ID_EDIT_REDO:
        m_historyPart.Redo();
        return true;
    default:
        // The first id of the range stands for position 0, the same mapping that
        // GetDocCommandState uses to enable it.
        if (id >= kUnhideRecentFirstCommand && id <= kUnhideRecentLastCommand)
        {
            UnhideRecent(static_cast<int>(id - kUnhideRecentFirstCommand));
            return true;
        }
        return false;
    }
}
