// IObjFunc: the design-study objective functions an object offers, by index.
#pragma once

class IObjFunc
{
public:
    virtual bool IsObjFuncSupported(int index) const = 0;

protected:
    IObjFunc() = default;
    IObjFunc(const IObjFunc&) = default;
    IObjFunc& operator=(const IObjFunc&) = default;
    ~IObjFunc() = default;
};
