// IDataCenterDialogs: the property dialogs of the data-centre equipment, and the library of
// equipment items their "Library" button chooses from. The dialogs layer registers the dialogs
// at start-up, the library dialog registers the picker; without them, as in batch runs and
// tests, no dialog opens and "Library" stays disabled.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class CCoolMdl;
class CDialog;
class CWnd;
class IModelDocument;

class IDataCenterDialogs
{
public:
    /// Runs the object's dialog modally, in library-view mode when asked; true when it ended
    /// with OK. Headless: false.
    virtual bool RunDialog(CCoolMdl& object, IModelDocument* document, CWnd* parent,
                           bool libraryView) = 0;
    /// Creates the object's dialog modeless; null when its window could not be made.
    /// Headless: null.
    virtual CDialog* CreateDialog(CCoolMdl& object, IModelDocument* document, CWnd* parent) = 0;

protected:
    IDataCenterDialogs() = default;
    IDataCenterDialogs(const IDataCenterDialogs&) = default;
    IDataCenterDialogs& operator=(const IDataCenterDialogs&) = default;
    ~IDataCenterDialogs() = default;
};

/// Headless: no dialog opens.
template <> IDataCenterDialogs& TRegistry<IDataCenterDialogs>::Headless();

/// The data-centre library as the equipment dialogs choose from it.
class IDataCenterLibraryPicker
{
public:
    /// Whether a library can be offered at all. Headless: false.
    virtual bool IsAvailable() const = 0;
    /// Lets the user choose an item of the equipment type (the layout's type code); the
    /// item's object (owned by the library) and its name, or null when nothing was chosen.
    virtual const CCoolMdl* ChooseItem(int equipmentType, CWnd* parent, CString& name) = 0;

protected:
    IDataCenterLibraryPicker() = default;
    IDataCenterLibraryPicker(const IDataCenterLibraryPicker&) = default;
    IDataCenterLibraryPicker& operator=(const IDataCenterLibraryPicker&) = default;
    ~IDataCenterLibraryPicker() = default;
};

/// Headless: no library.
template <> IDataCenterLibraryPicker& TRegistry<IDataCenterLibraryPicker>::Headless();
