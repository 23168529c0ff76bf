// CGSFlowPage: the "Flow" page of the global settings: no flow, laminar or turbulent, the
// turbulence model and its parameters (the Prandtl number and the underrelaxation factor are
// expert fields). The Fluid page switches the whole page off for vacuum.
#pragma once

#include "dialogs/editing/CGSPageBase.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "platform/window/CComboBox.h"

class CGSFlowPage : public CGSPageBase
{
    DECLARE_DYNAMIC(CGSFlowPage)

public:
    /// List indices of the turbulence models.
    enum EModelIndex
    {
        kAlgebraic = 0,
        kDifferential = 1,
        kEddyViscosity = 2,
        kSpalartAllmaras = 3,
    };

    CGSFlowPage(CGlobalSettings* settings, CGlobalSettingsDlg* sheet);

    BOOL StoreSettings() override;
    void UpdateUnitLabels() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    /// Enables or disables every control of the page; a page made later starts so.
    void EnablePage(bool enable);
    bool IsPageEnabled() const { return m_bEnabled; }

    /// The stored model code of a list index, and the index that shows a code (codes without
    /// an entry show the entry of the same family).
    static int ModelCodeOf(int index);
    static int ModelIndexOf(int code);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnRegimeOrModel();

    DECLARE_MESSAGE_MAP()

private:
    bool IsTurbulent() const { return m_regime == 2; }
    /// Keeps what the level field shows in the copy of the model it was shown for.
    void SaveShownLevel();
    void ShowLevel();

    bool m_bEnabled = true;
    CComboBox m_modelList;
    CUnitLabel m_levelLabel;
    int m_regime = 0;
    int m_model = 0;
    /// The model whose level the field shows.
    int m_levelModel = 0;
    /// The index first shown and the stored code it stands for (codes 2 and 4 have no entry
    /// and are kept unless another model is chosen).
    int m_firstIndex = 0;
    int m_storedCode = 0;
    double m_prandtl = 0.0;
    double m_constantC = 0.0;
    double m_urelax = 0.0;
    double m_turbulence = 0.0;
    double m_turbulenceDM = 0.0;
};
