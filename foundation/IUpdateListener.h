// IUpdateListener and IIdleListener: the two kinds of listener that the application and the
// document keep in their CUpdateListenerList: one hears of changes (with hint bits that the
// document defines and the lists carry unchanged), the other runs on each idle pass.
#pragma once

#include <cstdint>

class CObject;

class IUpdateListener
{
public:
    /// `sender` is the party that caused the change (compared by address, never called), or
    /// null; `object` is the node or other object concerned, or null.
    virtual void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) = 0;

protected:
    // Never deleted through this interface: listeners are owned elsewhere.
    IUpdateListener() = default;
    IUpdateListener(const IUpdateListener&) = default;
    IUpdateListener& operator=(const IUpdateListener&) = default;
    ~IUpdateListener() = default;
};

class IIdleListener
{
public:
    virtual void OnIdle() = 0;

protected:
    IIdleListener() = default;
    IIdleListener(const IIdleListener&) = default;
    IIdleListener& operator=(const IIdleListener&) = default;
    ~IIdleListener() = default;
};
