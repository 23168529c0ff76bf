// ChangeNotification: the control's kind and button style decide.
#include "foundation/dialogs/ChangeNotification.h"

#include "platform/window/CWnd.h"
#include "platform/window/CWndPeer.h"

bool IsChangeNotification(const CWnd* dialog, int id, UINT code)
{
    const CWnd* control = dialog && dialog->GetSafeHwnd() ? dialog->GetDlgItem(id) : nullptr;
    const CWndPeer* peer = control ? control->GetPeer() : nullptr;
    if (!peer)
        return false;
    switch (peer->GetKind())
    {
    case EWndKind::Edit:
        return code == EN_CHANGE;
    case EWndKind::ComboBox:
        // The layer's lists report a choice with CBN_SELCHANGE alone, where the native control
        // sends CBN_SELENDOK first.
        return code == CBN_EDITCHANGE || code == CBN_SELENDOK || code == CBN_SELCHANGE;
    case EWndKind::CheckBox:
    case EWndKind::RadioButton:
    case EWndKind::Button:
    {
        const DWORD style = control->GetStyle() & BS_TYPEMASK;
        return code == BN_CLICKED && (style == BS_AUTOCHECKBOX || style == BS_AUTORADIOBUTTON);
    }
    default:
        return false;
    }
}
