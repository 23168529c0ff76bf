// CAnchorTolUpdateDlg: "Fix Closely Spaced Grids", the modal proposal of larger anchor
// tolerances for the zones of the closely spaced findings, with the choice whether the grid
// generation may join components.
#pragma once

#include "dialogs/check/CModelErrorsCSpcPage.h"

#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

#include <vector>

class CSorvikDoc;
class CUnitsTable;

class CAnchorTolUpdateDlg : public CDialog
{
public:
    /// The zones are borrowed for the dialog's run.
    CAnchorTolUpdateDlg(const std::vector<CModelErrorsCSpcPage::CZoneEntry>& zones,
                        CSorvikDoc& document, const CUnitsTable* units, int doNotJoin,
                        CWnd* parent);

    /// "Do Not Join Components" as the user left it (after OK).
    int GetDoNotJoin() const { return m_nDoNotJoin; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CListCtrl m_list;
    const std::vector<CModelErrorsCSpcPage::CZoneEntry>& m_zones;
    CSorvikDoc& m_document;
    const CUnitsTable* m_pUnits;
    int m_nDoNotJoin;
};
