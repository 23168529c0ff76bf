// CCylinderCutoutDlg: the constructor of a cylindrical cutout made of cutout boxes side by
// side; it has no property set of its own.
#pragma once

#include "dialogs/properties/CConstructorDlgBase.h"

class CCylinderCutoutDlg : public CConstructorDlgBase
{
    DECLARE_DYNAMIC(CCylinderCutoutDlg)

public:
    static constexpr UINT kTemplate = 186;
    static constexpr int IDC_NAME = 10415;
    static constexpr int IDC_SEGMENTS = 10462;
    static constexpr int IDC_HEIGHT = 10370;
    static constexpr int IDC_SIZE_LABEL = 10463;

    struct TValues
    {
        double x = 0.1, y = 0.1, height = 0.1;
        int shape = 0;
        int segmentIndex = 2;
    };
    static TValues& Remembered();

    CCylinderCutoutDlg(CGroupObj* group, CSorvikDoc* document, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;

protected:
    void BindUnitLabels() override;
    void ApplyEnableRules() override;
    void Build(CGroupObj& group) override;


    DECLARE_MESSAGE_MAP()

private:
    TValues m_values;
};
