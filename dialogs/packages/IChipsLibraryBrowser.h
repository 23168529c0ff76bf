// IChipsLibraryBrowser: the packages library browser as the package properties dialog asks
// it for a package. The browser's dialog layer registers it; while none is registered the
// dialog's "Library..." stays disabled.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/TRegistry.h"

class CChipObjLayout;
class CWnd;

class IChipsLibraryBrowser
{
public:
    /// Runs the browser with its "Select" button; the chosen package's layout (only to be
    /// read), or empty when the browser was cancelled or nothing was chosen.
    virtual ObjRefHolder<CChipObjLayout> SelectPackage(CWnd* parent) = 0;

protected:
    IChipsLibraryBrowser() = default;
    IChipsLibraryBrowser(const IChipsLibraryBrowser&) = default;
    IChipsLibraryBrowser& operator=(const IChipsLibraryBrowser&) = default;
    ~IChipsLibraryBrowser() = default;
};

/// Headless: nothing is chosen.
template <> IChipsLibraryBrowser& TRegistry<IChipsLibraryBrowser>::Headless();
