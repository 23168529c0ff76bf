// IEnclosureDialogs: the enclosure properties dialog that the model root opens for the document.
// The dialogs layer registers its implementation at start-up; without one, as in batch runs
// and tests, no dialog is made.
#pragma once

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

/// Registers the dialogs (non-owning); null restores the headless default. Returns the
/// dialogs registered before (null for the default).
IEnclosureDialogs* SetEnclosureDialogs(IEnclosureDialogs* dialogs);
IEnclosureDialogs& GetEnclosureDialogs();

/// Registers dialogs for the lifetime of this object and then puts back the ones before.
class CEnclosureDialogsRegistration
{
public:
    explicit CEnclosureDialogsRegistration(IEnclosureDialogs& dialogs)
        : m_previous(SetEnclosureDialogs(&dialogs))
    {
    }
    ~CEnclosureDialogsRegistration() { SetEnclosureDialogs(m_previous); }
    CEnclosureDialogsRegistration(const CEnclosureDialogsRegistration&) = delete;
    CEnclosureDialogsRegistration& operator=(const CEnclosureDialogsRegistration&) = delete;

private:
    IEnclosureDialogs* m_previous;
};
