// IPropsDialogs: the property dialogs that property sets open for their components. The
// property-dialogs layer registers its implementation at start-up and picks the dialog by the
// set's kind; without one, as in batch runs and tests, no dialog opens.
#pragma once

class CCompObj;
class CModelProps;
class CWnd;
class IModelDocument;

class IPropsDialogs
{
public:
    /// Runs the set's dialog modally; true when the user confirmed and the set was changed.
    /// With `distributePower` the dialog shows its power panel, whose check box state goes in
    /// and comes back through it. Headless: false.
    virtual bool RunPropsDialog(CModelProps& props, CCompObj* component, IModelDocument* document,
                                CWnd* parent, int* distributePower) = 0;
    /// Creates the set's dialog modeless; null when it could not be created. Headless: null.
    virtual CWnd* CreatePropsDialog(CModelProps& props, CCompObj* component,
                                    IModelDocument* document, CWnd* parent) = 0;

protected:
    IPropsDialogs() = default;
    IPropsDialogs(const IPropsDialogs&) = default;
    IPropsDialogs& operator=(const IPropsDialogs&) = default;
    ~IPropsDialogs() = default;
};

/// Registers the dialogs (non-owning); null restores the headless default. Returns the
/// dialogs registered before (null for the default).
IPropsDialogs* SetPropsDialogs(IPropsDialogs* dialogs);
IPropsDialogs& GetPropsDialogs();

/// Runs the set's dialog with its power panel through the registered dialogs: the check box
/// starts from `distributePower` and its state comes back on OK; on Cancel `distributePower`
/// becomes 0.
bool RunPropsDialogWithPowerPanel(CModelProps& props, CCompObj* component, IModelDocument* document,
                                  CWnd* parent, int& distributePower);

/// Registers dialogs for the lifetime of this object and then puts back the ones before.
class CPropsDialogsRegistration
{
public:
    explicit CPropsDialogsRegistration(IPropsDialogs& dialogs)
        : m_previous(SetPropsDialogs(&dialogs))
    {
    }
    ~CPropsDialogsRegistration() { SetPropsDialogs(m_previous); }
    CPropsDialogsRegistration(const CPropsDialogsRegistration&) = delete;
    CPropsDialogsRegistration& operator=(const CPropsDialogsRegistration&) = delete;

private:
    IPropsDialogs* m_previous;
};
