// CVisualBar: the "Visualization Bar" of the 3-D view: the streamlines' type, opacity and
// number for the automatic pictures, the streamline animation (start, speed, film), the whole
// domain turning about the chosen axes on a timer, and the fog's opacity. The settings live in
// the profile; the bar writes them and tells the document, and the 3-D view draws.
#pragma once

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/mainframe/IFrameUpdateTarget.h"

#include "platform/window/CDialog.h"
#include "platform/window/CToolTipCtrl.h"

#include <cstdint>

class CMainFrame;
class CPlot3DDoc;
class CWndPlacement;

class CVisualBar : public CDialog, public IFrameUpdateTarget
{
    DECLARE_DYNAMIC(CVisualBar)

public:
    static constexpr UINT kTemplateId = 1419;
    enum EControl : int
    {
        kLine = 1351,
        kRibbon = 1352,
        kRod = 1353,
        kOpacity = 1184,
        kStreamlineGo = 1420,
        kAnimationSpeed = 1422,
        kRotationGo = 1424,
        kRotationSpeed = 1425,
        kReverse = 1428,
        kAxisX = 1429,
        kAxisY = 1430,
        kAxisZ = 1431,
        kStreamlineCount = 1432,
        kFog = 1451,
    };
    static constexpr UINT_PTR kRotationTimer = 13125;
    static constexpr UINT kRotationPeriod = 40;
    /// The hints of a streamline look change and of a 3-D view settings change.
    static constexpr std::uint32_t kStreamlineHint = 0x80000;
    static constexpr std::uint32_t kViewSettingsHint = 0x100;
    // The sliders' ranges.
    static constexpr int kOpacityMax = 255;
    static constexpr int kSpeedRange = 100000;
    static constexpr int kFogMax = 20;
    static constexpr int kRotationSpeedMin = 1;
    static constexpr int kRotationSpeedMax = 100;
    static constexpr int kCountMin = 1;
    static constexpr int kCountMax = 9;
    // The animation speed's scale: slow at the left, 1 in the middle, fast at the right.
    static constexpr double kSlowest = 10.0;
    static constexpr double kMiddle = 1.0;
    static constexpr double kFastest = 0.1;

    /// `frame` takes the commands the bar sends it; `placement` keeps where the bar was (may be
    /// null). All three outlive the bar.
    CVisualBar(CMainFrame& frame, CPlot3DDoc& doc, CWndPlacement* placement);
    ~CVisualBar() override;

    /// Makes the bar hidden, as a modeless window of `parent` (null: a window of its own).
    BOOL CreateBar(CWnd* parent);
    BOOL OnInitDialog() override;
    /// Enter does nothing; Escape and the close box hide the bar.
    void OnOK() override {}
    void OnCancel() override;
    /// Shows the bar, or hides it and keeps where it was.
    void ShowBar(bool show);

    /// Every document update (its hint does not matter): the controls show the members, then
    /// the settings.
    void OnDocumentUpdate(IPlotUpdateReceiver* sender, std::uint32_t flags) override;
    /// The buttons' state and the controls from the settings.
    void Refresh();

    /// One tick of the rotation timer: the 3-D view turns by one step about the chosen axes.
    /// Nothing unless rotating, with an axis chosen, no step running and a 3-D view.
    void OnRotationTick();

    /// The angle of one rotation step in radians: (speed + 1) x 0.005 degrees, negative
    /// when reversed.
    static double RotationStep(int speed, bool reverse);
    /// The axis the domain turns about: the sum of the model's axes chosen, as the camera's
    /// rotation (column-major) shows them. False when no axis is chosen.
    static bool RotationAxis(const double rotation[16], bool x, bool y, bool z, double axis[3]);

    bool IsRotating() const { return m_rotating != 0; }
    int GetRotationSpeed() const { return m_rotationSpeed; }
    double GetAnimationSpeed() const { return m_animationSpeed; }
    /// The texts the buttons' tips show now.
    CString GetStreamlineGoTip() const;
    CString GetRotationGoTip() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    void OnType(UINT id);
    void OnHScroll(UINT code, UINT pos, CWnd* control);
    void OnStreamlineGo();
    void OnAvi();
    void OnRotationGo();
    void OnRotationOptions();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    /// Stores where the bar is into its placement.
    void StorePlacement();
    void SetTips();

    CMainFrame& m_frame;
    CPlot3DDoc& m_doc;
    CWndPlacement* m_placement = nullptr;
    CToolTipCtrl m_tips;
    int m_rotating = 0;
    int m_stepBusy = 0;
    int m_rotationSpeed = 50;
    UINT_PTR m_rotationTimer = 0;
    int m_reverse = 0;
    int m_x = 1;
    int m_y = 0;
    int m_z = 0;
    double m_curvature = 0;
    double m_animationSpeed = 1.0;
    bool m_created = false;
    bool m_modeless = false;
};
