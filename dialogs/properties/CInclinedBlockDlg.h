// CInclinedBlockDlg: the constructor of a slab leaning by an angle, built as a staircase of
// prisms with optional wedges at its ends. Height, lean, overhang and slant length are tied
// together: changing one rewrites the others.
#pragma once

#include "dialogs/properties/CConstructorDlgBase.h"

class CInclinedBlockDlg : public CConstructorDlgBase
{
    DECLARE_DYNAMIC(CInclinedBlockDlg)

public:
    static constexpr UINT kTemplate = 189;
    static constexpr int IDC_NAME = 10233;
    static constexpr int IDC_WIDTH = 10241;
    static constexpr int IDC_DEPTH = 10227;
    static constexpr int IDC_HEIGHT = 10229;
    static constexpr int IDC_OVERHANG = 10234;
    static constexpr int IDC_LENGTH = 10231;
    static constexpr int IDC_ALPHA = 10225;
    /// End variants 0 to 3 in order.
    static constexpr int IDC_VARIANT0 = 10237;

    struct TValues
    {
        double width = 0.1, depth = 0.1, height = 0.1;
        double alpha = 0.0;
        int variant = 0;
    };
    static TValues& Remembered();

    CInclinedBlockDlg(CGroupObj* group, CSorvikDoc* document, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;

protected:
    void BindUnitLabels() override;
    void Build(CGroupObj& group) override;

    void OnHeightOrAlphaChanged();
    void OnLengthChanged();
    void OnOverhangChanged();

    DECLARE_MESSAGE_MAP()

private:
    /// Reads the edit in internal units; false when it does not convert.
    bool Read(int id, double& value) const;
    void Write(int id, double value);

    TValues m_values;
    double m_overhang = 0.0;
    double m_length = 0.0;
    /// Set while the links rewrite edits, so that the rewrites do not trigger each other.
    bool m_bLinking = false;
};
