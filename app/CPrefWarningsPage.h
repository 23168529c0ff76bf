// CPrefWarningsPage: the "Warnings" page of the Options sheet: the three confirmations.
#pragma once

#include "app/CPreferencesDlg.h"

class CPrefWarningsPage : public CPrefUtilPage
{
    DECLARE_DYNAMIC(CPrefWarningsPage)

public:
    CPrefWarningsPage(CAppProfile* profile, CSorvikDoc* document);

    void LoadFromProfile() override;
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_confirmMove = 0;
    int m_confirmDelete = 1;
    int m_confirmDisable = 1;
};
