// The equipment dialogs' library: the library dialog in select mode.
#include "dialogs/datacenter/CDCLibraryPicker.h"

#include "dialogs/datacenter/CDCLibDlg.h"

#include "objects/datacenter/CCoolMdl.h"
#include "objects/datacenter/CDCManager.h"

// Lends the data-centre library to the equipment dialogs as a chooser, asking for the manager
// afresh on each call because it may come or go between calls.
bool CDCLibraryPicker::IsAvailable() const
{
    return m_manager && m_manager() != nullptr;
}

const CCoolMdl* CDCLibraryPicker::ChooseItem(int equipmentType, CWnd* parent, CString& name)
{
    CDCManager* manager = m_manager ? m_manager() : nullptr;
    if (!manager)
        return nullptr;
    CDCLibDlg dialog(*manager, parent, true);
    dialog.SetTypeFilter(equipmentType);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    // OK can end the dialog with no item ever selected; `name` then keeps its old text.
    const CCoolMdl* object = dialog.GetChosenItem();
    if (object)
        name = object->GetName();
    return object;
}
