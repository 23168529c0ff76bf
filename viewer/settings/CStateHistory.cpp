// CStateHistory: snapshots committed after a change, trimmed to the maximum.
#include "viewer/settings/CStateHistory.h"

void CStateHistory::SetPending(std::unique_ptr<CObject> snapshot)
{
    Commit();
    m_pending = std::move(snapshot);
}

bool CStateHistory::Commit()
{
    if (!m_pending)
        return false;
    if (m_position < GetCount())
        m_entries.erase(m_entries.begin() + m_position, m_entries.end());
    while (!m_entries.empty() && GetCount() >= m_maximum)
        m_entries.erase(m_entries.begin());
    m_entries.push_back(std::move(m_pending));
    m_position = GetCount();
    return true;
}

void CStateHistory::Clear()
{
    // A snapshot pending for a change under way stays: the change still commits it.
    m_entries.clear();
    m_position = 0;
}
