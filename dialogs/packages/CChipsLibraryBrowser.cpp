// The package dialog's library browser over the application's IC packages libraries.
#include "dialogs/packages/CChipsLibraryBrowser.h"

#include "dialogs/packages/CChipsLibDlg.h"

#include "objects/packages/CChipObjLayout.h"

ObjRefHolder<CChipObjLayout> CChipsLibraryBrowser::SelectPackage(CWnd* parent)
{
    CChipsManager* manager = m_manager ? m_manager() : nullptr;
    if (!manager)
        return {};
    CChipsLibDlg dialog(*manager, parent);
    dialog.SetSelectMode(true);
    if (dialog.DoModal() != IDOK)
        return {};
    return ObjRefHolder<CChipObjLayout>(dialog.GetSelectedLayout());
}
