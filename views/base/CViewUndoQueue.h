// CViewUndoQueue: a project view's own history of camera states, so the user steps back and
// forth through zooms, pans and rotations apart from the model's undo. A fixed number of
// slots; when the history is full at its end the oldest state goes.
#pragma once

#include <memory>
#include <vector>

class CProjView;
class CViewUndoState;

class CViewUndoQueue
{
public:
    CViewUndoQueue(CProjView& view, int capacity);
    virtual ~CViewUndoQueue();
    CViewUndoQueue(const CViewUndoQueue&) = delete;
    CViewUndoQueue& operator=(const CViewUndoQueue&) = delete;

    /// Records the view's present camera after the current state; the states after the
    /// current one (the redo history) are dropped.
    void Push();
    /// Gives the view the state before the current one.
    void Undo();
    /// Gives the view the state after the current one.
    void Redo();
    bool CanUndo() const { return m_nCurrent > 0; }
    bool CanRedo() const { return m_nCurrent >= 0 && m_nCurrent < m_nLast; }
    void Clear();

    int GetCapacity() const { return static_cast<int>(m_slots.size()); }
    /// The slot of the state that matches the view's camera; -1 when empty.
    int GetCurrent() const { return m_nCurrent; }
    /// The last occupied slot; -1 when empty.
    int GetLast() const { return m_nLast; }
    /// The state in a slot; null for an empty slot or one outside the queue.
    const CViewUndoState* GetState(int slot) const;

private:
    CProjView& m_view;
    std::vector<std::unique_ptr<CViewUndoState>> m_slots;
    int m_nCurrent = -1;
    int m_nLast = -1;
};
