// CHollowCylinderDlg: the constructor of a hollow cylinder, a ring of wall plates on an
// ellipse, optionally only an arc of it.
#pragma once

#include "dialogs/properties/CConstructorDlgBase.h"

class CHollowCylinderDlg : public CConstructorDlgBase
{
    DECLARE_DYNAMIC(CHollowCylinderDlg)

public:
    static constexpr UINT kTemplate = 188;
    static constexpr int IDC_NAME = 10415;
    static constexpr int IDC_SEGMENTS = 10462;
    static constexpr int IDC_HEIGHT = 10370;
    static constexpr int IDC_ARC = 10407;
    static constexpr int IDC_START = 10465;
    static constexpr int IDC_END = 10386;
    static constexpr int IDC_WALL = 10487;
    static constexpr int IDC_SIZE_LABEL = 10463;
    static constexpr int IDC_WALL_LABEL = 10488;
    static constexpr int IDC_START_LABEL = 10466;
    static constexpr int IDC_END_LABEL = 10387;

    struct TValues
    {
        double x = 0.1, y = 0.1, height = 0.1;
        int shape = 0;
        int segmentIndex = 1;
        double startAngle = 0.0;
        double endAngle = 3.14159265358979323846;
        double wallThickness = 0.001;
    };
    static TValues& Remembered();

    CHollowCylinderDlg(CGroupObj* group, CSorvikDoc* document, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;

protected:
    void BindUnitLabels() override;
    void ApplyEnableRules() override;
    void Build(CGroupObj& group) override;

    void OnArc();

    DECLARE_MESSAGE_MAP()

private:
    TValues m_values;
    /// Not remembered: a new dialog builds the full ring.
    int m_bArc = 0;
};
