// The studies' dialogs behind the document's commands.
#include "studies/dialogs/CStudyDialogs.h"

#include "studies/dialogs/CCmdParametersDlg.h"

// Runs CCmdParametersDlg modally in two modes. The library run reports failure only when DoModal
// returns -1, while choosing gives null for anything but IDOK and otherwise the dialog's current
// parameter.
bool CStudyDialogs::RunParametersLibrary(CSorvikDoc& document, CWnd* parent)
{
    CCmdParametersDlg dialog(nullptr, document, 0, parent, -1);
    return dialog.DoModal() != -1;
}

CCmdParameter* CStudyDialogs::ChooseParameter(CSorvikDoc& document, CWnd* parent,
                                              int requiredType, CCmdParameter* current)
{
    CCmdParametersDlg dialog(current, document, 1, parent, requiredType);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    return dialog.GetCurrentParameter();
}
