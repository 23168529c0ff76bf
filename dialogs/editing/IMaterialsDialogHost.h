// IMaterialsDialogHost: what the materials library and material selection dialogs need of the
// application above them: the built-in database, the open materials library with its remembered
// path and its file commands, and the application's list of update listeners. The application
// registers its implementation at start-up; headless (tests, batch runs) there is the built-in
// database and no library.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class CCmdTarget;
class CMaterialsContainer;
class CMaterialsLib;
class IUpdateListener;

class IMaterialsDialogHost
{
public:
    /// The database of standard materials, which the dialogs never change.
    virtual const CMaterialsContainer& GetBuiltInMaterials() const = 0;
    /// The open materials library; null when none is open.
    virtual CMaterialsLib* GetMaterialsLib() const = 0;
    /// The file path the settings keep for the library (empty for one never saved).
    virtual CString GetMaterialsLibPath() const = 0;
    /// Takes the library file commands (new, open, save, save as) with their update rules;
    /// null when nobody does.
    virtual CCmdTarget* GetLibraryCommandTarget() const = 0;
    /// The application's update listeners, which hear that the library was replaced.
    virtual bool AddUpdateListener(IUpdateListener* listener) = 0;
    virtual bool RemoveUpdateListener(IUpdateListener* listener) = 0;

protected:
    IMaterialsDialogHost() = default;
    IMaterialsDialogHost(const IMaterialsDialogHost&) = default;
    IMaterialsDialogHost& operator=(const IMaterialsDialogHost&) = default;
    ~IMaterialsDialogHost() = default;
};

/// Headless: the built-in database, no library, no commands and no one to listen to.
template <> IMaterialsDialogHost& TRegistry<IMaterialsDialogHost>::Headless();
