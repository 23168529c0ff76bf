// CRjbCalculator: "Rjb Estimate": the junction-to-board resistance of a package from its
// leads, the conduction resistance of n leads in parallel. The inputs and the last result are
// kept for the whole run.
#pragma once

#include "ui/CUtilDlgBase.h"

#include "foundation/dialogs/IUnitLabelListener.h"

#include <memory>
#include <vector>

class CUnitLabel;

class CRjbCalculator : public CUtilDlgBase, public IUnitLabelListener
{
    DECLARE_DYNAMIC(CRjbCalculator)

public:
    static constexpr UINT kTemplate = 4901;
    static constexpr int IDC_COUNT = 13112;
    static constexpr int IDC_THICKNESS = 13113;
    static constexpr int IDC_LENGTH = 13114;
    static constexpr int IDC_WIDTH = 13115;
    static constexpr int IDC_CONDUCTIVITY = 13116;
    static constexpr int IDC_RESULT = 13117;

    struct TValues
    {
        int count = 256;
        double width = 0.001;
        double length = 0.001;
        double thickness = 0.001;
        double conductivity = 5.0;
        /// K/W; -1 while there is none.
        double rjb = -1.0;
    };
    static TValues s_values;

    /// L / (n k t w); -1 unless n >= 1 and the others are positive.
    static double Estimate(int count, double width, double length, double thickness,
                           double conductivity);

    explicit CRjbCalculator(CWnd* parent);
    ~CRjbCalculator() override;

    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    /// Reads the five inputs as they stand and shows the result (or nothing).
    void Compute();
    void OnInputChanged(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void ShowInputs();

    std::vector<std::unique_ptr<CUnitLabel>> m_labels;
    bool m_bShowing = false;
};
