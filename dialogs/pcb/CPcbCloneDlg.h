// CPcbCloneDlg: "PCB Clone": how many copies of a placed component the components page makes
// along x and along y (1 to 1000 each) and their pitches; the total shows as the counts are
// typed.
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CSpinButtonCtrl.h"

class CPcbCompInstance;
class CUnitsTable;

class CPcbCloneDlg : public CDialog
{
public:
    static constexpr UINT IDD = 4301;
    static constexpr int IDC_TOTAL = 12371;
    static constexpr int IDC_PITCH_CAPTION = 12330;
    static constexpr int IDC_X_COUNT = 12378;
    static constexpr int IDC_X_SPIN = 12379;
    static constexpr int IDC_X_PITCH = 12380;
    static constexpr int IDC_Y_COUNT = 12386;
    static constexpr int IDC_Y_SPIN = 12387;
    static constexpr int IDC_Y_PITCH = 12388;
    static constexpr int kMaxCount = 1000;

    /// The placed component to be cloned (only shown by the caller's context).
    CPcbCloneDlg(const CPcbCompInstance* component, CWnd* parent);

    const CPcbCompInstance* GetComponent() const { return m_pComponent; }

    /// After IDOK: the counts (1 to 1000) and pitches (m).
    int m_nXCount = 1;
    int m_nYCount = 1;
    double m_xPitch = 0.0;
    double m_yPitch = 0.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCountChanged();

    DECLARE_MESSAGE_MAP()

private:
    const CPcbCompInstance* m_pComponent;
    const CUnitsTable* m_pUnits;
    CSpinButtonCtrl m_xSpin;
    CSpinButtonCtrl m_ySpin;
};
