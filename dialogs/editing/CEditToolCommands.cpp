// The editing tools' document commands.
#include "dialogs/editing/CEditToolCommands.h"

#include "dialogs/editing/CObjectRotateDlg.h"

#include "document/CSorvikDoc.h"
#include "document/DocInsertEdit.h"

#include "foundation/CommandIds.h"

#include "platform/window/CWinApp.h"

void CEditToolCommands::Execute(CSorvikDoc& doc, UINT id)
{
    if (id == ID_OBJECT_ROTATE)
        RotateCurrentObject(doc, id);
}

void CEditToolCommands::RotateCurrentObject(CSorvikDoc& doc, UINT id)
{
    // A command may arrive while its menu item is disabled.
    if (!IsDocCommandEnabled(doc, id) || !doc.GetCurrentObject())
        return;
    CObjectRotateDlg dialog(AfxGetMainWnd(), doc.GetCurrentObject(), doc);
    (void)dialog.DoModal();
}
