// CStateHistory: the bounded list of view snapshots behind a view's Previous View and Next
// View: owned snapshots in order, a current position (an entry, or the end: the present view is
// newer than every entry) and one pending snapshot taken before a change and committed after it.
#pragma once

#include "platform/CObject.h"

#include <memory>
#include <vector>

class CStateHistory
{
public:
    explicit CStateHistory(int maximum = 100) : m_maximum(maximum) {}

    /// Commits a pending snapshot first, then makes `snapshot` the pending one.
    void SetPending(std::unique_ptr<CObject> snapshot);
    /// Drops the pending snapshot without committing it (a cancelled change).
    void DropPending() { m_pending.reset(); }
    bool HasPending() const { return m_pending != nullptr; }
    /// Hands the pending snapshot to the caller (a nested change adds to it and sets it back).
    template <class T> std::unique_ptr<T> TakePending()
    {
        return std::unique_ptr<T>(static_cast<T*>(m_pending.release()));
    }
    /// Makes `snapshot` the pending one without committing the one before.
    void PutPending(std::unique_ptr<CObject> snapshot) { m_pending = std::move(snapshot); }
    /// False without a pending snapshot; otherwise deletes the entries from the current position
    /// on, the oldest ones while the list holds the maximum or more, appends the pending one and
    /// moves the current position to the end.
    bool Commit();
    /// Deletes every committed snapshot; the current position becomes the end. A pending one
    /// stays (DropPending drops it).
    void Clear();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetMaximum() const { return m_maximum; }
    /// The index of the current entry; GetCount() at the end.
    int GetPosition() const { return m_position; }
    bool IsAtEnd() const { return m_position >= GetCount(); }
    void SetPosition(int position) { m_position = position; }
    CObject* GetEntry(int index) const { return m_entries[static_cast<std::size_t>(index)].get(); }
    /// Appends without trimming to the maximum (the present view kept for Next View).
    void Append(std::unique_ptr<CObject> snapshot) { m_entries.push_back(std::move(snapshot)); }

private:
    std::vector<std::unique_ptr<CObject>> m_entries;
    int m_position = 0;
    std::unique_ptr<CObject> m_pending;
    int m_maximum = 100;
};
