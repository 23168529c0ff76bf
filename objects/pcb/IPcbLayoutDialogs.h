// IPcbLayoutDialogs: the property dialogs of the PCB objects, which live with the dialogs above
// the PCB boards: the board editor of the older parametric PCB object and the property dialog
// of the current PCB object. The dialogs layer registers them at start-up; without it, as in
// batch runs and tests, no dialog opens.
#pragma once

#include "platform/TRegistry.h"

class CDialog;
class CNewPcbObj;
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
    /// Runs the property dialog of the current PCB object modally; 1 when it ended with OK, 0
    /// otherwise. Headless: 0.
    virtual int RunPcbPropsDialog(CNewPcbObj& object, IModelDocument* document, CWnd* parent) = 0;
    /// Creates that dialog modeless; null when its window could not be made. Headless: null.
    virtual CDialog* CreatePcbPropsDialog(CNewPcbObj& object, IModelDocument* document,
                                          CWnd* parent) = 0;

protected:
    IPcbLayoutDialogs() = default;
    IPcbLayoutDialogs(const IPcbLayoutDialogs&) = default;
    IPcbLayoutDialogs& operator=(const IPcbLayoutDialogs&) = default;
    ~IPcbLayoutDialogs() = default;
};

/// Headless: no editor opens.
template <> IPcbLayoutDialogs& TRegistry<IPcbLayoutDialogs>::Headless();
