// CWxPageSetup: the toolkit's page set-up dialog and the print data it keeps, from which every
// print and print preview of the program starts.
#pragma once

#include "platform/window/IPageSetup.h"

#include <wx/cmndata.h>

class CWxPageSetup : public IPageSetup
{
public:
    /// The program's one page set-up, which the wx application registers.
    static CWxPageSetup& Program();

    bool RunPageSetup(CWndPeer* owner) override;

    /// Paper, orientation and printer of the next print; a print's own dialog writes its
    /// choice back here.
    wxPrintData& GetPrintData() { return m_data.GetPrintData(); }
    wxPageSetupDialogData& GetDialogData() { return m_data; }

private:
    wxPageSetupDialogData m_data;
};
