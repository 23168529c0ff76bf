// CUpdateListenerList: the listeners of a document or of the application, in registration
// order. A listener may add or remove listeners (itself included) while it is being told of a
// change: the walk goes over the list as it stood when the notice began, skipping those that
// left meanwhile.
#pragma once

#include "document/IUpdateListener.h"

#include <cstdint>
#include <vector>

class CUpdateListenerList
{
public:
    /// False when the listener is already in the list; otherwise appends it.
    bool Add(IUpdateListener* listener);
    /// False when the listener is not in the list; otherwise removes it, keeping the order of
    /// the others.
    bool Remove(IUpdateListener* listener);
    bool Contains(const IUpdateListener* listener) const;
    int GetCount() const { return static_cast<int>(m_listeners.size()); }
    /// Calls OnUpdate of every listener in registration order.
    void NotifyAll(CObject* sender, std::uint64_t hint, CNodeObj* node);

private:
    std::vector<IUpdateListener*> m_listeners;
};
