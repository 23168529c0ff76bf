// COptions3DViewPage: slider set-up, the exchange with the 3-D view settings, and the reports
// of clicks and of slider moves when they end.
#include "viewer/dialogs/COptions3DViewPage.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CAppProfile.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
// Exchanges the 3-D view settings with sliders, check boxes and a radio pair. DoDataExchange
// serves both directions directly on the profile's settings, so one list of controls covers
// showing and storing. The click and scroll handlers store nothing themselves: they report a
// change, and Apply tells the views.
constexpr const char* k3DViewTemplate = "quenvale/dialogs/349-options-3d-view.json";
constexpr int kMaxSectionOpacity = 255;
constexpr int kMaxFogOpacity = 20;
} // namespace

// The first range needs the ids 1333 to 1339 to stay consecutive; the wheel box, 1473, lies
// outside and has its own entry.
BEGIN_MESSAGE_MAP(COptions3DViewPage, COptionsPageBase)
    ON_CONTROL_RANGE(BN_CLICKED, COptions3DViewPage::kFastRepaint, COptions3DViewPage::kPerspective,
                     OnClicked)
    ON_CONTROL_RANGE(BN_CLICKED, COptions3DViewPage::kReverseWheel,
                     COptions3DViewPage::kReverseWheel, OnClicked)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

COptions3DViewPage::COptions3DViewPage() : COptionsPageBase(kTemplateId, k3DViewTemplate)
{
}

BOOL COptions3DViewPage::OnInitDialog()
{
    // The ranges come before the base class's set-up, whose data exchange places the thumbs: a
    // slider keeps its position within its range, so 200 would not fit the default 0 to 100.
    SetUpSlider(kSectionOpacity, 0, kMaxSectionOpacity);
    SetUpSlider(kFogOpacity, 0, kMaxFogOpacity);
    if (CWnd* smooth = GetDlgItem(kSmoothObjects))
        smooth->ShowWindow(SW_HIDE);
    return COptionsPageBase::OnInitDialog();
}

void COptions3DViewPage::DoDataExchange(CDataExchange* pDX)
{
    COptionsPageBase::DoDataExchange(pDX);
    CModelViewSettings& s = *Profile().m_pModelView;
    DDX_Slider(pDX, kSectionOpacity, s.m_sectionOpacity);
    DDX_Slider(pDX, kFogOpacity, s.m_fogOpacity);
    DDX_Check(pDX, kHighlightEdges, s.m_bHighlightEdges);
    DDX_Check(pDX, kFastRepaint, s.m_bFastRepaint);
    DDX_Check(pDX, kAxesTriad, s.m_bShowAxesTriad);
    DDX_Check(pDX, kEnclosureWireframe, s.m_bEnclosureWireframe);
    DDX_Check(pDX, kMinMax, s.m_bShowMinMax);
    // The value counts from the group's first button: 0 is orthogonal, 1 perspective.
    DDX_Radio(pDX, kOrthogonal, s.m_projection);
    DDX_Check(pDX, kReverseWheel, s.m_bReverseMouseWheel);
}

void COptions3DViewPage::Apply()
{
    NotifyViews(CPlot3DDoc::hint3DViewSettings);
}

void COptions3DViewPage::OnClicked(UINT /*id*/)
{
    ReportChange();
}

void COptions3DViewPage::OnHScroll(UINT code, UINT /*pos*/, CWnd* /*control*/)
{
    // A drag, a click beside the thumb and keys all report when they end.
    if (code == kEndTrack)
        ReportChange();
}
