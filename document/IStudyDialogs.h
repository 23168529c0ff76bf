// IStudyDialogs: the dialogs of the design studies that the document's own commands open (the
// user parameters library). The studies' dialogs register the implementation; headless there
// is none, the command stays disabled and changes nothing.
#pragma once

#include "platform/TRegistry.h"

class CSorvikDoc;
class CWnd;

class IStudyDialogs
{
public:
    /// Runs the user parameters dialog on the document's library (no parameter chosen, no
    /// required quantity). False when no dialog ran.
    virtual bool RunParametersLibrary(CSorvikDoc& document, CWnd* parent) = 0;

protected:
    IStudyDialogs() = default;
    IStudyDialogs(const IStudyDialogs&) = default;
    IStudyDialogs& operator=(const IStudyDialogs&) = default;
    ~IStudyDialogs() = default;
};

/// Headless: no dialog.
template <> IStudyDialogs& TRegistry<IStudyDialogs>::Headless();
