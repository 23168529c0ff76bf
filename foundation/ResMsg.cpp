// Message boxes by string id over the user-interface service.
#include "foundation/ResMsg.h"

#include "platform/IUiService.h"

// Each function pairs a fixed button set with an icon, and the two questions compare the pressed
// button with one value, so every other result reads as false.
bool ResMsgYesNo(CWnd*, unsigned int id)
{
    return AfxMessageBox(id, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool ResMsgOkCancel(CWnd*, unsigned int id)
{
    return AfxMessageBox(id, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

void ResMsgError(CWnd*, unsigned int id)
{
    AfxMessageBox(id, MB_OK | MB_ICONERROR);
}

void ResMsgWarning(CWnd*, unsigned int id)
{
    AfxMessageBox(id, MB_OK | MB_ICONWARNING);
}
