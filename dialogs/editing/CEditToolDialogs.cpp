// Makes the document's tool windows and runs the shift dialog.
#include "dialogs/editing/CEditToolDialogs.h"

#include "dialogs/editing/CDistanceMeasureDlg.h"
#include "dialogs/editing/CGroupToResistorDlg.h"
#include "dialogs/editing/CObjPlacementDlg.h"
#include "dialogs/editing/CObjectSizeDlg.h"
#include "dialogs/editing/CSetRefPointDlg.h"

#include <memory>

// Turns a tool kind into a live modeless window and runs the shift dialog modally. A new tool
// window belongs to a local unique_ptr until CreateModeless succeeds; after that it deletes itself
// when destroyed, so the returned pointer must not be deleted by the caller.
CDialog* CEditToolDialogs::OpenToolWindow(EEditTool tool, CSorvikDoc& document, CWnd* parent)
{
    std::unique_ptr<CEditToolDlgBase> dialog;
    switch (tool)
    {
    case EEditTool::placement:
        dialog = std::make_unique<CObjPlacementDlg>(document, parent);
        break;
    case EEditTool::refPoint:
        dialog = std::make_unique<CSetRefPointDlg>(document, parent);
        break;
    case EEditTool::measure:
        dialog = std::make_unique<CDistanceMeasureDlg>(document, parent);
        break;
    case EEditTool::groupToResistor:
        dialog = std::make_unique<CGroupToResistorDlg>(document, parent);
        break;
    }
    // A tool value outside the switch leaves the pointer empty. When creation fails the object
    // still belongs to this function and is destroyed on return.
    if (!dialog || !dialog->CreateModeless())
        return nullptr;
    // The window owns itself from now on.
    return dialog.release();
}

bool CEditToolDialogs::RunShiftDialog(CWnd* parent, TPoint3D& shift)
{
    CObjectSizeDlg dialog(parent, shift, 0, 1, 0, 0x7, 0x7);
    return dialog.DoModal() == IDOK;
}
