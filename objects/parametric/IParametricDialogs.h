// IParametricDialogs: the property dialogs of the parametric kinds. The dialogs layer
// registers its implementation at start-up and picks the dialog by the object's kind; without
// one, as in batch runs and tests, no dialog opens.
#pragma once

#include "platform/TRegistry.h"

class CDialog;
class CParametricObj;
class CWnd;
class IModelDocument;

class IParametricDialogs
{
public:
    /// Runs the object's dialog modally; 1 when it ended with OK, 0 otherwise or when the kind
    /// has none. Headless: 0.
    virtual int RunDialog(CParametricObj& object, IModelDocument* document, CWnd* parent) = 0;
    /// Creates the object's dialog modeless; null when its window could not be made or the
    /// kind has none. Headless: null.
    virtual CDialog* CreateDialog(CParametricObj& object, IModelDocument* document,
                                  CWnd* parent) = 0;

protected:
    IParametricDialogs() = default;
    IParametricDialogs(const IParametricDialogs&) = default;
    IParametricDialogs& operator=(const IParametricDialogs&) = default;
    ~IParametricDialogs() = default;
};

/// Headless: no dialog opens.
template <> IParametricDialogs& TRegistry<IParametricDialogs>::Headless();
