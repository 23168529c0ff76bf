// IObjRefCounter: the counting interface of reference-counted interfaces. Interfaces derived
// from it add their own operations after AddRef and Release; holders (TObjRef) only ever call
// these two and never delete an interface themselves.
#pragma once

class IObjRefCounter
{
public:
    /// Adds a reference; returns the new count (-1 for objects that do not count).
    virtual int AddRef() = 0;
    /// Gives a reference back; the last one deletes the object and returns 0. Otherwise
    /// returns the new count (-1 for objects that do not count).
    virtual int Release() = 0;

protected:
    // Protected: an interface is given back with Release, never deleted by its users.
    virtual ~IObjRefCounter() = default;
};
