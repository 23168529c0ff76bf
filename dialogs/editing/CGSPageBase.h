// CGSPageBase: what the four pages of the global settings sheet share: the settings and the
// sheet, the units table, and the way OK and Cancel end the sheet. The page that gets OK
// stores itself, has its shown siblings store themselves and ends the sheet; Cancel asks the
// siblings to take back what they applied live.
#pragma once

#include "platform/window/CPropertyPage.h"

class CGlobalSettings;
class CGlobalSettingsDlg;
class CUnitsTable;

class CGSPageBase : public CPropertyPage
{
    DECLARE_DYNAMIC(CGSPageBase)

public:
    /// The sibling query's requests.
    static constexpr WPARAM kQueryStore = 1;
    static constexpr WPARAM kQueryCancel = 2;

    CGSPageBase(UINT nIDTemplate, CGlobalSettings* settings, CGlobalSettingsDlg* sheet);

    /// Saves the fields and writes them into the settings; FALSE (nothing written) when a
    /// field failed.
    virtual BOOL StoreSettings() = 0;
    /// Refreshes the unit labels once the page has its window.
    virtual void UpdateUnitLabels() {}
    bool IsInitialised() const { return m_bInitialised; }

    /// Ctrl+Shift+H: a key-down of H with Shift and Ctrl held (the expert fields' switch).
    static bool IsExpertKey(const MSG* pMsg);

protected:
    void OnOK() override;
    void OnCancel() override;
    /// Cancel reached this page or a sibling: undo what the page applied live.
    virtual void RevertLive() {}
    LRESULT OnQuerySiblings(WPARAM wParam, LPARAM lParam);
    /// Ends a failed exchange on the control that the range check focused, not on the last
    /// control exchanged.
    [[noreturn]] void FailAtFocus(CDataExchange* pDX) const;

    CGlobalSettings* m_pSettings;
    CGlobalSettingsDlg* m_pGSSheet;
    CUnitsTable* m_pUnits;
    bool m_bInitialised = false;

    DECLARE_MESSAGE_MAP()
};
