// IObjectWrapper: an object made around another for one edit (a new objects array around the
// object it repeats): cancelling that edit puts the wrapped object back in its place.
#pragma once

class CNodeObj;

class IObjectWrapper
{
public:
    /// The object the wrapper was made around; null when none.
    virtual CNodeObj* GetWrappedObject() const = 0;
    /// Takes the object to wrap (a reference is added; the object is not copied). False when
    /// the wrapper cannot take it.
    virtual bool WrapObject(CNodeObj* /*object*/) { return false; }

protected:
    IObjectWrapper() = default;
    IObjectWrapper(const IObjectWrapper&) = default;
    IObjectWrapper& operator=(const IObjectWrapper&) = default;
    ~IObjectWrapper() = default;
};
