// COptionsSectViewPage: slider set-up, the exchange with the section view settings (the size
// sliders on their scales), and the change reports.
#include "viewer/dialogs/COptionsSectViewPage.h"

#include "viewer/dialogs/SliderScales.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CAppProfile.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
// Edits the profile's section view settings through sliders, a check box and radio buttons. One
// exchange serves both load and store, clicks and finished slider moves are reported to the
// dialog, and Apply tells the views to take up the stored settings.
constexpr const char* kSectViewTemplate = "quenvale/dialogs/350-options-section-view.json";
constexpr double kMinVectorSize = 0.1;
constexpr double kMaxVectorSize = 50.0;
constexpr double kVectorSizeCurvature = 5.0;
constexpr double kMaxArrowheadSize = 2.5;
} // namespace

// The first entry covers the grid buttons from 1342 to 1344 as a range, so their ids must stay
// consecutive.
BEGIN_MESSAGE_MAP(COptionsSectViewPage, COptionsPageBase)
    ON_CONTROL_RANGE(BN_CLICKED, COptionsSectViewPage::kGridHidden,
                     COptionsSectViewPage::kGridSolver, OnClicked)
    ON_CONTROL_RANGE(BN_CLICKED, COptionsSectViewPage::kEqualSize, COptionsSectViewPage::kEqualSize,
                     OnClicked)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

COptionsSectViewPage::COptionsSectViewPage() : COptionsPageBase(kTemplateId, kSectViewTemplate)
{
}

BOOL COptionsSectViewPage::OnInitDialog()
{
    // Ranges are set before the base class loads the values; a track bar clips positions to its
    // range, by default 0 to 100, so a count of 150 would be lost.
    for (const int id : {kVectorsAlongX, kVectorsAlongY, kVectorsAlongZ})
        SetUpSlider(id, kMinVectors, kMaxVectors);
    for (const int id : {kVectorSize, kArrowheadSize})
        SetUpSlider(id, 0, kSizePositions);
    return COptionsPageBase::OnInitDialog();
}

void COptionsSectViewPage::DoDataExchange(CDataExchange* pDX)
{
    COptionsPageBase::DoDataExchange(pDX);
    CSectionViewSettings& s = *Profile().m_pSectionView;
    DDX_Slider(pDX, kVectorsAlongX, s.m_vectorsAlongX);
    DDX_Slider(pDX, kVectorsAlongY, s.m_vectorsAlongY);
    DDX_Slider(pDX, kVectorsAlongZ, s.m_vectorsAlongZ);
    DDX_ExpSlider(pDX, kVectorSize, s.m_vectorSize, kMinVectorSize, kMaxVectorSize,
                  kVectorSizeCurvature);
    // On this linear scale the middle position, 50000 of 100000, stands for 1.25.
    DDX_LinSlider(pDX, kArrowheadSize, s.m_arrowheadSize, 0.0, kMaxArrowheadSize);
    DDX_Check(pDX, kEqualSize, s.m_bVectorsEqualSize);
    // Stores the button's place in its group: 0 for kGridHidden, 2 for kGridSolver.
    DDX_Radio(pDX, kGridHidden, s.m_gridMode);
}

void COptionsSectViewPage::Apply()
{
    NotifyViews(CPlot3DDoc::hint3DViewSettings | CPlot3DDoc::hintSectionView);
}

void COptionsSectViewPage::OnClicked(UINT /*id*/)
{
    ReportChange();
}

void COptionsSectViewPage::OnHScroll(UINT code, UINT /*pos*/, CWnd* /*control*/)
{
    // The layer's sliders tell the end of every move, by mouse or key.
    if (code == kEndTrack)
        ReportChange();
}
