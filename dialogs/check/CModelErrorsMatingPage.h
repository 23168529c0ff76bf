// The page of one warning category of the Model Check window.
#pragma once
#include "dialogs/check/CModelErrorsBasePage.h"
class CModelErrorsMatingPage : public CModelErrorsBasePage
{
public:
    CModelErrorsMatingPage(CSorvikDoc& document, CModelErrorsDlg* dialog);
    int GetCategoryBit() const override { return 0x1000; }
    void SetSearchText(const CString&) {}
};
