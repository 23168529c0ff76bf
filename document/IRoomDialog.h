// IRoomDialog: the modal dialog of the data-centre room (its size, raised floor, drop ceiling
// and the global settings a room needs), which the document opens from its Room command. The
// data-centre dialogs register the implementation; headless there is none and the command
// changes nothing.
#pragma once

#include "platform/TRegistry.h"

class CSorvikDoc;
class CWnd;

class IRoomDialog
{
public:
    /// Runs the dialog on the document's settings; true when it ended with OK (the settings
    /// are written then).
    virtual bool RunRoomDialog(CSorvikDoc* document, CWnd* parent) = 0;

protected:
    IRoomDialog() = default;
    IRoomDialog(const IRoomDialog&) = default;
    IRoomDialog& operator=(const IRoomDialog&) = default;
    ~IRoomDialog() = default;
};

/// Headless: no dialog.
template <> IRoomDialog& TRegistry<IRoomDialog>::Headless();
