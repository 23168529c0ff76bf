// CDCManager: the open data-centre libraries of the program: the built-in, read-only Standard
// Library first, then the user's .dcl libraries, with the file commands that the library dialog
// runs and the start and end of the program ask for.
#pragma once

#include "objects/datacenter/CDCLib.h"

#include "model/library/ILibraryManager.h"
#include "model/library/TLibManager.h"

#include <memory>

class CDCManager : public TLibManager<CDCLib>, public ILibraryManager
{
public:
    /// The file kind and the messages of the data-centre libraries.
    static const TLibManagerTexts kTexts;
    static constexpr unsigned int kStandardNameId = 5404;
    static constexpr int kStandardFolderCount = 4;

    /// The manager with the Standard Library (four read-only equipment folders, filled from
    /// the compiled-in tables) as its only entry.
    CDCManager();

    void ReopenLibraries() override { TLibManager::ReopenLibraries(); }
    /// Closes the library, asking first to save its changes; false (the library stays open)
    /// when the user cancels or a save asked for did not happen.
    bool CloseLibraryWithQuery(const CString& path) { return QueryCloseLibrary(path); }
    bool SaveAllOnExit() override { return TLibManager::SaveAllOnExit(); }

    /// Makes every item of the Standard Library from its compiled-in table. Throws
    /// CEquipmentTableError when a table is missing or damaged (the program was built wrong).
    void FillStandardLibrary();

    /// How many child places the Standard Library's folder of the equipment type reserves.
    static int StandardLibraryFolderSize(int type);

private:
    static std::unique_ptr<CDCLib> CreateStandardLibrary();
};
