// The editing tools' document commands.
#include "dialogs/editing/CEditToolCommands.h"

#include "dialogs/editing/CObjectRotateDlg.h"

#include "document/CDocWindows.h"
#include "document/CSorvikDoc.h"
#include "document/DocInsertEdit.h"

#include "foundation/CommandIds.h"

#include "platform/window/CWinApp.h"

void CEditToolCommands::Execute(CSorvikDoc& doc, UINT id)
{
    switch (id)
    {
    case ID_OBJECT_ROTATE:
        RotateCurrentObject(doc, id);
        break;
    case ID_EDIT_OBJPLACEMENT:
        doc.GetWindows().OpenTool(EEditTool::placement);
        break;
    case ID_EDIT_REFPOINT:
        doc.GetWindows().OpenTool(EEditTool::refPoint);
        break;
    case ID_EDIT_DIST_MEASURE:
        doc.GetWindows().OpenTool(EEditTool::measure);
        break;
    case ID_EDIT_GROUPTORM:
        // While the converter is open other object edits wait.
        doc.GetWindows().OpenTool(EEditTool::groupToResistor);
        break;
    default:
        break;
    }
}

void CEditToolCommands::RotateCurrentObject(CSorvikDoc& doc, UINT id)
{
    // A command may arrive while its menu item is disabled.
    if (!IsDocCommandEnabled(doc, id) || !doc.GetCurrentObject())
        return;
    CObjectRotateDlg dialog(AfxGetMainWnd(), doc.GetCurrentObject(), doc);
    (void)dialog.DoModal();
}
