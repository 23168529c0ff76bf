// The toolkit's page set-up and the print data kept for the next print.
#include "platform/wx/CWxPageSetup.h"

#include "platform/wx/CWxPeer.h"

#include <wx/printdlg.h>

CWxPageSetup& CWxPageSetup::Program()
{
    static CWxPageSetup setup;
    return setup;
}

bool CWxPageSetup::RunPageSetup(CWndPeer* owner)
{
    auto* peer = dynamic_cast<CWxPeer*>(owner);
    wxWindow* window = peer ? peer->GetWindow() : nullptr;
    wxPageSetupDialog dialog(window ? wxGetTopLevelParent(window) : nullptr, &m_data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    m_data = dialog.GetPageSetupDialogData();
    return true;
}
