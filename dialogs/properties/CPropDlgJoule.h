// CPropDlgJoule: the Joule heating values of a heat source: the current and its direction, the
// conductor's resistivity with its temperature coefficient and reference temperature, and the
// range of temperatures the resistivity law holds in. OK writes them into the heat source;
// Cancel leaves it alone.
#pragma once

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CProps_HSx;
class IModelDocument;

class CPropDlgJoule : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgJoule)

public:
    static constexpr UINT kTemplate = 1758;
    static constexpr int IDC_CURRENT = 11428;
    static constexpr int IDC_DIRECTION = 11438;
    static constexpr int IDC_RESISTIVITY = 10909;
    static constexpr int IDC_COEFFICIENT = 11430;
    static constexpr int IDC_REFERENCE = 11432;
    static constexpr int IDC_LOW = 11434;
    static constexpr int IDC_HIGH = 11436;

    CPropDlgJoule(CProps_HSx& heatSource, IModelDocument* document, CWnd* parent);
    ~CPropDlgJoule() override;

    /// Current, reference, lower and upper temperature must not be negative (in that order).
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Only the heat source takes the values: the edit of the component, and of the objects
    /// edited with it, is its host's, so neither OK nor Cancel touches the document.
    void OnOK() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CProps_HSx& m_heatSource;
    std::array<CUnitLabel, 6> m_labels;
    double m_current;
    int m_nDirection;
    double m_resistivity;
    double m_coefficient;
    double m_reference;
    double m_low;
    double m_high;
};
