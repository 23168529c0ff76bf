// IPcbComponentsLibrary: the PCB components library file as the library dialog needs it: the
// component types of the open file, its path, its modified flag and the library file commands,
// which the application's library manager runs. The application registers it; without it the
// dialog shows the project's types alone.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"
#include "platform/window/WinTypes.h"

class CPcbCompsContainer;
class CWnd;

class IPcbComponentsLibrary
{
public:
    /// The types of the open library file; null while none is open.
    virtual CPcbCompsContainer* GetTypes() = 0;
    /// The library file's path as the user profile keeps it.
    virtual CString GetPath() = 0;
    /// The open library has changes to save.
    virtual void SetModified() = 0;
    /// Whether the library file command (New, Open, Close, Save, Save As) can run now.
    virtual bool IsCommandEnabled(UINT id) = 0;
    /// Runs the library file command.
    virtual void RunCommand(UINT id, CWnd* parent) = 0;

protected:
    IPcbComponentsLibrary() = default;
    IPcbComponentsLibrary(const IPcbComponentsLibrary&) = default;
    IPcbComponentsLibrary& operator=(const IPcbComponentsLibrary&) = default;
    ~IPcbComponentsLibrary() = default;
};

/// Headless: no library file is open and its commands do nothing.
template <> IPcbComponentsLibrary& TRegistry<IPcbComponentsLibrary>::Headless();
