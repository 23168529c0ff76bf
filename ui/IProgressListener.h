// IProgressListener: how a long computation of a component (board conversion, model import)
// reports how far it has come and asks whether to go on. The listener is reference-counted
// in the component-object form: QueryInterface, AddRef, Release, then its own operations.
#pragma once

#include "foundation/GUID.h"

#include "platform/window/WinTypes.h"

#include <cstdint>

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

/// {00000000-0000-0000-C000-000000000046}
inline constexpr GUID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
/// {71B1FF10-D888-11D3-9B64-0008C7B2ED76}
inline constexpr GUID IID_IProgressListener = {
    0x71B1FF10, 0xD888, 0x11D3, {0x9B, 0x64, 0x00, 0x08, 0xC7, 0xB2, 0xED, 0x76}};

class IProgressListener
{
public:
    /// S_OK with the interface in `object` for IID_IUnknown and IID_IProgressListener;
    /// E_NOINTERFACE (and null) for any other.
    virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;
    /// The fraction done of the current stage, 0 to 1.
    virtual HRESULT OnProgress(float fraction) = 0;
    /// FALSE asks the computation to stop.
    virtual BOOL ShouldContinue() = 0;

protected:
    ~IProgressListener() = default;
};

/// Lets a waiting window repaint itself between steps; FALSE asks the work to stop.
class IYieldControlListener
{
public:
    virtual BOOL YieldControl() = 0;

protected:
    ~IYieldControlListener() = default;
};
