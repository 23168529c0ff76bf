// The package dialog ahead of the parametric dialogs' table.
#include "dialogs/packages/CPackageDialogs.h"

#include "dialogs/packages/CChipObjPropsDlg.h"

#include "objects/packages/CChipObj.h"

#include <memory>

int CPackageDialogs::RunDialog(CParametricObj& object, IModelDocument* document, CWnd* parent)
{
    auto* chip = dynamic_cast<CChipObj*>(&object);
    if (!chip)
        return CParametricDialogs::RunDialog(object, document, parent);
    CChipObjPropsDlg dialog(chip, document, parent);
    return dialog.DoModal() == IDOK ? 1 : 0;
}

CDialog* CPackageDialogs::CreateDialog(CParametricObj& object, IModelDocument* document,
                                       CWnd* parent)
{
    auto* chip = dynamic_cast<CChipObj*>(&object);
    if (!chip)
        return CParametricDialogs::CreateDialog(object, document, parent);
    auto dialog = std::make_unique<CChipObjPropsDlg>(chip, document, parent);
    if (!dialog->CreateModeless())
        return nullptr;
    // From here the dialog deletes itself when its window goes.
    return dialog.release();
}
