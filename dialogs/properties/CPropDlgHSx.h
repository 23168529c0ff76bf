// CPropDlgHSx: the dialog of a heat source component (2-D or 3-D): nothing but the power row.
// The power type chosen in it, like the power, reaches the heat source only with OK or Apply.
#pragma once

#include "dialogs/properties/CPowerEditor.h"

#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

class CProps_HSx;
class IModelDocument;

class CPropDlgHSx : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgHSx)

public:
    static constexpr UINT kTemplate = 240;

    CPropDlgHSx(CProps_HSx& heatSource, IModelDocument* document, CWnd* parent);
    ~CPropDlgHSx() override;

    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;

    CPowerEditor& GetPowerEditor() { return m_editor; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    LRESULT OnCheckChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CProps_HSx& m_heatSource;
    TSavedProps m_saved;
    CPowerEditor m_editor;
    CUnitLabel m_label;
    bool m_bHeatTransfer;
};
