// CPlotDocViewHistory: the document's view history part. State-change brackets take a snapshot
// of the parts they name before a change and commit it after; Undo and Redo walk the one list
// of undo steps, restoring document snapshots themselves and handing view steps to the views'
// own histories (the 3-D view's and the section view's camera moves).
#pragma once

#include "viewer/document/CPlotStateChanges.h"
#include "viewer/document/CPlotUndoSteps.h"

#include "viewer/settings/CStateHistory.h"

#include <cstddef>
#include <memory>

class CPlot3DDoc;
class CPlot3DState;
class IPlotViewHistory;

class CPlotDocViewHistory
{
public:
    /// The history holds this many snapshots.
    static constexpr int kStateHistoryLimit = 64;

    explicit CPlotDocViewHistory(CPlot3DDoc& doc) : m_doc(doc) {}
    CPlotDocViewHistory(const CPlotDocViewHistory&) = delete;
    CPlotDocViewHistory& operator=(const CPlotDocViewHistory&) = delete;

    // View-state changes: brackets that nest; the outermost one takes a snapshot of the parts
    // it names (CPlot3DDoc::StatePart) before the change and commits it to the history after
    // it.

    void BeginStateChange(int parts);
    void EndStateChange();
    /// Closes a bracket whose change did not happen: the outermost drops its snapshot.
    void CancelStateChange();
    /// A snapshot of the parts (into `state` when given, else a new one).
    std::unique_ptr<CPlot3DState> CaptureState(int parts, std::unique_ptr<CPlot3DState> state);
    /// Adds the parts to the snapshot (replacing what it held of them).
    void CaptureInto(int parts, CPlot3DState& state);
    /// Shows what the snapshot holds (null: nothing); records nothing.
    void ApplyState(const CPlot3DState* state);
    const CStateHistory& GetStateHistory() const { return m_history; }
    /// Deletes the history's snapshots and the document's undo steps; the views' camera steps
    /// stay.
    void ForgetDocumentHistory();

    // Undo steps: document changes and the views' camera moves in the order they happened.

    /// Records a step of the kind (CPlotUndoSteps::Kind) after the present position.
    void PushUndoStep(int kind) { m_undoSteps.Push(kind); }
    /// Removes every step of the kind.
    void RemoveUndoSteps(int kind) { m_undoSteps.Remove(kind); }
    const CPlotUndoSteps& GetUndoSteps() const { return m_undoSteps; }
    /// Takes back the step at the position (a view's step: that view's Previous View).
    void Undo();
    /// Does again the step after the position (a view's step: that view's Next View).
    void Redo();
    bool CanUndo() const { return m_undoSteps.CanUndo(); }
    bool CanRedo() const { return m_undoSteps.CanRedo(); }
    /// While off, changes of the document's state make no undo steps (a film moves the
    /// section and puts it back); the previous setting is returned.
    bool EnableHistory(bool enable)
    {
        const bool was = m_historyEnabled;
        m_historyEnabled = enable;
        return was;
    }
    /// The view whose history steps of `kind` (1 the 3-D view, 2 the section view) walk; null
    /// while there is none (not owned).
    void SetViewHistory(int kind, IPlotViewHistory* view);
    IPlotViewHistory* GetViewHistory(int kind) const;

private:
    CPlot3DDoc& m_doc;
    CPlotStateChanges m_stateChanges;
    CStateHistory m_history{kStateHistoryLimit};
    int m_capturedParts = 0;
    /// The node states of the last snapshot that held them.
    std::size_t m_nodeStateCount = 0;
    bool m_historyEnabled = true;
    CPlotUndoSteps m_undoSteps;
    IPlotViewHistory* m_viewHistories[2] = {nullptr, nullptr}; // not owned
};
