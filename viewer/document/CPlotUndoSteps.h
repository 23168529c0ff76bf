// CPlotUndoSteps: the document's one list of undo steps, in the order they happened: document
// state changes (kind 0), 3-D view moves (kind 1) and section view moves (kind 2). Each kind
// keeps its own snapshots; this list only says which history the next Undo or Redo walks.
#pragma once

#include <cstdint>
#include <vector>

class CPlotUndoSteps
{
public:
    enum Kind
    {
        stepDocument = 0,
        step3DView = 1,
        stepSectionView = 2,
    };

    /// Drops the steps after the position, appends the kind and makes it the position.
    void Push(int kind);
    /// Removes every step of the kind; the position follows the steps before it.
    void Remove(int kind);
    bool CanUndo() const { return m_position >= 0 && m_position <= GetCount() - 1; }
    bool CanRedo() const { return m_position + 1 >= 0 && m_position + 1 <= GetCount() - 1; }
    /// The kind Undo would take back.
    int GetUndoKind() const { return m_kinds[static_cast<std::size_t>(m_position)]; }
    int GetCount() const { return static_cast<int>(m_kinds.size()); }
    /// The index of the step Undo would take back; -1 when there is none.
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    int GetKind(int index) const { return m_kinds[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::int32_t> m_kinds;
    int m_position = -1;
};
