// IUpdateListener: told of every change of a project (update hints); IIdleListener: called
// when the application has nothing else to do. Views, dialogs and the objects of a project
// that react to changes implement them and add themselves to the document's list.
#pragma once

#include <cstdint>

class CNodeObj;
class CObject;

class IUpdateListener
{
public:
    /// `sender` caused the change (a listener compares it with itself to skip its own
    /// changes) or is null; `hint` holds the hint bits; `node` is the node concerned or null.
    virtual void OnUpdate(CObject* sender, std::uint64_t hint, CNodeObj* node) = 0;

protected:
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
