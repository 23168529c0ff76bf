// The listener list and its notification walk.
#include "document/CUpdateListenerList.h"

#include <algorithm>

bool CUpdateListenerList::Add(IUpdateListener* listener)
{
    if (!listener || Contains(listener))
        return false;
    m_listeners.push_back(listener);
    return true;
}

bool CUpdateListenerList::Remove(IUpdateListener* listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found == m_listeners.end())
        return false;
    m_listeners.erase(found);
    return true;
}

bool CUpdateListenerList::Contains(const IUpdateListener* listener) const
{
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void CUpdateListenerList::NotifyAll(CObject* sender, std::uint64_t hint, CNodeObj* node)
{
    // A listener that removes itself (a dialog closing on the notice) must neither make the
    // walk skip its neighbour nor be called after it left: walk a copy, ask the list each time.
    const std::vector<IUpdateListener*> snapshot = m_listeners;
    for (IUpdateListener* listener : snapshot)
        if (Contains(listener))
            listener->OnUpdate(sender, hint, node);
}
