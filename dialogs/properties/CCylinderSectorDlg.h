// CCylinderSectorDlg: the constructor of an elliptic cylinder over chosen quadrants, optionally
// with a circular hole around its axis, built from prisms and boxes between the chords and the
// x axis.
#pragma once

#include "dialogs/properties/CConstructorDlgBase.h"

#include "dialogs/properties/ShapeConstructors.h"

class CCylinderSectorDlg : public CConstructorDlgBase
{
    DECLARE_DYNAMIC(CCylinderSectorDlg)

public:
    static constexpr UINT kTemplate = 187;
    static constexpr int IDC_NAME = 10415;
    static constexpr int IDC_SEGMENTS = 10462;
    static constexpr int IDC_HEIGHT = 10370;
    static constexpr int IDC_SIZE_LABEL = 10463;
    static constexpr int IDC_QUADRANT0 = 10382;
    static constexpr int IDC_HOLLOW = 10685;
    static constexpr int IDC_INTERIOR = 10682;
    static constexpr int IDC_INTERIOR_LABEL = 10683;

    struct TValues
    {
        double x = 0.1, y = 0.1, height = 0.1;
        int shape = 0;
        int segmentIndex = 1;
        TQuadrants quadrants = {true, true, true, true};
        bool hollow = false;
        double interiorDiameter = 0.02;
    };
    static TValues& Remembered();

    CCylinderSectorDlg(CGroupObj* group, CSorvikDoc* document, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;
    /// The largest interior diameter the shown x, y and segments allow.
    double GetInteriorDiameterLimit() const { return m_interiorLimit; }

protected:
    void BindUnitLabels() override;
    void ApplyEnableRules() override;
    void Build(CGroupObj& group) override;

    void OnDimensionChanged() override;
    void OnHollow();
    void UpdateInteriorLimit();

    DECLARE_MESSAGE_MAP()

private:
    TValues m_values;
    int m_quadrants[4] = {1, 1, 1, 1};
    int m_bHollow = 0;
    double m_interiorLimit = 0.0;
};
