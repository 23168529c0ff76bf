// IConstructorDialogs: the dialogs of the shape constructor commands, which fill a new group
// with parts approximating a curved solid. The document inserts the empty group and asks for
// the command's dialog; the property dialogs register the implementation. Headless there is
// none, and the constructor commands stay disabled.
#pragma once

#include "platform/TRegistry.h"
#include "platform/window/WinTypes.h"

class CDialog;
class CGroupObj;
class CSorvikDoc;
class CWnd;

class IConstructorDialogs
{
public:
    /// Makes the dialog of constructor command `command` on the group and opens it modeless.
    /// Null when the command has no dialog or its window could not be made.
    virtual CDialog* OpenConstructorDialog(UINT command, CGroupObj* group, CSorvikDoc* document,
                                           CWnd* parent) = 0;

protected:
    IConstructorDialogs() = default;
    IConstructorDialogs(const IConstructorDialogs&) = default;
    IConstructorDialogs& operator=(const IConstructorDialogs&) = default;
    ~IConstructorDialogs() = default;
};

/// Headless: no dialog.
template <> IConstructorDialogs& TRegistry<IConstructorDialogs>::Headless();
