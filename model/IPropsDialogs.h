// IPropsDialogs: the property dialogs that property sets open for their components. The
// property-dialogs layer registers its implementation at start-up and picks the dialog by the
// set's kind; without one, as in batch runs and tests, no dialog opens.
#pragma once

#include "platform/TRegistry.h"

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

/// Headless: no dialog opens.
template <> IPropsDialogs& TRegistry<IPropsDialogs>::Headless();

/// Runs the set's dialog with its power panel through the registered dialogs: the check box
/// starts from `distributePower` and its state comes back on OK; on Cancel `distributePower`
/// becomes 0.
bool RunPropsDialogWithPowerPanel(CModelProps& props, CCompObj* component, IModelDocument* document,
                                  CWnd* parent, int& distributePower);
