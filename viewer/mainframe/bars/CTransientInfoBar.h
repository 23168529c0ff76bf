// CTransientInfoBar: the "Transient Options" bar of a result with several time steps. It shows
// the current model time in a list of the steps' times, loads the step chosen, plays the steps
// as an animation at a speed of 0 to 10 with start, pause, stop and repeat, and hands the
// time-step film to the active view. Its buttons, list and slider show a short tip when the
// pointer rests on them. The main frame makes it once, hidden, and passes it every update.
#pragma once

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/mainframe/IFrameUpdateTarget.h"

#include "foundation/dialogs/CMonitorProbeTip.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/window/CButton.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CSliderCtrl.h"

#include <cstdint>
#include <functional>

class CMiscSettings;
class CPlot3DDoc;
class CTransientInfoBar;
class CUnitsTable;
class CWndPlacement;

/// The bar's buttons: each asks for a hover when the pointer moves over it and hands the hover
/// to the bar with its id.
class CHoverButton_OfTIB : public CButton
{
    DECLARE_DYNAMIC(CHoverButton_OfTIB)

public:
    CTransientInfoBar* m_pBar = nullptr;
    /// Owner-drawn buttons show the picture of their command.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CHoverComboBox_OfTIB : public CComboBox
{
    DECLARE_DYNAMIC(CHoverComboBox_OfTIB)

public:
    CTransientInfoBar* m_pBar = nullptr;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CHoverSliderCtrl_OfTIB : public CSliderCtrl
{
    DECLARE_DYNAMIC(CHoverSliderCtrl_OfTIB)

public:
    CTransientInfoBar* m_pBar = nullptr;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CTransientInfoBar : public CDialog, public IUnitLabelListener, public IFrameUpdateTarget
{
    DECLARE_DYNAMIC(CTransientInfoBar)

public:
    static constexpr UINT kTemplateId = 384;
    static constexpr int kGo = 1405;
    static constexpr int kStop = 1406;
    static constexpr int kRepeat = 1407;
    static constexpr int kAvi = 1408;
    static constexpr int kTimeCombo = 1409;
    static constexpr int kSpeed = 1410;
    static constexpr int kPause = 1411;
    static constexpr int kTimeLabel = 1412;
    static constexpr UINT_PTR kAnimationTimer = 13124;
    static constexpr UINT_PTR kTipTimer = 16708;
    static constexpr UINT kTipTime = 1500;
    /// How long the pointer rests on a control before its tip.
    static constexpr UINT kHoverTime = 400;
    static constexpr int kTimeQuantity = 23;
    static constexpr int kMaxSpeed = 10;
    static constexpr int kDefaultSpeed = 5;

    /// `units` gives the times' display unit; `misc` takes the film's frame rate; `placement`
    /// keeps where the bar was (each borrowed, may be null).
    CTransientInfoBar(CUnitsTable* units, CMiscSettings* misc, CWndPlacement* placement);
    ~CTransientInfoBar() override;

    /// Makes the bar hidden, as a modeless window of `parent`; after its window is destroyed
    /// the bar deletes itself.
    BOOL CreateBar(CWnd* parent);
    /// The document whose steps the bar shows (null for none); it outlives the bar or is set
    /// to null first.
    void SetDocument(CPlot3DDoc* doc) { m_doc = doc; }
    /// Where the bar sends the commands it starts (the film of the active view).
    void SetCommandSink(std::function<void(UINT)> sink) { m_commandSink = std::move(sink); }

    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    /// Enter does nothing; Escape and the close box hide the bar.
    void OnOK() override {}
    void OnCancel() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // IFrameUpdateTarget
    void OnDocumentUpdate(IPlotUpdateReceiver* sender, std::uint32_t flags) override;

    /// Stops a running animation where it is; the controls are enabled again.
    void StopAnimation();
    /// A hover control's tip: `id` is the control's.
    void OnHoverControl(int id);

    // IUnitLabelListener
    void OnUnitsChanging() override {}
    void OnUnitsChanged() override;

    bool IsRunning() const { return m_bRunning != 0; }
    bool IsRepeat() const { return m_bRepeat != 0; }
    int GetSpeed() const { return m_nSpeed; }
    CMonitorProbeTip& GetTip() { return m_tip; }
    const CUnitLabel& GetTimeLabel() const { return m_timeLabel; }
    /// The animation's timer period at `speed`: trunc((10.5 - speed) x 1000 / 10) ms.
    static int AnimationPeriod(int speed);
    /// How long a film shows each step at `speed`: trunc((10.5 - speed) x 1000 / 20) ms.
    static int FilmFrameMilliseconds(int speed);
    /// A control's tip text; empty for a control without one.
    static CString GetTipText(int id);

protected:
    void OnGo();
    void OnPause();
    void OnStop();
    void OnRepeat();
    void OnAvi();
    void OnTimeSelected();
    void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT pos, CWnd* control);
    void OnDestroy();
    /// Over the bar itself (a disabled control leaves the pointer to it): the tip of the
    /// control under the pointer.
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseHover(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    enum ERefreshPart : int
    {
        kRefill = 1,
        kSelect = 2,
        kShow = 4,
    };
    void Refresh(int parts);
    void ShowDlgItem(int id, bool show);
    void EnableDlgItem(int id, bool enable);
    void SelectCurrentStep();
    /// The enable table: while running only the slider and the repeat box stay enabled.
    void ApplyEnableTable(bool running);
    void UpdateButtons();
    void Stop(bool toFirstStep);
    /// Loads the step; true when it is loaded (the update then told everyone).
    bool LoadStep(int index);
    void StartTimer();
    void Hidden();

    CPlot3DDoc* m_doc = nullptr;
    CUnitsTable* m_units = nullptr;
    CMiscSettings* m_misc = nullptr;
    CWndPlacement* m_placement = nullptr;
    std::function<void(UINT)> m_commandSink;
    CMonitorProbeTip m_tip{CMonitorProbeTip::kViewerBackground};
    int m_bRunning = 0;
    int m_bRepeat = 1;
    int m_bStepping = 0;
    int m_nSpeed = kDefaultSpeed;
    UINT_PTR m_animationTimer = 0;
    UINT_PTR m_tipTimer = 0;
    CPoint m_lastTipCursor{-1, -1};
    CHoverButton_OfTIB m_go;
    CHoverButton_OfTIB m_stop;
    CHoverButton_OfTIB m_pause;
    CHoverButton_OfTIB m_repeat;
    CHoverButton_OfTIB m_avi;
    CHoverSliderCtrl_OfTIB m_slider;
    CHoverComboBox_OfTIB m_combo;
    CUnitLabel m_timeLabel;
    bool m_labelBound = false;
    bool m_modeless = false;
};
