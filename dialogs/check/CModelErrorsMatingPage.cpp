// The page of one warning category of the Model Check window.
#include "dialogs/check/CModelErrorsMatingPage.h"
#include "dialogs/check/ModelCheckIds.h"
CModelErrorsMatingPage::CModelErrorsMatingPage(CSorvikDoc& document, CModelErrorsDlg* dialog)
    : CModelErrorsBasePage(mc::IDD_SUBCATEGORY, document, dialog)
{
}
