// CProgressRunner: long document work behind the modal "please wait" dialog (CUPDialog) over
// the main window: the work runs on the dialog's worker thread, reports its text and position
// to the dialog and sees Cancel as a stop request.
#pragma once

#include "document/IProgressRunner.h"

class CProgressRunner : public IProgressRunner
{
public:
    void Run(const CString& title,
             const std::function<void(IProgressReporter& progress)>& worker) override;
};
