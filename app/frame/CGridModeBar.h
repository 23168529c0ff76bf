// CGridModeBar: the mode bar of grid mode. It shows and moves the selected solver grid line,
// steps through the lines with its up-down control, chooses the sub-mode in which the views
// select, delete or add lines, and holds the parameters with which several lines are added
// at once. It works through the grid layer's editing target (IGridLineEditor and
// IGridModeSettings); without one its grid controls stay disabled.
#pragma once

#include "app/frame/CModeBarBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include "platform/window/CSpinButtonCtrl.h"

class IGridLineEditor;
class IGridModeSettings;
struct NMHDR;

class CGridModeBar : public CModeBarBase
{
    DECLARE_DYNAMIC(CGridModeBar)

public:
    static constexpr UINT kTemplateId = 181;
    static constexpr int kAutomaticCheck = 11306;
    static constexpr int kPositionLabel = 10148;
    static constexpr int kLineLabel = 10132;
    static constexpr int kLineEdit = 10131;
    static constexpr int kLineSpin = 10147;
    static constexpr int kAmountEdit = 10133;
    static constexpr int kAmountSpin = 10134;
    static constexpr int kChangeEdit = 10136;
    static constexpr int kAxisCheckX = 11010;
    /// The smallest and largest change factor.
    static constexpr double kMinChange = 1.0;
    static constexpr double kMaxChange = 2.0;
    static constexpr UINT kBadChangeMessage = 480;
    static constexpr UINT kBadPositionMessage = 482;

    explicit CGridModeBar(IFrameApp& app);
    ~CGridModeBar() override;

    /// Moves the selected line to the typed position.
    void ApplyData() override;
    void UpdateUnitLabels() override;
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

    IGridLineEditor* GetGridEditor() const { return m_pGridUi; }

protected:
    BOOL OnInitDialog() override;
    void OnAutomaticGrid();
    void OnEditMode(UINT nID);
    void OnAddType(UINT nID);
    void OnAxisFlag(UINT nID);
    void OnAmountChanged();
    void OnChangeKillFocus();
    void OnLineSpinDelta(NMHDR* pNMHDR, LRESULT* pResult);
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    /// The document and its grid-editing target (null outside grid mode) as they are now;
    /// true in grid mode. Handlers ask again rather than trust what the last update saw.
    bool TakeGridEditor();
    IGridModeSettings* Settings() const;
    void EnableAddParameters(int subMode);

    /// The document's grid-editing target in grid mode, else null.
    IGridLineEditor* m_pGridUi = nullptr;
    /// The selected-line label's format ("%s[%d]:").
    CString m_labelFormat;
    CUnitLabel m_positionLabel;
    CSpinButtonCtrl m_amountSpin;
    /// The sign of the last change of the line up-down control, until its scroll message.
    int m_nSpinDirection = 0;
};
