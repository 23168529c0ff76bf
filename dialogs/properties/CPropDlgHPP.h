// CPropDlgHPP: the heat pipe's dialog: its thermal resistance and the material of the pipe.
#pragma once

#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

class CProps_HPP;
class IModelDocument;

class CPropDlgHPP : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgHPP)

public:
    static constexpr UINT kTemplate = 1706;
    static constexpr int IDC_RESISTANCE = 11345;
    static constexpr int IDC_MATERIAL_COMBO = 11346;

    CPropDlgHPP(CProps_HPP& props, IModelDocument* document, CWnd* parent);
    ~CPropDlgHPP() override;

    /// The resistance must lie above 0.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CProps_HPP& m_props;
    TSavedProps m_saved;
    CUnitLabel m_label;
    double m_resistance;
    int m_nMaterial;
};
