// IUndoHost: what the document's undo history needs of the application: the maximum number
// of undo levels from the user profile, the program's private temporary folder that holds the
// undo files, and the open objects library, whose own history serves edits made inside it.
// The application registers it at start-up; without it (tests, batch tools) there is no
// private folder, and so no undo history.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class CObjLib;

class IUndoHost
{
public:
    /// The profile's maximum undo levels; 0 (or less) switches undo off.
    virtual int GetMaxUndoLevels() const = 0;
    /// The private temporary folder with a trailing separator; empty when there is none.
    virtual CString GetTempFolder() const = 0;
    /// The objects library that is open, null when none.
    virtual CObjLib* GetOpenObjLib() const = 0;

protected:
    IUndoHost() = default;
    IUndoHost(const IUndoHost&) = default;
    IUndoHost& operator=(const IUndoHost&) = default;
    ~IUndoHost() = default;
};

/// Headless: the profile's default of 100 levels, but no private folder and no library.
template <> const IUndoHost& TRegistry<const IUndoHost>::Headless();
