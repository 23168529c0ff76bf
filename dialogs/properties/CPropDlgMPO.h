// CPropDlgMPO: the monitor probe's dialog: the colour and line style of its curve and the
// variables it records. While a solver runs the recorded variables cannot change; colour and
// style still can.
#pragma once

#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/CColorButton.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CListCtrl.h"

class CProps_MPO;
class IModelDocument;

class CPropDlgMPO : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgMPO)

public:
    static constexpr UINT kTemplate = 265;
    static constexpr int IDC_COLOR = 10660;
    static constexpr int IDC_STYLE = 10661;
    static constexpr int IDC_VARIABLES = 10662;

    CPropDlgMPO(CProps_MPO& props, IModelDocument* document, CWnd* parent);
    ~CPropDlgMPO() override;

    /// At least one variable must be ticked.
    BOOL ValidateData() override;
    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;

    /// The bits of the ticked variables.
    int GetTickedVariables() const;

protected:
    BOOL OnInitDialog() override;

private:
    CProps_MPO& m_props;
    TSavedProps m_saved;
    CColorButton m_color;
    CComboBox m_style;
    CListCtrl m_variables;
};
