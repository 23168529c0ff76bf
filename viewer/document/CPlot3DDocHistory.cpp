// CPlot3DDoc: Undo and Redo over the one list of undo steps, and the views whose camera
// histories the view steps walk.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/IPlotViewHistory.h"

namespace
{
/// The slot of a view's step kind; -1 for the document's own kind.
int ViewSlot(int kind)
{
    return kind == CPlotUndoSteps::step3DView        ? 0
           : kind == CPlotUndoSteps::stepSectionView ? 1
                                                     : -1;
}
} // namespace

void CPlot3DDoc::SetViewHistory(int kind, IPlotViewHistory* view)
{
    const int slot = ViewSlot(kind);
    if (slot >= 0)
        m_viewHistories[slot] = view;
}

void CPlot3DDoc::Undo()
{
    if (!m_undoSteps.CanUndo())
        return;
    const int slot = ViewSlot(m_undoSteps.GetUndoKind());
    if (slot >= 0 && m_viewHistories[slot])
        m_viewHistories[slot]->OnPreviousView();
    m_undoSteps.SetPosition(m_undoSteps.GetPosition() - 1);
}

void CPlot3DDoc::Redo()
{
    if (!m_undoSteps.CanRedo())
        return;
    m_undoSteps.SetPosition(m_undoSteps.GetPosition() + 1);
    const int slot = ViewSlot(m_undoSteps.GetKind(m_undoSteps.GetPosition()));
    if (slot >= 0 && m_viewHistories[slot])
        m_viewHistories[slot]->OnNextView();
}
