// COptionsStreamtracePage: the sub-pages made and switched in the tree, the type's controls,
// the slider scales, the colouring variable's list, the count at its maximum and the
// injector.
#include "viewer/dialogs/COptionsStreamtracePage.h"

#include "viewer/dialogs/COptionsDlg.h"
#include "viewer/dialogs/SliderScales.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/reader/CPlotFileData.h"
#include "viewer/settings/CAppProfile.h"
#include "viewer/settings/CStreamtraceSettings.h"

#include "platform/CStringTable.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{

// Runs the streamline options: a main page with the type's radio buttons and four sub-pages
// switched in a tree, all editing the one CStreamtraceSettings of the profile. The main page makes
// the sub-pages while it is initialised and afterwards passes load and store on to them through
// the tree's adaptor. The type, 0 for lines, 1 for ribbons and 2 for rods, is read from the main
// page's buttons, and UpdateControls fits the sub-pages to it. Changes on a sub-page are reported
// as the main page's, whose Apply notifies the views.
constexpr const char* kStreamtracePageTemplate = "quenvale/dialogs/355-options-streamlines.json";
constexpr const char* kStreamtraceAppearanceTemplate =
    "quenvale/dialogs/356-options-streamlines-appearance.json";
constexpr const char* kStreamtraceAnimationTemplate =
    "quenvale/dialogs/357-options-streamlines-animation.json";
constexpr const char* kStreamtraceArrowheadsTemplate =
    "quenvale/dialogs/358-options-streamlines-arrowheads.json";
constexpr const char* kStreamtraceInjectorTemplate =
    "quenvale/dialogs/367-options-streamlines-injector.json";

// These ids, the titles below and the page array in COptionsStreamtracePage::OnInitDialog share
// one index, so a sub-page must be added or moved in all three alike.
constexpr unsigned int kIdsStreamtraceSubPageTitles[] = {388, 389, 390, 412};
const char* const kStreamtraceSubPageTitles[] = {"Appearance", "Animation", "Arrowheads",
                                                 "Injector"};
constexpr unsigned int kIdsStreamtraceNoVariable = 270;
constexpr unsigned int kIdsStreamtraceSizeLabels = 391;
constexpr unsigned int kIdsStreamtraceLengthLabels = 392;
constexpr unsigned int kIdsStreamtraceCountLabels = 393;
/// The scalar category of the variables with values on the walls only.
constexpr int kStreamtraceWallOnlyCategory = 4;
/// Positions of the sliders of a continuous setting.
constexpr int kStreamtraceSliderRange = 100000;
constexpr int kStreamtraceMaxOpacity = 255;
constexpr int kStreamtraceMinSize = 1;
constexpr int kStreamtraceMaxSize = 10;
constexpr std::uint32_t kStreamtraceInjectorHint = 0x4000000;

void ShowStreamtraceControl(CWnd& page, int id, bool show)
{
    // A control that the template lacks is passed over, so callers need no test of their own.
    if (CWnd* control = page.GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnableStreamtraceControl(CWnd& page, int id, bool enable)
{
    if (CWnd* control = page.GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

/// Puts the control at the top-left corner of another.
void MoveStreamtraceControlOnto(CWnd& page, int id, int onto)
{
    CWnd* control = page.GetDlgItem(id);
    CWnd* target = page.GetDlgItem(onto);
    if (!control || !target)
        return;
    CRect rect;
    target->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
    // client coordinates. The zero width and height in the call below are ignored because of
    // SWP_NOSIZE.
    page.ScreenToClient(&rect);
    control->SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

/// The curvature that puts 1 in the middle of a scale from 10 down to 0.1 (and back).
double StreamtraceSpeedCurvature()
{
    // Worked out once, on first use. The value 1 is the geometric mean of 10 and 0.1, so each half
    // of the slider covers a factor of ten.
    static const double k = ExpSliderCurvature(10.0, 1.0, 0.1);
    return k;
}

} // namespace

// What the sub-pages share

BEGIN_MESSAGE_MAP(COptionsStreamtraceSubPage, COptionsPageBase)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

COptionsStreamtraceSubPage::COptionsStreamtraceSubPage(UINT templateId, const char* resource)
    : COptionsPageBase(templateId, resource)
{
}

BOOL COptionsStreamtraceSubPage::CreateSubPage(COptionsDlg& owner, COptionsStreamtracePage& parent)
{
    // The parent is set before the window is made, because the load during creation calls
    // UpdateControls, which asks the parent for the type.
    m_parent = &parent;
    SetReportedPage(&parent);
    return CreatePage(owner, &parent);
}

CStreamtraceSettings& COptionsStreamtraceSubPage::Settings() const
{
    return *Profile().m_pStreamtrace;
}

int COptionsStreamtraceSubPage::GetType() const
{
    // The parent may itself answer -1 while none of its type buttons is checked, so callers must
    // cope with a negative type as well as 0 to 2.
    return m_parent ? m_parent->GetType() : 0;
}

void COptionsStreamtraceSubPage::OnChanged(UINT /*id*/)
{
    // Dependent controls are brought into line first, so the page already shows its new state when
    // the dialog hears of the change.
    UpdateControls();
    ReportChange();
}

void COptionsStreamtraceSubPage::OnHScroll(UINT code, UINT /*pos*/, CWnd* /*control*/)
{
    // Positions passed during a drag are ignored, so the dialog is told when the move ends and not
    // at each step.
    if (code == kEndTrack)
        ReportChange();
}

// Picks line number `type`, counted from 0, out of a text with one line per type. For
// "Diameter:\nWidth:\nDiameter:" and type 1, the first break is at 9, so the part starts at 10,
// ends before the break at 16 and gives "Width:".
CString COptionsStreamtraceSubPage::TypePart(const CString& text, int type)
{
    const std::string all = text.GetString();
    std::size_t start = 0;
    for (int part = 0; part < type && start != std::string::npos; ++part)
    {
        start = all.find('\n', start);
        if (start != std::string::npos)
            ++start;
    }
    // A negative type skips the loop and would otherwise return the first line. A type past the
    // last line ends with npos; both give an empty text.
    if (type < 0 || start == std::string::npos)
        return CString();
    const std::size_t end = all.find('\n', start);
    return CString(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

// Appearance

BEGIN_MESSAGE_MAP(COptionsStreamtracePageAppearance, COptionsStreamtraceSubPage)
    ON_CBN_SELCHANGE(COptionsStreamtracePageAppearance::kVariable, OnVariableChanged)
    ON_CBN_SELCHANGE(COptionsStreamtracePageAppearance::kRodEdges, ReportChange)
    ON_BN_CLICKED(COptionsStreamtracePageAppearance::kSolidColor, ReportChange)
END_MESSAGE_MAP()

COptionsStreamtracePageAppearance::COptionsStreamtracePageAppearance()
    : COptionsStreamtraceSubPage(kTemplateId, kStreamtraceAppearanceTemplate)
{
}

BOOL COptionsStreamtracePageAppearance::OnInitDialog()
{
    (void)m_solidColor.SubclassDlgItem(kSolidColor, this);
    m_solidColor.SetColorPtr(Profile().m_customColors.data());
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kVariable)))
    {
        // Redrawing is off while the list is filled, to avoid a repaint for each entry, and must
        // be switched on again below.
        list->SetRedraw(FALSE);
        list->ResetContent();
        (void)list->SetItemData(
            list->AddString(LoadResStringOr(kIdsStreamtraceNoVariable, "None (Solid Color)")),
            static_cast<DWORD_PTR>(static_cast<std::intptr_t>(kNoVariable)));
        // Each entry's item data is an index into m_names, so the list can show titles while the
        // settings keep names. Wall-only variables are left out of both: of A, B and C with B
        // wall-only, A gets 0 and C gets 1.
        m_names.clear();
        if (CPlot3DDoc* doc = Owner()->GetServices().document)
            for (const std::unique_ptr<CSVarDescriptor>& variable : doc->GetData().m_scalars)
                if (variable->m_category != kStreamtraceWallOnlyCategory)
                {
                    const int item = list->AddString(variable->m_title);
                    (void)list->SetItemData(item, m_names.size());
                    m_names.push_back(variable->m_name);
                }
        list->SetRedraw(TRUE);
    }
    SetUpSlider(kOpacity, 0, kStreamtraceMaxOpacity);
    SetUpSlider(kLineDiameter, kStreamtraceMinSize, kStreamtraceMaxSize);
    SetUpSlider(kRibbonWidth, 0, kStreamtraceSliderRange);
    SetUpSlider(kRodDiameter, 0, kStreamtraceSliderRange);
    // The three size sliders take the same place on the page; UpdateControls shows the one that
    // belongs to the type.
    MoveStreamtraceControlOnto(*this, kRibbonWidth, kLineDiameter);
    MoveStreamtraceControlOnto(*this, kRodDiameter, kLineDiameter);
    // Loads the values, so the list must be filled and the sliders must have their ranges by now.
    return COptionsStreamtraceSubPage::OnInitDialog();
}

void COptionsStreamtracePageAppearance::UpdateControls()
{
    // The main page calls this on its sub-pages without asking whether their creation succeeded,
    // so a page without a window has to be skipped here.
    if (!GetSafeHwnd())
        return;
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kVariable));
    const int item = list ? list->GetCurSel() : -1;
    // No selection counts as solid colour too. The test of `item` comes first because `list` may
    // be null, in which case `item` is -1.
    const bool solid =
        item < 0 || static_cast<std::intptr_t>(list->GetItemData(item)) == kNoVariable;
    EnableStreamtraceControl(*this, kSolidColor, solid);
    const int type = GetType();
    SetDlgItemText(
        kSizeLabel,
        TypePart(LoadResStringOr(kIdsStreamtraceSizeLabels, "Diameter:\nWidth:\nDiameter:"), type));
    // At most one of the three sliders is visible. With type -1 all three are hidden and the label
    // above is empty.
    ShowStreamtraceControl(*this, kLineDiameter, type == 0);
    ShowStreamtraceControl(*this, kRibbonWidth, type == 1);
    ShowStreamtraceControl(*this, kRodDiameter, type == 2);
    ShowStreamtraceControl(*this, kRodEdges, type == 2);
    ShowStreamtraceControl(*this, kRodEdgesLabel, type == 2);
}

void COptionsStreamtracePageAppearance::OnVariableChanged()
{
    UpdateControls();
    ReportChange();
}

void COptionsStreamtracePageAppearance::DoDataExchange(CDataExchange* pDX)
{
    COptionsStreamtraceSubPage::DoDataExchange(pDX);
    CStreamtraceSettings& s = Settings();
    DDX_Slider(pDX, kOpacity, s.m_opacity);
    DDX_Slider(pDX, kLineDiameter, s.m_lineDiameter);
    DDX_LinSlider(pDX, kRibbonWidth, s.m_ribbonWidth, 0.0, 1.0);
    DDX_LinSlider(pDX, kRodDiameter, s.m_rodDiameter, 0.0, 1.0);
    if (auto* edges = dynamic_cast<CComboBox*>(GetDlgItem(kRodEdges)))
    {
        if (pDX->m_bSaveAndValidate)
        {
            CString text;
            if (edges->GetCurSel() >= 0)
                (void)edges->GetLBText(edges->GetCurSel(), text);
            // The setting is the number shown in the entry, not its position. With nothing
            // selected the text stays empty and atoi gives 0.
            s.m_rodEdges = std::atoi(text.GetString());
        }
        else
        {
            // The number is looked up as text; if no entry matches, FindStringExact gives -1 and
            // the first entry is selected instead.
            CString text;
            text.Format("%d", s.m_rodEdges);
            (void)edges->SetCurSel(std::max(0, edges->FindStringExact(-1, text)));
        }
    }
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kVariable)))
    {
        if (pDX->m_bSaveAndValidate)
        {
            const int item = list->GetCurSel();
            // Row 0 is the "None" entry, so it and a missing selection both become -1, which
            // stores an empty name. The "None" entry must therefore stay first in the list.
            const auto data = item > 0 ? static_cast<std::intptr_t>(list->GetItemData(item)) : -1;
            s.m_scalarVariable = data >= 0 && data < static_cast<std::intptr_t>(m_names.size())
                                     ? m_names[static_cast<std::size_t>(data)]
                                     : CString();
        }
        else
        {
            // Stays at "None" when there is no document, when no name is stored, or when the
            // document or the list does not have the variable.
            std::intptr_t wanted = kNoVariable;
            CPlot3DDoc* doc = Owner() ? Owner()->GetServices().document : nullptr;
            if (doc && !s.m_scalarVariable.IsEmpty() && doc->FindScalarVariable(s.m_scalarVariable))
                for (std::size_t n = 0; n < m_names.size(); ++n)
                    if (m_names[n] == s.m_scalarVariable)
                        wanted = static_cast<std::intptr_t>(n);
            for (int item = 0; item < list->GetCount(); ++item)
                if (static_cast<std::intptr_t>(list->GetItemData(item)) == wanted)
                    (void)list->SetCurSel(item);
        }
    }
    if (m_solidColor.GetSafeHwnd())
    {
        if (pDX->m_bSaveAndValidate)
            s.m_solidColor = m_solidColor.GetColor();
        else
            m_solidColor.SetColor(s.m_solidColor);
    }
    // Selecting an entry from code sends no CBN_SELCHANGE, so after a load the dependent controls
    // have to be updated here.
    if (!pDX->m_bSaveAndValidate)
        UpdateControls();
}

// Animation

COptionsStreamtracePageAnimation::COptionsStreamtracePageAnimation()
    : COptionsStreamtraceSubPage(kTemplateId, kStreamtraceAnimationTemplate)
{
}

BOOL COptionsStreamtracePageAnimation::OnInitDialog()
{
    for (int id : {kMaxTracingTime, kAnimationSpeed, kParticlesFrequency, kRibbonRodLength})
        SetUpSlider(id, 0, kStreamtraceSliderRange);
    SetUpSlider(kParticleSize, kStreamtraceMinSize, kStreamtraceMaxSize);
    SetUpSlider(kCount, 1, kMaxCount);
    // Particle size and ribbon or rod length share one place, and UpdateControls shows one of them
    // at most.
    MoveStreamtraceControlOnto(*this, kRibbonRodLength, kParticleSize);
    return COptionsStreamtraceSubPage::OnInitDialog();
}

void COptionsStreamtracePageAnimation::UpdateControls()
{
    if (!GetSafeHwnd())
        return;
    const int type = GetType();
    SetDlgItemText(kSizeLabel,
                   TypePart(LoadResStringOr(kIdsStreamtraceLengthLabels,
                                            "Particle Size:\nRibbon Length:\nRod Length:"),
                            type));
    SetDlgItemText(
        kCountLabel,
        TypePart(LoadResStringOr(kIdsStreamtraceCountLabels,
                                 "Number of Particles:\nNumber of Ribbons:\nNumber of Rods:"),
                 type));
    ShowStreamtraceControl(*this, kParticleSize, type == 0);
    // Ribbons and rods use the same length slider and the same setting; only the label differs.
    ShowStreamtraceControl(*this, kRibbonRodLength, type == 1 || type == 2);
}

void COptionsStreamtracePageAnimation::DoDataExchange(CDataExchange* pDX)
{
    COptionsStreamtraceSubPage::DoDataExchange(pDX);
    CStreamtraceSettings& s = Settings();
    DDX_LinSlider(pDX, kMaxTracingTime, s.m_maxTracingTime, 0.0, 1.0);
    // This scale and the next run downwards from 10 to 0.1, with 1 at the middle position, 50000
    // of 100000.
    DDX_ExpSlider(pDX, kAnimationSpeed, s.m_animationSpeed, 10.0, 0.1, StreamtraceSpeedCurvature());
    DDX_ExpSlider(pDX, kParticlesFrequency, s.m_particlesFrequency, 10.0, 0.1,
                  StreamtraceSpeedCurvature());
    DDX_Slider(pDX, kParticleSize, s.m_particleSize);
    DDX_LinSlider(pDX, kRibbonRodLength, s.m_ribbonRodLength, 0.0, 1.0);
    // The count's slider at its right end means "as many as there are".
    int position = s.m_bUnlimitedCount ? kMaxCount : s.m_particleCount;
    // The exchange works on a local copy, so the right-end position that stands for "unlimited" is
    // not written into m_particleCount.
    DDX_Slider(pDX, kCount, position);
    if (pDX->m_bSaveAndValidate)
    {
        // At kMaxCount only the flag is set and the former count is kept; kMaxCount - 1 is still
        // stored as an ordinary count.
        s.m_bUnlimitedCount = position >= kMaxCount ? 1 : 0;
        if (!s.m_bUnlimitedCount)
            s.m_particleCount = position;
    }
    else
        UpdateControls();
}

// Arrowheads

BEGIN_MESSAGE_MAP(COptionsStreamtracePageArrowheads, COptionsStreamtraceSubPage)
    ON_CONTROL_RANGE(BN_CLICKED, COptionsStreamtracePageArrowheads::kColor,
                     COptionsStreamtracePageArrowheads::kSameAsLine, OnCheck)
    ON_CONTROL_RANGE(BN_CLICKED, COptionsStreamtracePageArrowheads::kShow,
                     COptionsStreamtracePageArrowheads::kShow, OnCheck)
END_MESSAGE_MAP()

COptionsStreamtracePageArrowheads::COptionsStreamtracePageArrowheads()
    : COptionsStreamtraceSubPage(kTemplateId, kStreamtraceArrowheadsTemplate)
{
}

BOOL COptionsStreamtracePageArrowheads::OnInitDialog()
{
    (void)m_color.SubclassDlgItem(kColor, this);
    m_color.SetColorPtr(Profile().m_customColors.data());
    SetUpSlider(kSize, 0, kStreamtraceSliderRange);
    SetUpSlider(kSpacing, 0, kStreamtraceSliderRange);
    return COptionsStreamtraceSubPage::OnInitDialog();
}

void COptionsStreamtracePageArrowheads::UpdateControls()
{
    if (!GetSafeHwnd())
        return;
    // Read from the check boxes and not from the settings, which change only on Store, so that a
    // click takes effect on the page at once.
    const bool show = IsDlgButtonChecked(kShow) == BST_CHECKED;
    const bool same = IsDlgButtonChecked(kSameAsLine) == BST_CHECKED;
    EnableStreamtraceControl(*this, kSameAsLine, show);
    EnableStreamtraceControl(*this, kSize, show);
    EnableStreamtraceControl(*this, kSpacing, show);
    // The colour can be chosen only when arrowheads are shown and do not take the line's colour.
    EnableStreamtraceControl(*this, kColor, show && !same);
    // Spacing is offered for lines only; the other arrowhead controls stay visible for each type.
    const bool line = GetType() == 0;
    ShowStreamtraceControl(*this, kSpacingLabel, line);
    ShowStreamtraceControl(*this, kSpacing, line);
}

void COptionsStreamtracePageArrowheads::OnCheck(UINT id)
{
    // Clicks on the colour button arrive here too, since the map's first range starts at kColor.
    // The update does nothing new for them, but the change still has to be reported.
    OnChanged(id);
}

void COptionsStreamtracePageArrowheads::DoDataExchange(CDataExchange* pDX)
{
    COptionsStreamtraceSubPage::DoDataExchange(pDX);
    CStreamtraceSettings& s = Settings();
    DDX_Check(pDX, kShow, s.m_bShowArrowheads);
    DDX_LinSlider(pDX, kSize, s.m_arrowheadsSize, 0.0, 1.0);
    DDX_Check(pDX, kSameAsLine, s.m_bArrowheadsLineColor);
    // Unlike the animation scales this one rises, from 0.1 to 10, again with 1 in the middle.
    DDX_ExpSlider(pDX, kSpacing, s.m_arrowheadsSpacing, 0.1, 10.0,
                  ExpSliderCurvature(0.1, 1.0, 10.0));
    if (m_color.GetSafeHwnd())
    {
        if (pDX->m_bSaveAndValidate)
            s.m_arrowheadsColor = m_color.GetColor();
        else
            m_color.SetColor(s.m_arrowheadsColor);
    }
    // Must follow the exchange of the two check boxes, because UpdateControls reads their state
    // from the window.
    if (!pDX->m_bSaveAndValidate)
        UpdateControls();
}

// Injector

BEGIN_MESSAGE_MAP(COptionsStreamtracePageInjector, COptionsStreamtraceSubPage)
    ON_CBN_SELCHANGE(COptionsStreamtracePageInjector::kInjector, ReportChange)
END_MESSAGE_MAP()

COptionsStreamtracePageInjector::COptionsStreamtracePageInjector()
    : COptionsStreamtraceSubPage(kTemplateId, kStreamtraceInjectorTemplate)
{
}

BOOL COptionsStreamtracePageInjector::OnInitDialog()
{
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kInjector)))
    {
        list->ResetContent();
        // Each entry carries its injector type as item data, and the exchange goes by that, so the
        // order of the entries does not matter.
        for (int type = 0; type < 3; ++type)
            (void)list->SetItemData(list->AddString(LoadResString(InjectorTypeTextId(type))),
                                    static_cast<DWORD_PTR>(type));
    }
    return COptionsStreamtraceSubPage::OnInitDialog();
}

void COptionsStreamtracePageInjector::DoDataExchange(CDataExchange* pDX)
{
    COptionsStreamtraceSubPage::DoDataExchange(pDX);
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kInjector));
    if (!list)
        return;
    CStreamtraceSettings& s = Settings();
    if (pDX->m_bSaveAndValidate)
    {
        const int item = list->GetCurSel();
        // Without a selection the stored type is kept, and so is m_changed from the store before.
        if (item < 0)
            return;
        const int type = static_cast<int>(list->GetItemData(item));
        // Compared before the new type overwrites the old one. Each store with a selection sets
        // the flag afresh, so a second store of the same choice clears it.
        m_changed = type != s.m_injectorType;
        s.m_injectorType = type;
    }
    else
    {
        (void)list->SetCurSel(-1);
        // The selection has just been cleared, so a stored type that no entry carries leaves the
        // list without a choice, and a later store keeps that type.
        for (int item = 0; item < list->GetCount(); ++item)
            if (static_cast<int>(list->GetItemData(item)) == s.m_injectorType)
                (void)list->SetCurSel(item);
    }
}

// The page

BEGIN_MESSAGE_MAP(COptionsStreamtracePage, COptionsPageBase)
    ON_CONTROL_RANGE(BN_CLICKED, COptionsStreamtracePage::kTypeLine,
                     COptionsStreamtracePage::kTypeRod, OnType)
END_MESSAGE_MAP()

COptionsStreamtracePage::COptionsStreamtracePage()
    : COptionsPageBase(kTemplateId, kStreamtracePageTemplate)
{
}

CStreamtraceSettings& COptionsStreamtracePage::Settings() const
{
    return *Profile().m_pStreamtrace;
}

BOOL COptionsStreamtracePage::OnInitDialog()
{
    // The sub-pages first: each loads its controls as it is made.
    COptionsStreamtraceSubPage* pages[kSubPageCount] = {&m_appearance, &m_animation, &m_arrowheads,
                                                        &m_injector};
    // A sub-page that could not be made does not stop the others; it has no window and is left out
    // of the tree below.
    for (COptionsStreamtraceSubPage* page : pages)
        (void)page->CreateSubPage(*Owner(), *this);
    COptionsPageBase::OnInitDialog();
    // The tree control gets its window from DDX_Control in the load that the base class has just
    // run, so the adaptor can be attached only now.
    m_adaptor.Attach(&m_tree, this, kPlaceholder, FALSE);
    for (int i = 0; i < kSubPageCount; ++i)
        if (pages[i]->GetSafeHwnd())
            m_adaptor.AddPage(
                LoadResStringOr(kIdsStreamtraceSubPageTitles[i], kStreamtraceSubPageTitles[i]),
                pages[i]);
    UpdateSubPages();
    return TRUE;
}

void COptionsStreamtracePage::DoDataExchange(CDataExchange* pDX)
{
    COptionsPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
    // During initialisation the adaptor has no pages yet and this is skipped, as the sub-pages
    // have already loaded themselves.
    if (m_adaptor.GetPageCount() > 0)
        m_adaptor.DoDataExchange(pDX, TRUE);
    // A stored type outside the three checks no radio, and is kept while none is checked.
    int type = Settings().m_streamlineType;
    DDX_Radio(pDX, kTypeLine, type);
    if (pDX->m_bSaveAndValidate && type >= 0)
        Settings().m_streamlineType = type;
    // The sub-pages may have loaded before any type button was checked; now that DDX_Radio has set
    // the buttons, they are fitted to the real type.
    if (!pDX->m_bSaveAndValidate)
        UpdateSubPages();
}

// Reads the buttons, so a click counts before it is stored. The ids from kTypeLine to kTypeRod
// must be consecutive and in the order of the type numbers; -1 means that none is checked.
int COptionsStreamtracePage::GetType() const
{
    for (int id = kTypeLine; id <= kTypeRod; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id - kTypeLine;
    return -1;
}

void COptionsStreamtracePage::UpdateSubPages()
{
    if (!GetSafeHwnd())
        return;
    m_appearance.UpdateControls();
    m_animation.UpdateControls();
    // The injector page is not updated, as its list does not depend on the type.
    m_arrowheads.UpdateControls();
}

void COptionsStreamtracePage::OnType(UINT /*id*/)
{
    UpdateSubPages();
    ReportChange();
}

void COptionsStreamtracePage::ShowSubPage(int index)
{
    // The index counts the pages present in the tree, so one that failed to be made shifts those
    // after it. An index out of range is ignored.
    if (index >= 0 && index < m_adaptor.GetPageCount())
        m_adaptor.SelectPage(index);
}

void COptionsStreamtracePage::Apply()
{
    // The injector's hint is added only when the injector type differed at the last store, so
    // Store must come before Apply.
    NotifyViews(CPlot3DDoc::hintStreamlineChange |
                (m_injector.HasInjectorChanged() ? kStreamtraceInjectorHint : 0u));
}
