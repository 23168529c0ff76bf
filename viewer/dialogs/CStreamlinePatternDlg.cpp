// CStreamlinePatternDlg: the defaults from the source object and the domain, the two pages and
// their unit labels, the seed patterns, the clipping to the domain and the group they make.
#include "viewer/dialogs/CStreamlinePatternDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/ChangeNotification.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CSpinButtonCtrl.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr const char* kPatternTemplate = "quenvale/dialogs/161-streamline-pattern.json";
constexpr const char* kPatternRectTemplate =
    "quenvale/dialogs/158-streamline-pattern-rectangular.json";
constexpr const char* kPatternCirTemplate = "quenvale/dialogs/157-streamline-pattern-circular.json";
/// The units table's quantity of lengths.
constexpr int kPatternLengthQuantity = 9;
constexpr int kPatternDigits = 6;

/// A length in SI shown in the display unit, to six significant digits.
double PatternShown(const CUnitsTable& units, double value)
{
    // Rounding comes after the conversion, so the six digits count in the unit the user sees:
    // 1234.5678 shows as 1234.57.
    return RoundToSignificant(units.ToDisplay(kPatternLengthQuantity, value, false),
                              kPatternDigits);
}

/// A length field: shown in the display unit, read back into SI.
void DDX_PatternLength(CDataExchange* pDX, int id, double& value, const CUnitsTable& units)
{
    // When saving, the field supplies the number and 0.0 is only a placeholder. The SI value is
    // replaced by what the field shows, so a saved length carries the display rounding.
    double shown = pDX->m_bSaveAndValidate ? 0.0 : PatternShown(units, value);
    DDX_Text(pDX, id, shown);
    if (pDX->m_bSaveAndValidate)
        value = units.FromDisplay(kPatternLengthQuantity, shown, false);
}

/// A count field bounded by its spin's range.
void DDX_PatternCount(CDataExchange* pDX, int id, int& value, int low, int high)
{
    // The range check directly follows the transfer of the same field, so that a failure is
    // reported for that control.
    DDX_Text(pDX, id, value);
    DDV_MinMaxInt(pDX, value, low, high);
}

/// The axis across which the box has no extent (X, Y, Z in that order); -1 when none.
int PatternFlatAxis(const TPoint3D& low, const TPoint3D& high)
{
    // The comparison is exact, so a very thin box is not flat. A box from (0, 0, 5) to (3, 4, 5)
    // gives 2; one flat along several axes gives the first of them.
    for (int a = 0; a < 3; ++a)
        if (low[a] == high[a])
            return a;
    return -1;
}

/// The box of a component node; false for other nodes or a node without a box.
bool PatternComponentBox(const CObjManNode* source, TPoint3D& low, TPoint3D& high)
{
    // The cast yields null for a null source as well, so GetBoundingBox is called only on a real
    // component. Callers may use low and high only after true.
    return dynamic_cast<const CObjManComp*>(source) && source->GetBoundingBox(low, high, false);
}

} // namespace

/// A page's control changed its value: the dialog offers Apply.
static void ReportPatternPageChange(const CDialog& page, CDialog* owner, UINT nID, int nCode,
                                    AFX_CMDHANDLERINFO* info)
{
    // A non-null info means the framework is only looking for a handler, not delivering a command,
    // so it must not count as a change. The cast also covers a page whose owner is not set yet.
    if (!info && nID != 0 &&
        IsChangeNotification(&page, static_cast<int>(nID), static_cast<UINT>(nCode)))
        if (auto* dialog = dynamic_cast<CStreamlinePatternDlg*>(owner))
            dialog->SetModified();
}

TStreamlinePatternSettings& GetStreamlinePatternSettings()
{
    // Built on the first call and shared by every later dialog. The dialog and its pages write
    // into this object directly, so values already read from the fields survive a Cancel.
    static TStreamlinePatternSettings settings;
    return settings;
}

// The rectangular page

CStrmlnPatRectPage::CStrmlnPatRectPage(TStreamlinePatternSettings& settings, CUnitsTable& units)
    : CDialog(kTemplateId, nullptr), m_settings(settings), m_units(units)
{
}

const CDialogTemplate* CStrmlnPatRectPage::GetDialogTemplate()
{
    return FindViewerDialogTemplate(kPatternRectTemplate);
}

BOOL CStrmlnPatRectPage::CreatePage(CDialog& owner)
{
    // The owner is stored before Create, because controls can send notifications while the window
    // is being set up and OnCmdMsg passes them on to the owner.
    m_owner = &owner;
    return Create(kTemplateId, &owner);
}

BOOL CStrmlnPatRectPage::OnInitDialog()
{
    // The template texts are taken before UpdateAxisLabels overwrites them, as their placeholders
    // would be lost afterwards. The first label of each kind supplies the format for both axes.
    m_sizeFormat = GetDlgItemText(kSize1Label);
    m_countFormat = GetDlgItemText(kCount1Label);
    (void)m_sizeLabels[0].Bind(this, kSize1Label, kPatternLengthQuantity, &m_units, this);
    (void)m_sizeLabels[1].Bind(this, kSize2Label, kPatternLengthQuantity, &m_units, this);
    // The range limits the spin's arrows; a typed number is checked against the same constants in
    // DoDataExchange.
    for (int spin : {kCount1Spin, kCount2Spin})
        if (auto* control = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(spin)))
            control->SetRange32(kMinCount, kMaxCount);
    UpdateAxisLabels();
    return CDialog::OnInitDialog();
}

void CStrmlnPatRectPage::SetNormalAxis(int axis)
{
    if (axis < 0 || axis > 2 || axis == m_axes[2])
        return;
    // The swap keeps the three entries a permutation of X, Y and Z. From {1, 2, 0}, choosing Y
    // gives {0, 2, 1}: X moves into Y's place and Z stays the second in-plane axis.
    for (int i = 0; i < 2; ++i)
        if (m_axes[i] == axis)
            m_axes[i] = m_axes[2];
    m_axes[2] = axis;
    UpdateAxisLabels();
}

void CStrmlnPatRectPage::UpdateAxisLabels()
{
    // The axes can be set before the window exists, as ApplyDefaults does; the letters are then
    // written when OnInitDialog runs.
    if (!GetSafeHwnd())
        return;
    const int countLabels[2] = {kCount1Label, kCount2Label};
    for (int i = 0; i < 2; ++i)
    {
        CString size;
        // The second argument is itself "%s", so this pass fills in the axis letter and leaves a
        // placeholder for the unit. For Y the fallback becomes "Y size (%s)", which the label
        // completes in UpdateUnit.
        size.Format(m_sizeFormat.IsEmpty() ? "%s size (%s)" : m_sizeFormat.GetString(),
                    CPlot3DDoc::AxisLetter(m_axes[i]), "%s");
        m_sizeLabels[i].SetFormat(size);
        m_sizeLabels[i].UpdateUnit();
        CString count;
        count.Format(m_countFormat.IsEmpty() ? "Count along %s axis" : m_countFormat.GetString(),
                     CPlot3DDoc::AxisLetter(m_axes[i]));
        SetDlgItemText(countLabels[i], count);
    }
}

void CStrmlnPatRectPage::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_sizeLabels)
        label.UpdateUnit();
}

void CStrmlnPatRectPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_PatternLength(pDX, kSize1, m_settings.sizes[0], m_units);
    DDX_PatternLength(pDX, kSize2, m_settings.sizes[1], m_units);
    DDX_PatternCount(pDX, kCount1, m_settings.counts[0], kMinCount, kMaxCount);
    DDX_PatternCount(pDX, kCount2, m_settings.counts[1], kMinCount, kMaxCount);
    DDX_Check(pDX, kSuppressInterior, m_settings.suppressInterior);
}

BOOL CStrmlnPatRectPage::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                  AFX_CMDHANDLERINFO* pHandlerInfo)
{
    ReportPatternPageChange(*this, m_owner, nID, nCode, pHandlerInfo);
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The fields are read while the old unit still applies, bringing the lengths into SI. Reading them
// after the switch would take the old numbers as values in the new unit.
void CStrmlnPatRectPage::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CStrmlnPatRectPage::OnUnitsChanged()
{
    // The stored SI lengths are now written back in the new unit, so the size in space stays the
    // same while the numbers change.
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

// The circular page

CStrmlnPatCirPage::CStrmlnPatCirPage(TStreamlinePatternSettings& settings, CUnitsTable& units)
    : CDialog(kTemplateId, nullptr), m_settings(settings), m_units(units)
{
}

const CDialogTemplate* CStrmlnPatCirPage::GetDialogTemplate()
{
    return FindViewerDialogTemplate(kPatternCirTemplate);
}

BOOL CStrmlnPatCirPage::CreatePage(CDialog& owner)
{
    m_owner = &owner;
    return Create(kTemplateId, &owner);
}

BOOL CStrmlnPatCirPage::OnInitDialog()
{
    (void)m_diameterLabel.Bind(this, kDiameterLabel, kPatternLengthQuantity, &m_units, this);
    m_diameterLabel.UpdateUnit();
    // The spin bounds match the checks in DoDataExchange. Spokes start at 2, while rings may be 1,
    // which MakeCircularSeeds treats as a rim without a centre seed.
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kSpokesSpin)))
        spin->SetRange32(kMinSpokes, kMaxCount);
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kRingsSpin)))
        spin->SetRange32(kMinRings, kMaxCount);
    return CDialog::OnInitDialog();
}

void CStrmlnPatCirPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_PatternLength(pDX, kDiameter, m_settings.diameter, m_units);
    DDX_PatternCount(pDX, kSpokes, m_settings.spokes, kMinSpokes, kMaxCount);
    DDX_PatternCount(pDX, kRings, m_settings.rings, kMinRings, kMaxCount);
}

BOOL CStrmlnPatCirPage::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                 AFX_CMDHANDLERINFO* pHandlerInfo)
{
    ReportPatternPageChange(*this, m_owner, nID, nCode, pHandlerInfo);
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// As on the rectangular page, the diameter must be stored in SI before the unit switches.
void CStrmlnPatCirPage::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CStrmlnPatCirPage::OnUnitsChanged()
{
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

// The dialog

BEGIN_MESSAGE_MAP(CStreamlinePatternDlg, CDialog)
    ON_BN_CLICKED(CStreamlinePatternDlg::kApply, OnApply)
    ON_COMMAND_RANGE(CStreamlinePatternDlg::kNormalX, CStreamlinePatternDlg::kNormalZ, OnNormal)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CStreamlinePatternDlg::CStreamlinePatternDlg(CPlot3DDoc& doc, CUnitsTable& units,
                                             CObjManNode* source, CWnd* parent)
    : CDialog(kTemplateId, parent), m_doc(doc), m_units(units),
      m_source(source ? source : doc.GetCurrentObject()),
      m_settings(GetStreamlinePatternSettings()), m_rectPage(m_settings, units),
      m_cirPage(m_settings, units)
{
}

CStreamlinePatternDlg::~CStreamlinePatternDlg() = default;

const CDialogTemplate* CStreamlinePatternDlg::GetDialogTemplate()
{
    return FindViewerDialogTemplate(kPatternTemplate);
}

void CStreamlinePatternDlg::ApplyDefaults(TStreamlinePatternSettings& s, CStrmlnPatRectPage* page,
                                          const CObjManNode* source, const CPlot3DDoc& doc)
{
    // The first two points are the domain's low and high corners; the third serves as its centre
    // below.
    const std::array<TPoint3D, 3>& domain = doc.GetDomainBox();
    double extent[3];
    for (int a = 0; a < 3; ++a)
        extent[a] = domain[1][a] - domain[0][a];
    TPoint3D low;
    TPoint3D high;
    // The result is true only for a component with a box, so flat stays -1 for other sources and
    // the settings of the last pattern are mostly kept.
    const bool component = PatternComponentBox(source, low, high);
    const int flat = component ? PatternFlatAxis(low, high) : -1;

    // Circular: the diameter across a flat component's face.
    if (flat >= 0)
    {
        // u and v are the two axes other than the flat one. For a face of 10 by 4 the diameter
        // becomes 0.8 * 4 = 3.2, whatever the last pattern used.
        const int u = flat == 2 ? 1 : (flat + 1) % 3;
        const int v = flat == 2 ? 0 : (flat + 2) % 3;
        s.diameter = 0.8 * std::min(high[u] - low[u], high[v] - low[v]);
        s.spokes = 4;
        s.rings = 1;
    }
    // Without a flat component, only a diameter that was never set gets a default: the shorter of
    // the domain's X and Y extents. A domain of 20 by 10 gives 10.
    if (s.diameter == TStreamlinePatternSettings::kUnset)
        s.diameter = std::fabs(extent[0]) <= std::fabs(extent[1]) ? extent[0] : extent[1];

    // Rectangular: the face less a margin of a tenth of its smaller side on each side.
    if (flat >= 0 && page)
    {
        // The normal must be set first, since GetAxis then names the face's two axes in the order
        // of the page's fields. For a 10 by 4 face the margin is 0.2 * 4 = 0.8 in total, so the
        // sizes are 9.2 and 3.2.
        page->SetNormalAxis(flat);
        const double e1 = high[page->GetAxis(0)] - low[page->GetAxis(0)];
        const double e2 = high[page->GetAxis(1)] - low[page->GetAxis(1)];
        const double margin = 0.2 * std::min(std::fabs(e1), std::fabs(e2));
        s.sizes[0] = e1 - margin;
        s.sizes[1] = e2 - margin;
        s.counts[0] = 2;
        s.counts[1] = 2;
    }
    // Only the first size carries the unset mark, so testing it decides for both.
    if (s.sizes[0] == TStreamlinePatternSettings::kUnset)
        s.sizes[0] = s.sizes[1] =
            std::fabs(extent[0]) <= std::fabs(extent[1]) ? extent[0] : extent[1];

    // The position: just in front of a flat component's face, towards the domain's centre.
    TPoint3D objectLow;
    TPoint3D objectHigh;
    // A source of another kind with a box still centres the pattern on itself, but leaves the
    // normal as it was.
    if (component || (source && source->GetBoundingBox(objectLow, objectHigh, false)))
    {
        if (component)
        {
            objectLow = low;
            objectHigh = high;
        }
        for (int a = 0; a < 3; ++a)
            s.position[a] = 0.5 * (objectLow[a] + objectHigh[a]);
        if (flat >= 0)
        {
            // The plane is moved off the face by a thousandth of the domain's shortest extent.
            // With extents 20, 10 and 5 that is 0.005: a face at x = 0 with the domain's centre at
            // x = 10 puts the plane at x = 0.005. The min and max keep it from passing the
            // domain's boundary.
            s.normal = flat;
            int smallest = 0;
            for (int a = 1; a < 3; ++a)
                if (std::fabs(extent[a]) < std::fabs(extent[smallest]))
                    smallest = a;
            const double offset = 0.001 * extent[smallest];
            const double face = low[flat];
            s.position[flat] = domain[2][flat] > face ? std::min(face + offset, domain[1][flat])
                                                      : std::max(face - offset, domain[0][flat]);
        }
    }
    // The mark sits in x alone. It remains only if no source has supplied a position and none is
    // left from an earlier opening.
    if (s.position.x == TStreamlinePatternSettings::kUnset)
        s.position = domain[2];
    // The page's axes follow the stored normal even when no flat component set it, because a new
    // page starts with X as its normal.
    if (page)
        page->SetNormalAxis(s.normal);
}

BOOL CStreamlinePatternDlg::OnInitDialog()
{
    // The defaults once, from the source and the domain; a later unit change converts what
    // the fields hold instead.
    ApplyDefaults(m_settings, &m_rectPage, m_source, m_doc);
    (void)m_rectPage.CreatePage(*this);
    (void)m_cirPage.CreatePage(*this);
    // The stored normal and the page's axes have to agree, since CreateGroup takes the in-plane
    // axes from the page and not from the settings.
    m_rectPage.SetNormalAxis(m_settings.normal);
    m_rectPage.UpdateAxisLabels();
    (void)m_positionLabel.Bind(this, kPositionLabel, kPatternLengthQuantity, &m_units, this);
    // The base call loads the fields and ties m_selector to its combo box, which has to happen
    // before the adaptor is attached to it. The adaptor has no pages yet, so that exchange skips
    // it; the pages load their own fields when they are created.
    CDialog::OnInitDialog();
    m_positionLabel.UpdateUnit();
    m_rectPage.UpdateUnitLabels();
    m_cirPage.UpdateUnitLabels();
    m_adaptor.Attach(&m_selector, this, kPlaceholder, FALSE);
    m_adaptor.AddPage("Rectangular", &m_rectPage);
    m_adaptor.AddPage("Circular", &m_cirPage);
    // The clamp keeps the stored kind within the two pages, whose order of adding must match: 0
    // rectangular, 1 circular.
    m_adaptor.SelectPage(std::clamp(m_settings.kind, 0, 1));
    // The main window stays disabled while the dialog exists; OnDestroy enables it again.
    if (CWnd* main = AfxGetMainWnd())
        main->EnableWindow(FALSE);
    // The defaults count as a change, so Apply is available at once and the pattern can be made
    // without any edit.
    SetModified();
    return TRUE;
}

void CStreamlinePatternDlg::OnDestroy()
{
    if (CWnd* main = AfxGetMainWnd())
        main->EnableWindow(TRUE);
}

void CStreamlinePatternDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kKind, m_selector);
    if (pDX->m_bSaveAndValidate)
    {
        // The selector reports -1 when nothing is selected, which is stored as the rectangular
        // kind.
        m_settings.kind = std::max(0, m_selector.GetCurSel());
        // The pages exchange through the same pDX, so one UpdateData call covers the dialog and
        // its pages. The count is zero only until OnInitDialog has added them.
        if (m_adaptor.GetPageCount() > 0)
            m_adaptor.DoDataExchange(pDX, FALSE);
    }
    else if (m_adaptor.GetPageCount() > 0)
        m_adaptor.DoDataExchange(pDX, TRUE);
    // The index within the radio group is the axis number, so the buttons must stay in the order
    // X, Y, Z.
    DDX_Radio(pDX, kNormalX, m_settings.normal);
    DDX_PatternLength(pDX, kPositionX, m_settings.position.x, m_units);
    DDX_PatternLength(pDX, kPositionY, m_settings.position.y, m_units);
    DDX_PatternLength(pDX, kPositionZ, m_settings.position.z, m_units);
}

BOOL CStreamlinePatternDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                     AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Apply, OK and Cancel are left out because their clicks arrive here before their handlers
    // run. Marking a change for them would defeat the tests of m_modified in OnApply and OnOK.
    if (!pHandlerInfo && nID != 0 && nID != kApply && nID != IDOK && nID != IDCANCEL &&
        IsChangeNotification(this, static_cast<int>(nID), static_cast<UINT>(nCode)))
        SetModified();
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CStreamlinePatternDlg::SetModified()
{
    m_modified = true;
    // The flag is set even without a window; the button is looked up only once the dialog has one.
    if (CWnd* apply = GetSafeHwnd() ? GetDlgItem(kApply) : nullptr)
        apply->EnableWindow(TRUE);
}

void CStreamlinePatternDlg::OnNormal(UINT id)
{
    // The three button ids are consecutive, so the difference gives the axis: 1257 - 1255 = 2 for
    // Z. The page swaps its axes at once, and its labels then name the new in-plane pair.
    m_settings.normal = static_cast<int>(id - kNormalX);
    m_rectPage.SetNormalAxis(m_settings.normal);
    SetModified();
}

// The position is read in the old unit here and written back in the new one by OnUnitsChanged.
void CStreamlinePatternDlg::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CStreamlinePatternDlg::OnUnitsChanged()
{
    // The views are told as well, since the units table is shared beyond this dialog.
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintUnits);
    m_positionLabel.UpdateUnit();
    m_rectPage.UpdateUnitLabels();
    m_cirPage.UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

void CStreamlinePatternDlg::OnApply()
{
    // The order matters: the fields must be read before the group is made from the settings. If
    // either step fails or the user declines, the change mark stays and Apply can be used again.
    if (!m_modified || !UpdateData(TRUE) || !CreateGroup())
        return;
    m_modified = false;
    if (CWnd* apply = GetDlgItem(kApply))
        apply->EnableWindow(FALSE);
}

void CStreamlinePatternDlg::OnOK()
{
    // When the last Apply already made exactly this pattern, OK only closes, so the group is not
    // removed and traced a second time.
    if (m_created && !m_modified)
    {
        EndDialog(IDOK);
        return;
    }
    // A failed read, or a pattern that was not made, leaves the dialog open for corrections.
    if (!UpdateData(TRUE) || !CreateGroup())
        return;
    EndDialog(IDOK);
}

std::vector<TPoint3D> CStreamlinePatternDlg::MakeRectangularSeeds(const TPoint3D& position,
                                                                  const int axes[3],
                                                                  const double sizes[2],
                                                                  const int counts[2],
                                                                  bool suppressInterior)
{
    std::vector<TPoint3D> seeds;
    if (counts[0] < 1 || counts[1] < 1)
        return seeds;
    double start[2];
    double step[2];
    for (int i = 0; i < 2; ++i)
    {
        // A single seed along an axis sits at the centre and ignores the size. Otherwise the seeds
        // span the size with both ends included: centre 0, size 10 and count 3 give -5, 0 and 5.
        start[i] = position[axes[i]];
        step[i] = 0.0;
        if (counts[i] > 1)
        {
            start[i] -= sizes[i] / 2;
            step[i] = sizes[i] / (counts[i] - 1);
        }
    }
    auto at = [&](double first, double second)
    {
        // Starting from a copy of the position keeps the coordinate along the normal, so the seeds
        // stay on the plane.
        TPoint3D p = position;
        p[axes[0]] = first;
        p[axes[1]] = second;
        seeds.push_back(p);
    };
    // With two seeds or fewer along either axis every seed lies on the border, so the full grid
    // below already gives the right result.
    if (suppressInterior && counts[0] > 2 && counts[1] > 2)
    {
        // The four corners belong to two edges each, hence the 4 subtracted: counts 4 and 3 give 8
        // + 6 - 4 = 10 seeds instead of 12.
        seeds.reserve(static_cast<std::size_t>(2 * counts[0] + 2 * counts[1] - 4));
        for (int i = 0; i < counts[0]; ++i)
        {
            at(start[0] + i * step[0], start[1]);
            at(start[0] + i * step[0], start[1] + sizes[1]);
        }
        // The first and last rows are skipped because the loop above placed the corners; including
        // them would duplicate four seeds.
        for (int j = 1; j < counts[1] - 1; ++j)
        {
            at(start[0], start[1] + j * step[1]);
            at(start[0] + sizes[0], start[1] + j * step[1]);
        }
        return seeds;
    }
    seeds.reserve(static_cast<std::size_t>(counts[0]) * static_cast<std::size_t>(counts[1]));
    for (int i = 0; i < counts[0]; ++i)
        for (int j = 0; j < counts[1]; ++j)
            at(start[0] + i * step[0], start[1] + j * step[1]);
    return seeds;
}

std::vector<TPoint3D> CStreamlinePatternDlg::MakeCircularSeeds(const TPoint3D& position, int normal,
                                                               double diameter, int spokes,
                                                               int rings)
{
    std::vector<TPoint3D> seeds;
    if (spokes < 1 || rings < 1)
        return seeds;
    // These are the two axes of the plane: Z and Y for normal X, X and Z for normal Y, X and Y for
    // normal Z.
    const int cosAxis = normal == 0 ? 2 : 0;
    const int sinAxis = normal == 1 ? 2 : 1;
    // With more than one ring the first is the centre seed, leaving one step fewer along the
    // radius. For diameter 2, one ring gives seeds at radius 1 only; three rings give the centre
    // and radii 0.5 and 1, so 4 spokes make 1 + 4 * 2 = 9 seeds.
    const int steps = rings > 1 ? rings - 1 : rings;
    const double step = diameter / 2 / steps;
    seeds.reserve(static_cast<std::size_t>(spokes) * static_cast<std::size_t>(steps) + 1);
    // The centre is added once, outside the spoke loop, as otherwise each spoke would repeat it.
    if (rings > 1)
        seeds.push_back(position);
    for (int i = 0; i < spokes; ++i)
    {
        // Dividing by the number of spokes leaves out the full turn, which would repeat the first
        // spoke. Four spokes lie at 0, 90, 180 and 270 degrees.
        const double angle = 2 * std::numbers::pi * i / spokes;
        TPoint3D p = position;
        for (int k = 1; k <= steps; ++k)
        {
            p[cosAxis] += step * std::cos(angle);
            p[sinAxis] += step * std::sin(angle);
            seeds.push_back(p);
        }
    }
    return seeds;
}

int CStreamlinePatternDlg::ClipSeeds(std::vector<TPoint3D>& seeds, const TPoint3D& low,
                                     const TPoint3D& high)
{
    double tolerance[3];
    // The tolerance scales with each axis, so it works for domains of any size; an axis without
    // extent gets zero and accepts exact matches only.
    for (int a = 0; a < 3; ++a)
        tolerance[a] = 1e-6 * (high[a] - low[a]);
    const auto outside = [&](const TPoint3D& p)
    {
        // The negated test also drops a coordinate that is not a number, as every comparison with
        // it is false.
        for (int a = 0; a < 3; ++a)
            if (!(p[a] >= low[a] - tolerance[a] && p[a] <= high[a] + tolerance[a]))
                return true;
        return false;
    };
    const std::size_t before = seeds.size();
    seeds.erase(std::remove_if(seeds.begin(), seeds.end(), outside), seeds.end());
    // The kept seeds are pulled inside by the same tolerance, so none lies on the boundary. In a
    // box from 0 to 10 the tolerance is 0.00001: a seed at 10.000005 is kept and moved to 9.99999.
    for (TPoint3D& p : seeds)
        for (int a = 0; a < 3; ++a)
            p[a] = std::clamp(p[a], low[a] + tolerance[a], high[a] - tolerance[a]);
    return static_cast<int>(before - seeds.size());
}

CObjManGroup* CStreamlinePatternDlg::CreatePatternGroup(CPlot3DDoc& doc,
                                                        const std::vector<TPoint3D>& seeds,
                                                        CObjManGroup* previous)
{
    CObjManGroupStreamtrace* lines = doc.GetStreamlines();
    // These checks come before BeginStateChange, so a refusal leaves no state change open and the
    // previous group untouched.
    if (!lines || seeds.empty() || !doc.GetTracingContext())
        return nullptr;
    doc.BeginStateChange(CPlot3DDoc::partStreamlines);
    // The group of the last Apply, unless the user removed it since.
    if (previous && lines->IndexOfChild(previous) >= 0)
        doc.GetStreamlinePart().RemoveStreamlineGroup(previous);
    auto made = std::make_unique<CObjManGroupStreamtrace>();
    made->SetName(lines->MakeUniqueChildName("Group", false));
    // The tree takes ownership of the group; from here on only the returned plain pointer is used,
    // and the caller keeps it for the next replacement.
    auto* group = static_cast<CObjManGroup*>(lines->InsertChild(std::move(made)));
    // The update is nested inside the state change and must end before it, with all streamlines
    // created between the two calls.
    doc.BeginUpdate();
    doc.NotifyViews(nullptr, CPlot3DDoc::hintStreamlines);
    for (const TPoint3D& seed : seeds)
        (void)doc.GetStreamlinePart().CreateStreamline(nullptr, group, nullptr, false, &seed,
                                                       false);
    doc.EndUpdate(true);
    doc.EndStateChange();
    return group;
}

bool CStreamlinePatternDlg::CreateGroup()
{
    std::vector<TPoint3D> seeds;
    // Only the values of the selected kind are used. Kinds other than 1 take the rectangular
    // branch.
    if (m_settings.kind == 1)
        seeds = MakeCircularSeeds(m_settings.position, m_settings.normal, m_settings.diameter,
                                  m_settings.spokes, m_settings.rings);
    else
    {
        const int axes[3] = {m_rectPage.GetAxis(0), m_rectPage.GetAxis(1), m_rectPage.GetAxis(2)};
        seeds = MakeRectangularSeeds(m_settings.position, axes, m_settings.sizes, m_settings.counts,
                                     m_settings.suppressInterior != 0);
    }
    const std::array<TPoint3D, 3>& domain = m_doc.GetDomainBox();
    const int dropped = ClipSeeds(seeds, domain[0], domain[1]);
    // The empty case comes first, so the user gets one message and is not asked to continue with
    // nothing.
    if (seeds.empty())
    {
        (void)AfxMessageBox(kIdsAllOutside, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Answering No returns before the document is touched, so the group of an earlier Apply
    // remains.
    if (dropped > 0 && AfxMessageBox(kIdsSomeOutside, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    CObjManGroup* group = CreatePatternGroup(m_doc, seeds, m_created);
    if (!group)
        return false;
    // The stored group changes only on success. A later Apply or OK passes it as the one to
    // replace, so repeated tries leave a single group.
    m_created = group;
    return true;
}
