// The board editor run modally or made modeless for the older parametric PCB object.
#include "dialogs/pcb/CPcbLayoutDialogs.h"

#include "dialogs/pcb/CPcbLayoutDlg.h"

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
        delete sheet;
        return nullptr;
    }
    return sheet;
}
