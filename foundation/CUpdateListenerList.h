// CUpdateListenerList: the change-notification fan-out of the application and the document:
// listeners register once, in order, and are called in that order. The list never owns them.
//
// A listener may leave (or make another leave) while a notification runs: its slot is emptied
// and the list closes the gaps when the outermost notification ends, so no listener is skipped
// or called twice. A listener added during a notification is first called by the next one.
#pragma once

#include "foundation/IUpdateListener.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>

template <class TListener> class CUpdateListenerList
{
public:
    CUpdateListenerList() = default;
    CUpdateListenerList(const CUpdateListenerList&) = delete;
    CUpdateListenerList& operator=(const CUpdateListenerList&) = delete;

    /// False (and nothing changes) when the listener is already registered or null.
    bool Add(TListener* listener)
    {
        if (!listener || Find(listener) >= 0)
            return false;
        if (m_nCount + 1 > m_nCapacity)
            Grow(m_nCount + 1);
        m_items[m_nCount++] = listener;
        return true;
    }

    /// False when the listener is not registered. Later listeners keep their order.
    bool Remove(TListener* listener)
    {
        const int index = Find(listener);
        if (index < 0)
            return false;
        if (m_nNotifying > 0)
        {
            // A notification walks the slots by index: empty the slot, close it afterwards.
            m_items[index] = nullptr;
            m_bHasGaps = true;
        }
        else
        {
            std::copy(m_items.get() + index + 1, m_items.get() + m_nCount, m_items.get() + index);
            --m_nCount;
        }
        return true;
    }

    bool Contains(const TListener* listener) const { return listener && Find(listener) >= 0; }
    /// The registered listeners (not counting those that left during a notification).
    int GetCount() const
    {
        return static_cast<int>(
            std::count_if(m_items.get(), m_items.get() + m_nCount, [](auto* p) { return p; }));
    }
    /// Allocated slots: 16 at the first registration, then doubling; never shrinks.
    int GetCapacity() const { return m_nCapacity; }

    /// OnUpdate on every listener registered when the call starts, in registration order.
    void NotifyAll(const void* sender, std::uint64_t hints,
                   CObject* object) requires std::is_base_of_v<IUpdateListener, TListener>
    {
        ForEach([&](TListener* listener) { listener->OnUpdate(sender, hints, object); });
    }

    /// OnIdle on every listener registered when the call starts, in registration order.
    void NotifyIdle() requires std::is_base_of_v<IIdleListener, TListener>
    {
        ForEach([](TListener* listener) { listener->OnIdle(); });
    }

private:
    template <class Fn> void ForEach(Fn&& call)
    {
        const int count = m_nCount;
        ++m_nNotifying;
        const struct Done
        {
            CUpdateListenerList& list;
            ~Done() { list.EndNotification(); }
        } done{*this};
        for (int i = 0; i < count; ++i)
        {
            // Read afresh on every step: the array may have grown, a slot may have emptied.
            if (TListener* listener = m_items[i])
                call(listener);
        }
    }

    void EndNotification()
    {
        if (--m_nNotifying > 0 || !m_bHasGaps)
            return;
        TListener** end = std::remove(m_items.get(), m_items.get() + m_nCount, nullptr);
        m_nCount = static_cast<int>(end - m_items.get());
        m_bHasGaps = false;
    }

    /// Emptied slots never match: null is never registered.
    int Find(const TListener* listener) const
    {
        if (!listener)
            return -1;
        for (int i = 0; i < m_nCount; ++i)
        {
            if (m_items[i] == listener)
                return i;
        }
        return -1;
    }

    void Grow(int needed)
    {
        const int capacity = std::max({2 * m_nCapacity, needed, 16});
        auto items = std::make_unique<TListener*[]>(static_cast<std::size_t>(capacity));
        std::copy(m_items.get(), m_items.get() + m_nCount, items.get());
        m_items = std::move(items);
        m_nCapacity = capacity;
    }

    std::unique_ptr<TListener*[]> m_items;
    int m_nCount = 0;
    int m_nCapacity = 0;
    /// Depth of running notifications (a listener may notify again).
    int m_nNotifying = 0;
    bool m_bHasGaps = false;
};
