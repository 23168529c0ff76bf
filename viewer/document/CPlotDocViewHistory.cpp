// CPlotDocViewHistory: the document's view history part.
#include "viewer/document/CPlotDocViewHistory.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/CPlot3DState.h"
#include "viewer/document/IPlotUpdateReceiver.h"
#include "viewer/document/IPlotViewHistory.h"

#include "viewer/xyplotdata/CXyPlotMultipleGraphs.h"
#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CSectionViewSettings.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/settings/CXyPlotViewSettings.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CSVarState.h"

#include <algorithm>

namespace
{
/// The slot of a view's step kind; -1 for the document's own kind.
int ViewSlot(int kind)
{
    // The result is an index into m_viewHistories; -1 sends Undo and Redo to the document's own
    // snapshots.
    return kind == CPlotUndoSteps::step3DView        ? 0
           : kind == CPlotUndoSteps::stepSectionView ? 1
                                                     : -1;
}

/// Flags a group put back from a snapshot loses: those set while it was being built.
constexpr std::uint32_t kConstructionFlags = 0x40000;
// The bit of kConstructionFlags plus 0x10000, used for the streamline and XY plot groups.
constexpr std::uint32_t kConstructionFlagsTraced = 0x50000;
/// Flags restoring clears on sections, streamlines and XY plots: all but check, hide, collapse.
constexpr std::uint32_t kTransientFlags = 0xFFF8;
/// The tolerance of a saved palette range's ends against the domain range.
constexpr double kRangeTolerance = 1e-12;

// Copies a group under its own type. A null group gives null, which ApplyState takes as a part the
// snapshot doesn't hold.
template <class Group> std::unique_ptr<Group> CloneGroup(const Group* group)
{
    if (!group)
        return nullptr;
    std::unique_ptr<CObjManNode> copy = group->Clone();
    // The type is checked before ownership is released, so a copy of another type is still freed
    // by the unique_ptr.
    if (!dynamic_cast<Group*>(copy.get()))
        return nullptr;
    return std::unique_ptr<Group>(static_cast<Group*>(copy.release()));
}
} // namespace

// ---- Brackets ------------------------------------------------------------------------------

void CPlotDocViewHistory::BeginStateChange(int parts)
{
    if (m_historyEnabled)
    {
        if (m_history.HasPending())
        {
            // A nested change adds the parts the snapshot does not hold yet.
            const int missing = parts & ~m_capturedParts;
            // The pending snapshot is taken out, filled and put back, so it has one owner
            // throughout.
            if (missing)
                m_history.PutPending(CaptureState(missing, m_history.TakePending<CPlot3DState>()));
            m_capturedParts |= parts;
        }
        else
        {
            m_capturedParts = parts;
            m_history.SetPending(CaptureState(parts, nullptr));
        }
    }
    // Counted even with the history off, so that the matching end or cancel finds its bracket.
    m_stateChanges.Begin();
}

void CPlotDocViewHistory::EndStateChange()
{
    // Close comes first in the condition, so the bracket is closed whatever the history says. A
    // step is pushed only after a successful commit, which keeps the step list in line with the
    // stored snapshots.
    if (m_stateChanges.Close() && m_historyEnabled && m_history.Commit())
        PushUndoStep(CPlotUndoSteps::stepDocument);
}

void CPlotDocViewHistory::CancelStateChange()
{
    // Drops the snapshot only; changes already made to the document stay.
    if (m_stateChanges.Close() && m_historyEnabled)
        m_history.DropPending();
}

// ---- Snapshots -----------------------------------------------------------------------------

std::unique_ptr<CPlot3DState> CPlotDocViewHistory::CaptureState(int parts,
                                                                std::unique_ptr<CPlot3DState> state)
{
    if (!state)
        state = std::make_unique<CPlot3DState>();
    CaptureInto(parts, *state);
    return state;
}

// Writes just the parts asked for and leaves the rest of the snapshot alone. That lets
// BeginStateChange and Undo fill gaps in a snapshot that already holds other parts.
void CPlotDocViewHistory::CaptureInto(int parts, CPlot3DState& into)
{
    CPlot3DState* state = &into;
    // The view's state and settings are captured only while a view is registered in this slot.
    if (IPlotViewHistory* view = m_viewHistories[0])
    {
        if (parts & CPlot3DDoc::partViewStates)
            state->m_3DViewState = view->CreateViewSnapshot();
        if ((parts & CPlot3DDoc::partViewSettings) && m_doc.m_modelViewSettings)
            state->m_3DViewSettings =
                std::make_unique<CModelViewSettings>(*m_doc.m_modelViewSettings);
    }
    if (IPlotViewHistory* view = m_viewHistories[1])
    {
        if (parts & CPlot3DDoc::partViewStates)
            state->m_sectViewState = view->CreateViewSnapshot();
        if ((parts & CPlot3DDoc::partViewSettings) && m_doc.m_sectionViewSettings)
            state->m_sectViewSettings =
                std::make_unique<CSectionViewSettings>(*m_doc.m_sectionViewSettings);
    }
    if (const CXyPlotViewSettings* xy = m_doc.m_xyPlotPart.GetViewSettings();
        (parts & CPlot3DDoc::partViewSettings) && xy)
        state->m_xyViewSettings = std::make_unique<CXyPlotViewSettings>(*xy);
    if (parts & CPlot3DDoc::partVariableRanges)
    {
        // Emptied first, so that filling an existing snapshot again can't list a variable twice.
        state->m_variableStates.clear();
        for (const std::unique_ptr<CSVarDescriptor>& variable : m_doc.m_data.m_scalars)
            state->m_variableStates.push_back(std::make_unique<CSVarState>(variable.get()));
        const CSVarDescriptor* shown = m_doc.GetVariablePart().GetRangeViewVariable();
        // Kept by name and looked up again on restoring, so the snapshot holds no pointer to a
        // variable that may be gone by then.
        state->m_rangeViewVariable = shown ? shown->m_name : CString();
    }
    if ((parts & CPlot3DDoc::partObjects) && m_doc.GetComponentsRoot())
    {
        // The tree's size seldom changes between snapshots: the list is made room for once.
        state->m_nodeStates.clear();
        state->m_nodeStates.reserve(m_nodeStateCount);
        m_doc.GetComponentsRoot()->SaveState(state->m_nodeStates);
        m_nodeStateCount = state->m_nodeStates.size();
    }
    if (parts & CPlot3DDoc::partSections)
        state->m_sections = CloneGroup(m_doc.GetSections());
    // The tracing settings travel with the streamlines, so both return from the same moment.
    if (parts & CPlot3DDoc::partStreamlines)
    {
        state->m_streamlines = CloneGroup(m_doc.GetStreamlines());
        state->m_streamtraceSettings =
            std::make_unique<CStreamtraceSettings>(m_doc.m_streamlinePart.GetStreamtraceSettings());
    }
    if (parts & CPlot3DDoc::partXyPlots)
        state->m_xyPlots = CloneGroup(m_doc.GetXyPlots());
    if (parts & CPlot3DDoc::partProbes)
        state->m_probes = CloneGroup(m_doc.GetProbes());
    if (parts & CPlot3DDoc::partLabels)
        state->m_markUps = CloneGroup(m_doc.GetMarkUps());
    if (parts & CPlot3DDoc::partTables)
        state->m_tables = CloneGroup(m_doc.GetTables());
}

// Puts back the parts the snapshot holds and leaves the others as they are. Groups are replaced
// first, then settings, flags and current nodes, and the views are told within one update.
void CPlotDocViewHistory::ApplyState(const CPlot3DState* state)
{
    if (!state)
        return;
    const bool wasEnabled = m_historyEnabled;
    // Brackets opened by the calls below must not record the restoring itself as a new change. The
    // old setting returns at the end.
    m_historyEnabled = false;
    const bool objects = !state->m_nodeStates.empty() || state->m_sections ||
                         state->m_streamlines || state->m_xyPlots || state->m_probes ||
                         state->m_markUps || state->m_tables;
    // The current object may be a node of a group about to be replaced, so it is let go first and
    // found again by its flag later.
    if (objects)
        m_doc.SetCurrentObject(nullptr);
    std::uint32_t hints = 0;
    // Puts a copy of the snapshot's group in the place of the document's, under the old name;
    // the old group's nodes leave every list that points into it.
    const auto replace =
        [&](CObjManGroup* old, const CObjManGroup* saved, std::uint32_t construction)
    {
        if (!old || !saved)
            return;
        // Done while the old group still exists, as is reading its name.
        m_doc.ForgetHidden(old);
        const CString name = old->GetName();
        // The document gets a copy and the snapshot stays whole, so that a later undo or redo can
        // apply it again.
        std::unique_ptr<CObjManNode> copy = saved->Clone();
        copy->SetName(name);
        copy->ModifyFlags(construction, 0);
        (void)m_doc.m_rootGroups.Replace(old, std::move(copy));
    };
    CObjManSection* markedSection = nullptr;
    if (state->m_sections && m_doc.GetSections())
    {
        // Cleared before the swap, because the current section belongs to the group that goes.
        m_doc.m_sectionPart.SetCurrentSection(nullptr);
        replace(m_doc.GetSections(), state->m_sections.get(), kConstructionFlags);
        // Fetched again: the group before the swap is no longer the document's.
        CObjManGroup* sections = m_doc.GetSections();
        for (auto it = sections->BeginLeaves(); !it.IsEqual(sections->EndLeaves()); it.Next())
            if (auto* node = dynamic_cast<CObjManSection*>(it.GetLeaf()))
            {
                // The snapshot may date from another step, so the sections are tied to the fields
                // in use now.
                if (CPlotSection* section = node->GetSection())
                    section->BindToCurrentFields();
                if (node->HasFlags(CObjManNode::kActive))
                    markedSection = node;
            }
        hints |= CPlot3DDoc::hintSections;
    }
    if (state->m_streamlines)
    {
        replace(m_doc.GetStreamlines(), state->m_streamlines.get(), kConstructionFlagsTraced);
        hints |= CPlot3DDoc::hintStreamlines;
    }
    // Without XY plots in the snapshot the present plot stays the shown one; otherwise the
    // replaced group's active node takes over.
    CXyPlot* shownPlot = m_doc.m_xyPlotPart.GetCurrentXyPlot();
    if (state->m_xyPlots)
    {
        // The shown plot and the current graph were nodes of the group that goes.
        m_doc.m_xyPlotPart.Forget();
        replace(m_doc.GetXyPlots(), state->m_xyPlots.get(), kConstructionFlagsTraced);
        shownPlot =
            dynamic_cast<CXyPlot*>(m_doc.GetXyPlots()->FindFlaggedNode(CObjManNode::kActive));
        hints |= CPlot3DDoc::hintXyPlots;
    }
    if (state->m_probes)
    {
        replace(m_doc.GetProbes(), state->m_probes.get(), kConstructionFlags);
        hints |= CPlot3DDoc::hintProbes;
    }
    if (state->m_markUps)
    {
        replace(m_doc.GetMarkUps(), state->m_markUps.get(), kConstructionFlags);
        hints |= CPlot3DDoc::hintLabels;
    }
    if (state->m_tables)
    {
        replace(m_doc.GetTables(), state->m_tables.get(), kConstructionFlags);
        hints |= CPlot3DDoc::hintTables;
    }
    if (IPlotViewHistory* view = m_viewHistories[0])
    {
        view->ApplyViewSnapshot(state->m_3DViewState.get());
        if (state->m_3DViewSettings && m_doc.m_modelViewSettings)
            m_doc.m_modelViewSettings->CopyFrom(*state->m_3DViewSettings);
        hints |= CPlot3DDoc::hint3DViewSettings | CPlot3DDoc::hintVariableRange;
    }
    if (CXyPlotViewSettings* xy = m_doc.m_xyPlotPart.GetViewSettings();
        state->m_xyViewSettings && xy)
    {
        *xy = *state->m_xyViewSettings;
        hints |= CPlot3DDoc::hintXyPlotView;
    }
    if (!state->m_nodeStates.empty() && m_doc.GetComponentsRoot())
    {
        // The cursor starts at the first saved entry and is passed along as the nodes take their
        // states, so the list has to be in the order SaveState wrote it.
        int cursor = 0;
        (void)m_doc.GetComponentsRoot()->RestoreState(state->m_nodeStates, cursor);
        hints |= CPlot3DDoc::hintObjectLook;
    }
    CObjManNode* current = nullptr;
    if (objects)
    {
        // The first group with a flagged node wins, with the component tree looked at first.
        CObjManGroup* const searched[] = {m_doc.GetComponentsRoot(), m_doc.GetSections(),
                                          m_doc.GetStreamlines(),    m_doc.GetXyPlots(),
                                          m_doc.GetProbes(),         m_doc.GetMarkUps(),
                                          m_doc.GetTables()};
        for (CObjManGroup* group : searched)
            if (group && !current)
                current = group->FindFlaggedNode(CObjManNode::kCurrent);
    }
    // Comes after the searches for the active section, active plot and current node, which go by
    // flags on these same nodes.
    for (CObjManGroup* group : {static_cast<CObjManGroup*>(m_doc.GetSections()),
                                static_cast<CObjManGroup*>(m_doc.GetStreamlines()),
                                static_cast<CObjManGroup*>(m_doc.GetXyPlots())})
        if (group)
            group->ModifyFlagsDeep(kTransientFlags, 0);
    if (shownPlot)
        m_doc.m_xyPlotPart.RestoreShownPlot(shownPlot);
    m_doc.BeginUpdate();
    // Null when no restored section was active, which leaves the document without a current
    // section.
    if (state->m_sections)
        m_doc.m_sectionPart.SetCurrentSection(markedSection);
    if (objects)
        m_doc.SetCurrentObject(current);
    m_doc.NotifyViews(nullptr, hints);
    // The section view is restored after the current section is set and the views have heard of
    // the new objects.
    if (IPlotViewHistory* view = m_viewHistories[1])
    {
        view->ApplyViewSnapshot(state->m_sectViewState.get());
        if (state->m_sectViewSettings && m_doc.m_sectionViewSettings)
            *m_doc.m_sectionViewSettings = *state->m_sectViewSettings;
    }
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintSectionView);
    if (state->m_streamtraceSettings)
        m_doc.m_streamlinePart.GetStreamtraceSettings() = *state->m_streamtraceSettings;
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintSectionView);
    if (!state->m_variableStates.empty() && !m_doc.m_data.m_scalars.empty())
    {
        for (const std::unique_ptr<CSVarState>& saved : state->m_variableStates)
        {
            // A variable that no longer exists is passed over and the others are still restored.
            CSVarDescriptor* variable = m_doc.FindScalarVariable(saved->m_name);
            if (!variable)
                continue;
            // The domain range isn't part of this restoring; the saved palette ends must fit the
            // one in force now.
            const double lo = variable->m_domainMin, hi = variable->m_domainMax;
            double m = saved->m_low, M = saved->m_high;
            // An end outside the domain, or within the tolerance of its edge, snaps to its own
            // side. For a domain of 0 .. 100, saved ends 20 .. 150 become 20 .. 100, while 120 ..
            // 150 become 0 .. 100, so the scale can't end upside down.
            if (m - kRangeTolerance < lo || m + kRangeTolerance > hi)
                m = lo;
            if (M + kRangeTolerance > hi || M - kRangeTolerance < lo)
                M = hi;
            variable->m_paletteMin = std::max(lo, m);
            variable->m_paletteMax = std::min(hi, M);
        }
        m_doc.NotifyViews(nullptr,
                          CPlot3DDoc::hintVariableRange | CPlot3DDoc::hintShownVariableRange);
        // The palette window returns to the variable it showed, after the ranges are in place.
        if (m_doc.GetRangeView() && !state->m_rangeViewVariable.IsEmpty())
            if (CSVarDescriptor* shown = m_doc.FindScalarVariable(state->m_rangeViewVariable))
            {
                m_doc.GetVariablePart().ShowVariableInRangeView(shown);
                m_doc.GetRangeView()->OnUpdate(nullptr, CPlot3DDoc::hintShownVariableRange);
            }
    }
    m_doc.EndUpdate(true);
    m_historyEnabled = wasEnabled;
}

// ---- Undo and redo -------------------------------------------------------------------------

void CPlotDocViewHistory::ForgetDocumentHistory()
{
    m_history.Clear();
    m_history.DropPending();
    m_undoSteps.Remove(CPlotUndoSteps::stepDocument);
}

// The document's own kind has no slot and is ignored. The pointer is used whenever it isn't null,
// so a view that goes away has to be replaced by null here.
void CPlotDocViewHistory::SetViewHistory(int kind, IPlotViewHistory* view)
{
    const int slot = ViewSlot(kind);
    if (slot >= 0)
        m_viewHistories[slot] = view;
}

IPlotViewHistory* CPlotDocViewHistory::GetViewHistory(int kind) const
{
    const int slot = ViewSlot(kind);
    return slot >= 0 ? m_viewHistories[slot] : nullptr;
}

// Takes back the latest step, whichever history it belongs to. View steps are left to the view,
// document steps apply a stored snapshot.
void CPlotDocViewHistory::Undo()
{
    if (!m_undoSteps.CanUndo())
        return;
    const int kind = m_undoSteps.GetUndoKind();
    const int slot = ViewSlot(kind);
    if (slot >= 0)
    {
        if (m_viewHistories[slot])
            m_viewHistories[slot]->OnPreviousView();
    }
    else
    {
        std::unique_ptr<CPlot3DState> present;
        // At the end of the history nothing yet records the present state, so it is captured for
        // Redo before anything is restored. It covers the parts of the last change.
        if (m_history.IsAtEnd())
            present = CaptureState(m_capturedParts, nullptr);
        const CPlot3DState* restore = nullptr;
        if (m_history.GetPosition() > 0)
        {
            // With entries 0 and 1 and the position at 2, the position drops to 1, the present
            // state is appended as entry 2, and entry 1 is applied. A redo then moves to 2 and
            // applies the present state saved there.
            m_history.SetPosition(m_history.GetPosition() - 1);
            auto* entry = static_cast<CPlot3DState*>(m_history.GetEntry(m_history.GetPosition()));
            if (present)
                m_history.Append(std::move(present));
            // The entry after the restored one is what Redo applies: it gets the present
            // values of the parts it lacks, which are what the undone change made of them.
            // Without them a redo would leave those parts as the undo put them.
            auto* next =
                static_cast<CPlot3DState*>(m_history.GetEntry(m_history.GetPosition() + 1));
            // If the restored entry holds sections and the next one just labels, the sections are
            // added to the next one now, before ApplyState overwrites them.
            const int missing = entry->GetParts() & ~next->GetParts();
            if (missing)
                CaptureInto(missing, *next);
            restore = entry;
        }
        ApplyState(restore);
    }
    // The step list moves back even when no view was there to act, so the step isn't offered for
    // undo again.
    m_undoSteps.SetPosition(m_undoSteps.GetPosition() - 1);
}

void CPlotDocViewHistory::Redo()
{
    if (!m_undoSteps.CanRedo())
        return;
    // Moved before the kind is read, because the step to redo is the one at the new position; Undo
    // reads first and moves last.
    m_undoSteps.SetPosition(m_undoSteps.GetPosition() + 1);
    const int slot = ViewSlot(m_undoSteps.GetKind(m_undoSteps.GetPosition()));
    if (slot >= 0)
    {
        if (m_viewHistories[slot])
            m_viewHistories[slot]->OnNextView();
        return;
    }
    // Moves on only if a later snapshot exists; otherwise the document stays as it is.
    if (!m_history.IsAtEnd() && m_history.GetPosition() + 1 < m_history.GetCount())
    {
        m_history.SetPosition(m_history.GetPosition() + 1);
        ApplyState(static_cast<const CPlot3DState*>(m_history.GetEntry(m_history.GetPosition())));
    }
}
