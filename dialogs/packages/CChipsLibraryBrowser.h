// CChipsLibraryBrowser: the package properties dialog's "Library...": the IC packages library
// browser in select mode over the application's library manager.
#pragma once

#include "dialogs/packages/IChipsLibraryBrowser.h"

#include <functional>

class CChipsManager;

class CChipsLibraryBrowser : public IChipsLibraryBrowser
{
public:
    /// `manager` answers the library manager when asked (null while there is none).
    explicit CChipsLibraryBrowser(std::function<CChipsManager*()> manager)
        : m_manager(std::move(manager))
    {
    }

    /// Runs the browser with "Select"; the layout of the package chosen, or empty when the
    /// browser was closed or no package was chosen.
    ObjRefHolder<CChipObjLayout> SelectPackage(CWnd* parent) override;

private:
    std::function<CChipsManager*()> m_manager;
};
