// CAviFileDlg: "AVI File Settings" of a film: its duration and frame rate (by the film's kind:
// streamline particles, time steps or section positions), the scale and time stamp overlays,
// the automatic settings and the compression. It edits a copy of the AVI settings and stores
// it back on OK; the caller then takes the duration and the frame rate.
#pragma once

#include "viewer/settings/CMiscSettings.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/window/CDialog.h"

class CPlot3DDoc;
class CUnitsTable;

class CAviFileDlg : public CDialog, public IUnitLabelListener
{
public:
    static constexpr UINT kTemplateId = 132;
    enum EControl : int
    {
        kCompression = 1031,
        kDuration = 1032,
        kFrameRate = 1033,
        kDisplayScale = 1034,
        kAuto = 1035,
        kDurationLabel = 1364,
        kTimeStamp = 1418,
    };
    /// The film's kinds.
    enum EMode : int
    {
        kParticles = 0,
        kTimeSteps = 1,
        kSectionPositions = 2,
    };
    static constexpr int kTimeQuantity = 23;
    static constexpr double kMinDuration = 0.1;
    static constexpr double kMaxDuration = 1000.0;

    /// A film of `mode` over `doc` (may be null), its settings `settings` (stored back on OK),
    /// the duration shown in the display unit of Time of `units` (may be null).
    CAviFileDlg(int mode, CPlot3DDoc* doc, AviExportSettings& settings, CUnitsTable* units,
                CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // IUnitLabelListener
    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

    /// The film's length in seconds and its frame rate, as the user left them.
    double GetDuration() const { return m_duration; }
    double GetFrameRate() const { return m_frameRate; }
    /// The compression the settings hold now.
    const AviExportSettings& GetSettings() const { return m_settings; }

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAuto();
    void OnCompression();
    void OnDurationChanged();
    DECLARE_MESSAGE_MAP()

private:
    /// The settings copied in and the duration and frame rate the film's kind gives.
    void LoadDefaults();
    void ApplyAuto();
    /// The longest particle animation of the document's streamlines, whole seconds, >= 1.
    double ParticleDuration() const;

    int m_mode;
    CPlot3DDoc* m_doc;
    AviExportSettings& m_stored;
    AviExportSettings m_settings;
    CUnitsTable* m_units;
    double m_duration = 1.0;
    double m_frameRate = 1.0;
    CUnitLabel m_durationLabel;
    bool m_loading = false;
};
