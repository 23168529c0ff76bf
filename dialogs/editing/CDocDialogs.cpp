// Runs the document's modal editing dialogs.
#include "dialogs/editing/CDocDialogs.h"

#include "dialogs/editing/CCloneDlg.h"
#include "dialogs/editing/CSelectedPropertiesDlg.h"
#include "dialogs/editing/CSelectedSizeDlg.h"

#include "platform/IUiService.h"

int CDocDialogs::RunSelectedProperties(CSorvikDoc& document, std::vector<CNodeObj*>& nodes,
                                       CWnd* parent, bool& changedDuring)
{
    CSelectedPropertiesDlg dialog(nodes, &document, parent);
    const int result = static_cast<int>(dialog.DoModal());
    changedDuring = dialog.WasChangedDuring();
    return result;
}

int CDocDialogs::RunSelectedSize(CSorvikDoc& document, std::vector<CNodeObj*>& nodes, CWnd* parent)
{
    CSelectedSizeDlg dialog(nodes, &document, parent);
    return static_cast<int>(dialog.DoModal());
}

int CDocDialogs::RunClone(CSorvikDoc& document, CWnd* parent)
{
    CCloneDlg dialog(document, parent);
    return static_cast<int>(dialog.DoModal());
}

int CDocDialogs::RunDocProperties(CDocProperties&, CWnd*)
{
    return IDCANCEL;
}

int CDocDialogs::RunLocalAxes(CSorvikDoc&, const std::vector<CNodeObj*>*, CWnd*)
{
    return IDCANCEL;
}

int CDocDialogs::RunInternalSettings(CSolverSettings&, CWnd*)
{
    return IDCANCEL;
}

int CDocDialogs::RunImportedData(CSorvikDoc&, std::vector<TPowerEntry>&, CWnd*)
{
    return IDCANCEL;
}
