// CAviFileDlg: the defaults by the film's kind, the automatic settings, the duration that
// gives the time-step film's rate, and the compression dialog.
#include "viewer/dialogs/CAviFileDlg.h"

#include "viewer/dialogs/CAviCompressionDlg.h"
#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CPlotStreamtrace.h"

#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TPoint3D.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint32_t kAviSettingsUnitsHint = 0x1000;
// Half a frame per second shows each step for two seconds. LoadDefaults uses the same two seconds
// for the duration, so the two must change together.
constexpr double kAviTimeStepFilmRate = 0.5;
constexpr int kAviSignificantDigits = 5;
} // namespace

BEGIN_MESSAGE_MAP(CAviFileDlg, CDialog)
    ON_BN_CLICKED(CAviFileDlg::kAuto, OnAuto)
    ON_BN_CLICKED(CAviFileDlg::kCompression, OnCompression)
    ON_EN_CHANGE(CAviFileDlg::kDuration, OnDurationChanged)
END_MESSAGE_MAP()

CAviFileDlg::CAviFileDlg(int mode, CPlot3DDoc* doc, AviExportSettings& settings, CUnitsTable* units,
                         CWnd* parent)
    : CDialog(kTemplateId, parent), m_mode(mode), m_doc(doc), m_stored(settings),
      m_settings(settings), m_units(units)
{
    LoadDefaults();
}

const CDialogTemplate* CAviFileDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/132-avi-file.json");
}

// Takes the longest period among the streamlines' leaves, so that the slowest one completes its
// run. A longest period of 12.3 gives 13; without a document, a group or any traced line the
// result is 1.
double CAviFileDlg::ParticleDuration() const
{
    double longest = 0.0;
    if (const CObjManGroup* group = m_doc ? m_doc->GetStreamlines() : nullptr)
        for (CObjManLeafIterator it = group->BeginLeaves(), end = group->EndLeaves();
             !it.IsEqual(end); it.Next())
            if (const auto* node = dynamic_cast<const CObjManStreamtrace*>(it.GetLeaf()))
                if (const CPlotStreamtrace* line = node->GetStreamtrace())
                    longest = std::max(longest, line->GetAnimationPeriod());
    return std::ceil(std::max(1.0, longest));
}

void CAviFileDlg::LoadDefaults()
{
    // Edits go to this copy; the caller's settings change only in OnOK.
    m_settings = m_stored;
    const int steps = m_doc ? m_doc->GetTimeStepCount() : 0;
    switch (m_mode)
    {
    case kParticles:
        m_frameRate = m_settings.particleFps;
        m_duration = ParticleDuration();
        break;
    case kTimeSteps:
        m_frameRate = kAviTimeStepFilmRate;
        // Two seconds a step: 12 steps give 24 seconds, which at 0.5 frames per second is 12
        // frames, one for each step.
        m_duration = RoundToSignificant(2.0 * steps, kAviSignificantDigits);
        break;
    default:
    {
        // The sweep's duration is the time one position is shown, and its inverse is the rate: 0.5
        // seconds gives 2 frames per second, and 30 positions then last 15 seconds. A duration of
        // zero or less falls back to a rate of 1, which also keeps the division below away from
        // zero.
        const double shown = m_doc ? m_doc->GetSectionPart().GetSectionSweepDuration() : 1.0;
        m_frameRate = shown > 0 ? 1.0 / shown : 1.0;
        const int positions = m_doc ? m_doc->GetSectionPart().GetSectionSweepCount() : 0;
        m_duration = RoundToSignificant(positions / m_frameRate, kAviSignificantDigits);
        break;
    }
    }
}

void CAviFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kDisplayScale, m_settings.bDisplayScale);
    DDX_Check(pDX, kAuto, m_settings.bAutomatic);
    DDX_Check(pDX, kTimeStamp, m_settings.bTimeStamp);
    DDX_UnitDouble(pDX, kDuration, m_duration, m_units, kTimeQuantity, false);
    // Checked on saving only, because a default may lie outside the range: with no time steps the
    // duration is 0, below kMinDuration.
    if (pDX->m_bSaveAndValidate)
        DDV_MinMaxDouble(pDX, m_duration, kMinDuration, kMaxDuration);
    DDX_Double(pDX, kFrameRate, m_frameRate, false);
    // The range applies just where the user can type a rate, the same condition under which
    // ApplyAuto enables the box. Rates worked out for the other kinds may well be below 1.
    if (pDX->m_bSaveAndValidate && m_mode == kParticles && !m_settings.bAutomatic)
        DDV_MinMaxDouble(pDX, m_frameRate, 1.0, 100.0);
}

BOOL CAviFileDlg::OnInitDialog()
{
    // Filling the duration box can raise its change notice, and OnDurationChanged would then
    // replace the time-step film's rate before the user has typed anything.
    m_loading = true;
    const BOOL result = CDialog::OnInitDialog();
    (void)m_durationLabel.Bind(this, kDurationLabel, kTimeQuantity, m_units, this);
    m_durationLabel.UpdateUnit();
    m_loading = false;
    ApplyAuto();
    // The length of a section film follows from the sweep's positions and their time, so it is
    // shown but cannot be edited.
    if (CWnd* duration = GetDlgItem(kDuration))
        duration->EnableWindow(m_mode != kSectionPositions);
    if (CWnd* stamp = GetDlgItem(kTimeStamp))
        stamp->EnableWindow(m_doc && m_doc->GetTimeStepCount() > 1);
    return result;
}

void CAviFileDlg::ApplyAuto()
{
    // Taken before ResetDefaults rewrites the settings, so that the enabling below follows the
    // user's choice. For section positions the automatic choice resets nothing and only locks the
    // controls.
    const bool automatic = m_settings.bAutomatic != 0;
    if (automatic && (m_mode == kParticles || m_mode == kTimeSteps))
    {
        m_settings.ResetDefaults(m_mode == kParticles, m_mode == kTimeSteps);
        if (m_mode == kParticles)
        {
            m_frameRate = m_settings.particleFps;
            m_loading = true;
            SetDlgItemDouble(this, kFrameRate, m_frameRate);
            m_loading = false;
        }
    }
    if (CWnd* rate = GetDlgItem(kFrameRate))
        rate->EnableWindow(m_mode == kParticles && !automatic);
    if (CWnd* compression = GetDlgItem(kCompression))
        compression->EnableWindow(!automatic);
}

void CAviFileDlg::OnAuto()
{
    m_settings.bAutomatic = IsDlgButtonChecked(kAuto) ? 1 : 0;
    ApplyAuto();
}

void CAviFileDlg::OnCompression()
{
    // The dialog works on this local choice by reference, so it must be declared before the
    // dialog. The record is rewritten only on OK.
    TAviCompression compression = CAviCompressionDlg::FromOptions(m_settings.compressOptions);
    CAviCompressionDlg dialog(compression, this);
    if (dialog.DoModal() == IDOK)
        CAviCompressionDlg::ToOptions(compression, m_settings.compressOptions);
}

// Keeps the number of frames equal to the number of time steps: 12 steps over 6 seconds give 2
// frames per second. While the text is unreadable or out of range, as it may be halfway through
// typing, the last rate stays. The rate goes to the control only; m_frameRate takes it at the next
// UpdateData.
void CAviFileDlg::OnDurationChanged()
{
    if (m_loading || m_mode != kTimeSteps || !m_doc)
        return;
    double duration = 0;
    if (!GetDlgItemUnitDouble(this, kDuration, duration, m_units, kTimeQuantity, false) ||
        duration < kMinDuration || duration > kMaxDuration)
        return;
    SetDlgItemDouble(this, kFrameRate, m_doc->GetTimeStepCount() / duration);
}

void CAviFileDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A section film's rate has no place in the settings; the caller gets it from GetFrameRate.
    if (m_mode == kParticles)
        m_settings.particleFps = m_frameRate;
    else if (m_mode == kTimeSteps)
        m_settings.timeStepFps = m_frameRate;
    m_stored = m_settings;
    EndDialog(IDOK);
}

void CAviFileDlg::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CAviFileDlg::OnUnitsChanged()
{
    if (m_doc)
        m_doc->NotifyViews(nullptr, kAviSettingsUnitsHint);
    // The label and values change to the new unit first and are then written to the controls, with
    // m_loading set so that this does not count as the user's typing.
    m_durationLabel.UpdateUnit();
    LoadDefaults();
    m_loading = true;
    (void)UpdateData(FALSE);
    m_loading = false;
    // LoadDefaults has brought back the stored automatic flag as well, so the enabling must be
    // worked out again.
    ApplyAuto();
}
