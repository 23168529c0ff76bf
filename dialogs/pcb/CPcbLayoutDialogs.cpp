// The PCB objects' property dialogs run modally or made modeless.
#include "dialogs/pcb/CPcbLayoutDialogs.h"

#include "dialogs/pcb/CNewPcbPropsDlg.h"
#include "dialogs/pcb/CPcbLayoutDlg.h"

// Opens the two PCB property dialogs for an object, either modal or modeless. The modal calls
// return 1 for OK and 0 for any other end. The modeless calls return the new window, or null when
// it could not be created.
int CPcbLayoutDialogs::RunLayoutDialog(CPcbObj& object, IModelDocument* document, CWnd* parent)
{
    CPcbLayoutDlg sheet(&object, document, parent);
    return sheet.DoModal() == IDOK ? 1 : 0;
}

CDialog* CPcbLayoutDialogs::CreateLayoutDialog(CPcbObj& object, IModelDocument* document,
                                               CWnd* parent)
{
    auto* sheet = new CPcbLayoutDlg(&object, document, parent);
    if (!sheet->CreateSheet(parent, TRUE))
    {
        // The destructor also gives the object back its saved layout, which the constructor had
        // replaced with the working copy.
        delete sheet;
        return nullptr;
    }
    return sheet;
}

int CPcbLayoutDialogs::RunPcbPropsDialog(CNewPcbObj& object, IModelDocument* document, CWnd* parent)
{
    CNewPcbPropsDlg dialog(object, document, parent);
    return dialog.DoModal() == IDOK ? 1 : 0;
}

CDialog* CPcbLayoutDialogs::CreatePcbPropsDialog(CNewPcbObj& object, IModelDocument* document,
                                                 CWnd* parent)
{
    auto* dialog = new CNewPcbPropsDlg(object, document, parent);
    if (!dialog->CreateModeless())
    {
        delete dialog;
        return nullptr;
    }
    return dialog;
}
