// CViewUndoQueue: the slots, the current and last indices and the view's save and restore.
#include "views/base/CViewUndoQueue.h"

#include "views/base/CProjView.h"

#include "views/CViewUndoState.h"

#include <algorithm>

// Keeps view states in a fixed row of slots, filled from slot 0 to m_nLast, with m_nCurrent on the
// state last recorded or restored. Push saves the view into the slot after the current one, while
// Undo and Redo restore a neighbouring slot and then move the index. A capacity below 1 is raised
// to 1.
CViewUndoQueue::CViewUndoQueue(CProjView& view, int capacity)
    : m_view(view), m_slots(static_cast<std::size_t>(std::max(1, capacity)))
{
}

CViewUndoQueue::~CViewUndoQueue() = default;

void CViewUndoQueue::Push()
{
    auto state = std::make_unique<CViewUndoState>();
    m_view.SaveViewState(*state);
    const int capacity = GetCapacity();
    if (m_nCurrent == capacity - 1)
    {
        // Full at its end: the oldest state goes and the rest move down.
        std::rotate(m_slots.begin(), m_slots.begin() + 1, m_slots.end());
        m_slots.back() = std::move(state);
        return;
    }
    // After an undo from slot 2 to slot 1, a push empties slot 2 here, then m_nLast drops to 1 and
    // both indices rise to 2.
    for (int slot = m_nCurrent + 1; slot <= m_nLast; ++slot)
        m_slots[static_cast<std::size_t>(slot)].reset();
    m_nLast = m_nCurrent;
    ++m_nCurrent;
    ++m_nLast;
    m_slots[static_cast<std::size_t>(m_nCurrent)] = std::move(state);
}

void CViewUndoQueue::Undo()
{
    if (!CanUndo())
        return;
    m_view.RestoreViewState(*m_slots[static_cast<std::size_t>(m_nCurrent - 1)]);
    --m_nCurrent;
}

void CViewUndoQueue::Redo()
{
    if (!CanRedo())
        return;
    m_view.RestoreViewState(*m_slots[static_cast<std::size_t>(m_nCurrent + 1)]);
    ++m_nCurrent;
}

void CViewUndoQueue::Clear()
{
    for (auto& slot : m_slots)
        slot.reset();
    m_nCurrent = m_nLast = -1;
}

const CViewUndoState* CViewUndoQueue::GetState(int slot) const
{
    if (slot < 0 || slot >= GetCapacity())
        return nullptr;
    return m_slots[static_cast<std::size_t>(slot)].get();
}
