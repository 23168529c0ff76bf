// CBlockWithHoleDlg: the constructor of a solid block with an elliptic hole through it, built
// from prisms and boxes along the chords of the hole for the chosen quadrants.
#pragma once

#include "dialogs/properties/CConstructorDlgBase.h"

#include "dialogs/properties/ShapeConstructors.h"

class CBlockWithHoleDlg : public CConstructorDlgBase
{
    DECLARE_DYNAMIC(CBlockWithHoleDlg)

public:
    static constexpr UINT kTemplate = 185;
    static constexpr int IDC_NAME = 10415;
    static constexpr int IDC_SEGMENTS = 10462;
    static constexpr int IDC_Z = 10370;
    static constexpr int IDC_SIZE_LABEL = 10463;
    /// Quadrants 0 to 3 in order.
    static constexpr int IDC_QUADRANT0 = 10382;

    /// The values a new dialog starts from, kept for the process.
    struct TValues
    {
        double x = 0.1, y = 0.1, z = 0.1;
        int shape = 0;
        int segmentIndex = 1;
        TQuadrants quadrants = {true, true, true, true};
    };
    static TValues& Remembered();

    CBlockWithHoleDlg(CGroupObj* group, CSorvikDoc* document, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;

protected:
    void BindUnitLabels() override;
    void ApplyEnableRules() override;
    void Build(CGroupObj& group) override;


    DECLARE_MESSAGE_MAP()

private:
    TValues m_values;
    int m_quadrants[4] = {1, 1, 1, 1};
};
