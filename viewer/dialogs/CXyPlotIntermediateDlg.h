// CXyPlotIntermediateDlg: "Intermediate Points", how many samples an XY graph takes between
// each two of its points (0 to 10000, checked on OK). The caller gives the graph's count and
// sets the count it reads back after OK.
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CSpinButtonCtrl.h"

class CXyPlotIntermediateDlg : public CDialog
{
public:
    static constexpr UINT kTemplateId = 167;
    static constexpr int kCountEdit = 1050;
    static constexpr int kCountSpin = 1234;
    static constexpr int kMaxCount = 10000;

    explicit CXyPlotIntermediateDlg(int count, CWnd* parent = nullptr);

    int GetCount() const { return m_count; }

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_count = 0;
    CSpinButtonCtrl m_spin;
};
