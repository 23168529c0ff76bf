// CChipsManager: the open IC packages libraries of the program: the built-in standard library
// first, then the user's .scl libraries, with the file commands that the library browser runs
// and the start and end of the program ask for.
#pragma once

#include "objects/packages/CChipsLib.h"

#include "model/library/ILibraryManager.h"
#include "model/library/TLibManager.h"

#include <memory>

class CChipObjLayout;

class CChipsManager : public TLibManager<CChipsLib>, public ILibraryManager
{
public:
    /// The file kind and the messages of the IC packages libraries.
    static const TLibManagerTexts kTexts;
    static constexpr unsigned int kStandardNameId = 1740;
    static constexpr int kStandardFolderCount = 6;

    /// The manager with the empty standard library (six read-only folders, one per package
    /// type) as its only entry.
    CChipsManager();

    void ReopenLibraries() override { TLibManager::ReopenLibraries(); }
    bool SaveAllOnExit() override { return TLibManager::SaveAllOnExit(); }

    /// Files the layout (taken) as a read-only package into the standard library's folder of
    /// its type.
    void AddStandardPackage(CChipObjLayout* layout);
    /// Makes every package of the standard library from its compiled-in table.
    void FillStandardLibrary();

private:
    static std::unique_ptr<CChipsLib> InitStandardLibrary();
};

/// The manager with its standard library filled: made once at start.
std::unique_ptr<CChipsManager> CreateChipsManager();
/// How many packages the standard library's folder of the type holds; 0 for other types.
int GetStandardFolderCapacity(int type);
