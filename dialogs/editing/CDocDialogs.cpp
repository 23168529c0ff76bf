// Runs the document's modal editing dialogs.
#include "dialogs/editing/CDocDialogs.h"

#include "dialogs/editing/CCloneDlg.h"
#include "dialogs/editing/CDocPropertiesDlg.h"
#include "dialogs/editing/CImportedData.h"
#include "dialogs/editing/CInternalSettingsDlg.h"
#include "dialogs/editing/CLocalAxesDlg.h"
#include "dialogs/editing/CSelectedPropertiesDlg.h"
#include "dialogs/editing/CSelectedSizeDlg.h"

#include "platform/IUiService.h"

// Puts up the modal editing dialogs: each function builds its dialog as a local object, runs it
// and returns the DoModal result as an int. The dialog is gone when the function returns, so edits
// reach the caller through the document, lists or settings handed to the constructor, not through
// the dialog. Selected properties also reports a second result through a reference parameter.
int CDocDialogs::RunSelectedProperties(CSorvikDoc& document, std::vector<CNodeObj*>& nodes,
                                       CWnd* parent, bool& changedDuring)
{
    CSelectedPropertiesDlg dialog(nodes, &document, parent);
    const int result = static_cast<int>(dialog.DoModal());
    // Read while the dialog object still exists, and whatever button closed it, so a caller learns
    // of changes even when the result is Cancel.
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

int CDocDialogs::RunDocProperties(CDocProperties& properties, CWnd* parent)
{
    CDocPropertiesDlg dialog(properties, parent);
    return static_cast<int>(dialog.DoModal());
}

int CDocDialogs::RunLocalAxes(CSorvikDoc& document, const std::vector<CNodeObj*>* nodes,
                              CWnd* parent)
{
    CLocalAxesDlg dialog(document, parent, nodes);
    return static_cast<int>(dialog.DoModal());
}

int CDocDialogs::RunInternalSettings(CSolverSettings& settings, CWnd* parent)
{
    CInternalSettingsDlg dialog(settings, parent);
    return static_cast<int>(dialog.DoModal());
}

int CDocDialogs::RunImportedData(CSorvikDoc& document, std::vector<TPowerEntry>& rows, CWnd* parent)
{
    CImportedData dialog(document, rows, parent);
    return static_cast<int>(dialog.DoModal());
}
