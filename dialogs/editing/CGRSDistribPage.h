// CGRSDistribPage: the "Grid Size" page of the grid settings sheet: the generation type's
// cell counts per axis on logarithmic sliders (with the slider's maximum as an expert field),
// the expansion factors and the isotropic switch. It keeps copies of the values and writes
// them into the zone's settings on OK and Apply.
#pragma once

#include "dialogs/editing/IResetPage.h"

#include "platform/window/CPropertyPage.h"

class CDataExchange;
class CGridGenSettings;
class CGridUi;

/// The slider position (1 to 1000) of `cells` under the maximum `maxCells`.
int CellsToSliderPos(double cells, int maxCells);
/// The cell count of a slider position under the maximum `maxCells`.
int SliderPosToCells(int pos, int maxCells);
/// Puts the slider `nIDC` of `page` at the position of `cells`.
void SetSliderCells(CWnd* page, int nIDC, double cells, int maxCells);
/// The data exchange of a cell-count slider: loading positions it from `cells`, saving reads
/// the count back from its position.
void DDX_CellSlider(CDataExchange* pDX, int nIDC, double& cells, int maxCells);

class CGRSDistribPage : public CPropertyPage, public IResetPage
{
    DECLARE_DYNAMIC(CGRSDistribPage)

public:
    CGRSDistribPage(CGridUi* gridUi, CGridGenSettings* settings);
    ~CGRSDistribPage() override;

    /// Binds the page to another zone's settings; `active` reloads the controls too.
    void SetSettings(CGridGenSettings* settings, bool active);
    CGridGenSettings* GetSettings() const { return m_pSettings; }
    /// The copies from the settings; `refresh` also shows them.
    void LoadFromSettings(bool refresh);
    void Reset() override;

    /// Writes the copies into the settings; nothing when a field fails.
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    bool IsIsotropic() const { return m_isotropic != 0; }
    double GetCells(int axis) const { return m_cells[axis]; }
    double GetFactor(int axis) const { return m_factor[axis]; }
    int GetMaxCells(int axis) const { return m_maxCells[axis]; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnIsotropic();
    void OnXFactorChange();
    void OnModified();
    void OnMaxCellsChange(UINT nID);
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    void CopyFromSettings();
    /// The isotropic switch from the check box, the Y and Z controls enabled to match, and
    /// with it on the X factor and count copied to Y and Z.
    void ApplyIsotropic();
    void SyncSlidersToX(int sliderId);
    void UpdateSliders();

    CGridUi* m_pGridUi;
    CGridGenSettings* m_pSettings;
    int m_isotropic = 1;
    double m_factor[3] = {1.2, 1.2, 1.2};
    double m_cells[3] = {20, 20, 20};
    int m_maxCells[3] = {500, 500, 500};
    /// Set while the page writes into its own edits.
    bool m_bSetting = false;
};
