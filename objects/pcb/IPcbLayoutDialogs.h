// IPcbLayoutDialogs: the board editor of the older parametric PCB object, which lives with the
// dialogs above the PCB boards. The dialogs layer registers it at start-up; without it, as in
// batch runs and tests, no editor opens.
#pragma once

#include "platform/TRegistry.h"

class CDialog;
class CPcbObj;
class CWnd;
class IModelDocument;

class IPcbLayoutDialogs
{
public:
    /// Runs the board editor modally; 1 when it ended with OK, 0 otherwise. Headless: 0.
    virtual int RunLayoutDialog(CPcbObj& object, IModelDocument* document, CWnd* parent) = 0;
    /// Creates the board editor modeless; null when its window could not be made. Headless:
    /// null.
    virtual CDialog* CreateLayoutDialog(CPcbObj& object, IModelDocument* document,
                                        CWnd* parent) = 0;

protected:
    IPcbLayoutDialogs() = default;
    IPcbLayoutDialogs(const IPcbLayoutDialogs&) = default;
    IPcbLayoutDialogs& operator=(const IPcbLayoutDialogs&) = default;
    ~IPcbLayoutDialogs() = default;
};

/// Headless: no editor opens.
template <> IPcbLayoutDialogs& TRegistry<IPcbLayoutDialogs>::Headless();
