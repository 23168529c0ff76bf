// CPrefWarningsPage: the confirmation switches of the profile.
#include "app/CPrefWarningsPage.h"

#include "app/CAppProfile.h"
#include "app/PreferencesIds.h"

#include "platform/window/DDX.h"

// Moves the three confirmation switches from the profile through members into check boxes, and
// back on OK. The document is not notified of a change.
IMPLEMENT_DYNAMIC(CPrefWarningsPage, CPrefUtilPage)

CPrefWarningsPage::CPrefWarningsPage(CAppProfile* profile, CSorvikDoc* document)
    : CPrefUtilPage(pref::kWarningsTemplate, profile, document)
{
    LoadFromProfile();
}

void CPrefWarningsPage::LoadFromProfile()
{
    const TMiscSettings& m = m_pProfile->m_misc;
    m_confirmMove = m.bConfirmMoveSize;
    m_confirmDelete = m.bConfirmDelete;
    m_confirmDisable = m.bConfirmDisable;
}

BOOL CPrefWarningsPage::OnInitDialog()
{
    // Reads the profile again, since it may have changed after the constructor ran, and does so
    // before the base class passes the members to the boxes.
    LoadFromProfile();
    return CPrefUtilPage::OnInitDialog();
}

void CPrefWarningsPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefUtilPage::DoDataExchange(pDX);
    DDX_Check(pDX, pref::IDC_CONFIRM_MOVE, m_confirmMove);
    DDX_Check(pDX, pref::IDC_CONFIRM_DELETE, m_confirmDelete);
    DDX_Check(pDX, pref::IDC_CONFIRM_DISABLE, m_confirmDisable);
}

void CPrefWarningsPage::OnOK()
{
    // A failed exchange leaves the profile untouched.
    if (!UpdateData(TRUE))
        return;
    TMiscSettings& m = m_pProfile->m_misc;
    m.bConfirmMoveSize = m_confirmMove;
    m.bConfirmDelete = m_confirmDelete;
    m.bConfirmDisable = m_confirmDisable;
}
