// CChipEditPage_Bga_Compact: the "Compact" page, the last page of every detailed package
// type: whether the package becomes a compact model, the model's variant and cooling, and the
// two resistances (shown for the JEDEC variant, typed for the custom one).
#pragma once

#include "dialogs/packages/CChipEditPage.h"

#include "platform/CString.h"

class CChipEditPage_Bga_Compact : public CChipEditPage
{
    DECLARE_DYNAMIC(CChipEditPage_Bga_Compact)

public:
    static constexpr UINT kTemplate = 5022;
    static constexpr int IDC_COMPACT = 13127;
    static constexpr int IDC_VARIANT_FIRST = 13206;
    static constexpr int IDC_VARIANT_LAST = 13209;
    static constexpr int IDC_FORCED = 13125;
    static constexpr int IDC_FREE = 13126;
    static constexpr int IDC_HEAT_SINK = 13128;
    static constexpr int IDC_JUNCTION_CASE = 13104;
    static constexpr int IDC_JUNCTION_BOARD = 13105;
    static constexpr int IDC_JUNCTION_CASE_LABEL = 13203;
    static constexpr int IDC_JUNCTION_BOARD_LABEL = 13204;
    static constexpr int kJedecVariant = 2;
    static constexpr int kCustomVariant = 3;

    CChipEditPage_Bga_Compact();
    ~CChipEditPage_Bga_Compact() override;

    /// Any package layout: the switches and the compact model's resistances.
    bool SaveToLayout(CChipObjLayout& layout) override;
    void LoadFromLayout(const CChipObjLayout& layout) override;
    void SetReadOnly(bool readOnly) override;

    void DoDataExchange(CDataExchange* pDX) override;

    int m_nCompact = 0;
    int m_nVariant = 0;
    int m_nConvection = 0;
    int m_nHeatSink = 0;
    double m_junctionBoard = 0.0;
    double m_junctionCase = 0.0;

protected:
    BOOL OnInitDialog() override;
    void OnCompact();
    void OnVariant(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void ExchangeResistance(CDataExchange* pDX, int id, double& value, CString& shown);
    /// The controls after the variant: which apply, and which may be typed into.
    void UpdateState();
    void DisableDependents();

    CString m_shownBoard;
    CString m_shownCase;
};
