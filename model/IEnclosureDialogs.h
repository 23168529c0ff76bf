// IEnclosureDialogs: the enclosure properties dialog that the model root opens for the document.
// The dialogs layer registers its implementation at start-up; without one, as in batch runs
// and tests, no dialog is made.
#pragma once

#include "platform/TRegistry.h"

class CDialog;
class CWnd;
class IModelDocument;

class IEnclosureDialogs
{
public:
    /// A new enclosure properties dialog for the document, not yet shown; the caller owns it.
    /// Headless: null.
    virtual CDialog* NewEnclosureDialog(IModelDocument& document, CWnd* parent) = 0;
    /// Creates the dialog's window modeless under its parent; false when that fails.
    /// Headless: false.
    virtual bool CreateModeless(CDialog& dialog) = 0;

protected:
    IEnclosureDialogs() = default;
    IEnclosureDialogs(const IEnclosureDialogs&) = default;
    IEnclosureDialogs& operator=(const IEnclosureDialogs&) = default;
    ~IEnclosureDialogs() = default;
};

/// Headless: makes no dialog.
template <> IEnclosureDialogs& TRegistry<IEnclosureDialogs>::Headless();
