// CProbeWnd: following the section view, showing a probe, moving it by typed coordinates, and
// the two copies (the values shown, and the values of every time step).
#include "viewer/mainframe/bars/CProbeWnd.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"

#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CProbe.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/settings/CFrameLayout.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "ui/ResourceBitmaps.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/ClipboardUtils.h"

#include "platform/CStringTable.h"
#include "platform/NumberText.h"
#include "platform/window/CWndPeer.h"

#include <array>

namespace
{
// Shows the variables' values at one point and copies them as text. The point comes from the
// selected probe (m_subject) or, when there is none, from TrackSectionPoint; both ways end in
// ShowValues. That method also remembers what it showed: m_shownPosition lets OnPositionLeft
// detect typing, and m_scalar and m_vector decide the columns of the copied table. Typed
// coordinates reach the probe through OnOK, which the copy commands call first. FramesTableHelper
// builds that table one time step at a time.
constexpr std::array<int, 3> kPositionEdits{CProbeWnd::kPositionX, CProbeWnd::kPositionY,
                                            CProbeWnd::kPositionZ};
constexpr std::array<int, 3> kVectorEdits{CProbeWnd::kVectorX, CProbeWnd::kVectorY,
                                          CProbeWnd::kVectorZ};
/// The fields Copy joins, in their order.
constexpr std::array<int, 7> kCopyFields{
    CProbeWnd::kPositionX, CProbeWnd::kPositionY, CProbeWnd::kPositionZ, CProbeWnd::kScalarValue,
    CProbeWnd::kVectorX,   CProbeWnd::kVectorY,   CProbeWnd::kVectorZ};

struct TProbeTip
{
    int id;
    const char* text;
};
constexpr std::array<TProbeTip, 3> kProbeTips{
    {{CProbeWnd::kAdd, "Insert Probe"},
     {CProbeWnd::kCopy, "Copy values to clipboard"},
     {CProbeWnd::kCopyAll, "Copy values and headers to clipboard"}}};

CString FormatProbeNumber(double value)
{
    CString text;
    text.Format("%g", value);
    return text;
}

// A negative quantity marks a value without a unit; it passes through unchanged, as does
// everything when there is no units table.
double ProbeToDisplay(const CUnitsTable* units, int quantity, double value)
{
    return units && quantity >= 0 ? units->ToDisplay(quantity, value, false) : value;
}

/// Whether a variable has a value at a point: inside a component when it is defined in the
/// component's kind, elsewhere when it has values outside components.
bool DefinedAtProbe(const CSVarDescriptor* variable, const CPlotComponent* component)
{
    if (!variable)
        return false;
    if (component)
        return variable->IsDefinedIn(component->GetType());
    return (variable->m_flags & CVarBase::kOutsideComponents) != 0;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// FramesTableHelper

FramesTableHelper::FramesTableHelper(const CPlot3DDoc& doc, const CUnitsTable* units,
                                     const CSVarDescriptor* scalar, const CVVarDescriptor* vector,
                                     const TPoint3D& point, const CString& header)
    : m_doc(doc), m_units(units), m_vector(vector), m_scalar(scalar), m_point(point), m_text(header)
{
}

// Appends one table line for a step and returns the next step to visit, or -1 to end. With three
// steps, 0 gives 1, 1 gives 2 and 2 gives -1. A step out of range adds no text.
int FramesTableHelper::ProcessFrame(int step, const CScalarFieldContainer* fields)
{
    const int count = m_doc.GetTimeStepCount();
    if (step < 0 || step >= count)
        return -1;
    const CTimeStep* timeStep = m_doc.GetData().GetTimeStep(step);
    m_text += FormatProbeNumber(timeStep ? timeStep->m_time : 0.0);
    if (m_scalar)
    {
        double value = 0.0;
        // The tab is written before the lookup, so a point without a value leaves an empty cell
        // and later columns stay under their headings.
        m_text += "\t";
        if (fields && fields->ValueAtPoint(m_scalar, m_point, value))
            m_text += FormatProbeNumber(ProbeToDisplay(m_units, m_scalar->m_unitKind, value));
    }
    if (m_vector)
    {
        double value[3] = {0.0, 0.0, 0.0};
        // The three components are found or missed together, so a miss leaves three empty cells
        // rather than zeros.
        const bool found = fields && fields->VectorAtPoint(m_vector, m_point, value);
        for (int i = 0; i < 3; ++i)
        {
            m_text += "\t";
            if (found)
                m_text +=
                    FormatProbeNumber(ProbeToDisplay(m_units, m_vector->m_unitKind, value[i]));
        }
    }
    m_text += "\n";
    return step + 1 < count ? step + 1 : -1;
}

// ---------------------------------------------------------------------------------------------
// The bar

IMPLEMENT_DYNAMIC(CProbeWnd, CDialog)

BEGIN_MESSAGE_MAP(CProbeWnd, CDialog)
    ON_BN_CLICKED(CProbeWnd::kAdd, OnAddProbe)
    ON_BN_CLICKED(CProbeWnd::kCopy, OnCopy)
    ON_BN_CLICKED(CProbeWnd::kCopyAll, OnCopyAll)
    ON_EN_KILLFOCUS(CProbeWnd::kPositionX, OnPositionLeft)
    ON_EN_KILLFOCUS(CProbeWnd::kPositionY, OnPositionLeft)
    ON_EN_KILLFOCUS(CProbeWnd::kPositionZ, OnPositionLeft)
END_MESSAGE_MAP()

CProbeWnd::CProbeWnd(CPlot3DDoc& doc, CUnitsTable* units, CWndPlacement* placement)
    : CDialog(kTemplateId, nullptr), m_doc(doc), m_units(units), m_placement(placement)
{
}

CProbeWnd::~CProbeWnd() = default;

BOOL CProbeWnd::CreateBar(CWnd* parent)
{
    // PostNcDestroy deletes the object only with this flag, so it has to be set before a window
    // can exist. The bar must be allocated with new.
    m_modeless = true;
    if (!Create(kTemplateId, parent))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

const CDialogTemplate* CProbeWnd::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/140-probe-bar.json");
}

BOOL CProbeWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The template's label text is itself the pattern, with one %s for the name and one for the
    // unit. It has to be read before the lines below overwrite it.
    m_labelFormat = GetDlgItemText(kScalarLabel);
    CString unitOnly;
    // A blank stands for the variable's name, and "%s" is passed on so that the unit's placeholder
    // survives the formatting.
    unitOnly.Format(m_labelFormat.GetString(), " ", "%s");
    SetDlgItemText(kScalarLabel, unitOnly);
    SetDlgItemText(kVectorLabel, unitOnly);
    BindLabels();
    // The three buttons show pictures 471 to 473, magenta showing through.
    const struct
    {
        int id;
        UINT picture;
    } pictures[] = {{kAdd, kAddPicture}, {kCopy, kCopyPicture}, {kCopyAll, kCopyAllPicture}};
    // A button is subclassed only once its picture has been added; without one it stays the plain
    // button of the template.
    for (std::size_t i = 0; i < std::size(pictures); ++i)
        if (AddPngResourceBitmap("quenvale", pictures[i].picture) &&
            m_buttons[i].SubclassDlgItem(pictures[i].id, this))
        {
            m_buttons[i].SetBitmap(pictures[i].picture, RGB(255, 0, 255));
            m_buttons[i].SetTextStyle(FooButton::kNoText);
        }
    (void)m_tips.Create(this);
    for (const TProbeTip& tip : kProbeTips)
        if (CWnd* control = GetDlgItem(tip.id))
        {
            (void)m_tips.AddTool(control, tip.text);
            if (CWndPeer* peer = control->GetPeer())
                peer->SetToolTip(tip.text, 0);
        }
    m_tips.Activate(TRUE);
    if (m_placement && m_placement->m_left < m_placement->m_right &&
        m_placement->m_top < m_placement->m_bottom)
    {
        // Put back where it was, without storing the place again.
        m_placing = true;
        SetWindowPos(nullptr, m_placement->m_left, m_placement->m_top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // SetWindowPos sends WM_MOVE before it returns, so the flag has covered that message and
        // can be dropped here; later moves are stored.
        m_placing = false;
    }
    // Typing is possible only while a probe node is selected; UpdateFromSelection lifts this.
    SetPositionReadOnly(true);
    ShowLabel(kScalarLabel, false);
    ShowLabel(kVectorLabel, false);
    return TRUE;
}

void CProbeWnd::BindLabels()
{
    if (m_labelsBound)
        return;
    // The first failure stops the chain and leaves the flag false, and ShowValues then tries again
    // at its next call. The scalar and vector labels start with quantity -1 until a variable is
    // shown.
    m_labelsBound = m_positionLabel.Bind(this, kPositionLabel, kLengthQuantity, m_units, this) &&
                    m_scalarLabel.Bind(this, kScalarLabel, -1, m_units, this) &&
                    m_vectorLabel.Bind(this, kVectorLabel, -1, m_units, this);
    UpdateLabelUnits();
}

void CProbeWnd::UpdateLabelUnits()
{
    for (CUnitLabel* label : {&m_positionLabel, &m_scalarLabel, &m_vectorLabel})
        if (label->GetSafeHwnd())
            label->UpdateUnit();
}

const CUnitLabel& CProbeWnd::GetLabel(int id) const
{
    if (id == kScalarLabel)
        return m_scalarLabel;
    if (id == kVectorLabel)
        return m_vectorLabel;
    return m_positionLabel;
}

void CProbeWnd::ShowLabel(int id, bool show)
{
    if (CWnd* label = GetDlgItem(id))
        label->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Rewriting an edit resets its caret and selection and repaints it, so equal text is left alone;
// this runs for each tracked point.
void CProbeWnd::SetTextIfChanged(int id, const CString& text)
{
    if (!GetDlgItem(id))
        return;
    if (GetDlgItemText(id) != text)
        SetDlgItemText(id, text);
}

void CProbeWnd::SetPositionReadOnly(bool readOnly)
{
    for (const int id : kPositionEdits)
        if (CWnd* edit = GetDlgItem(id))
            edit->ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
}

CString CProbeWnd::UnitName(int quantity) const
{
    // The name is empty without a table, for a negative or unknown quantity, or when no unit is
    // selected; headings then show empty brackets.
    if (!m_units || quantity < 0)
        return CString();
    const TQuantityDef* q = m_units->GetQuantity(quantity);
    const TUnitDef* unit = q ? q->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString();
}

// Taking the subject and showing values

void CProbeWnd::UpdateFromSelection()
{
    // The subject is cleared before the wrapper because it may point into it. Afterwards it is
    // null, a node borrowed from the document, or the probe that m_wrapper owns.
    m_subject = nullptr;
    m_wrapper.reset();
    CObjManNode* current = m_doc.GetCurrentObject();
    if (auto* probe = DYNAMIC_DOWNCAST(CObjManProbe, current))
    {
        m_subject = probe;
        if (CProbe* p = probe->GetProbe())
        {
            // ShowSubject only reads the values the probe holds, so they have to be brought up to
            // date first.
            p->UpdateValues();
            ShowSubject();
            SetPositionReadOnly(false);
        }
        else
            SetPositionReadOnly(true);
        return;
    }
    // A component of the probe kind has no probe node of its own, so a temporary one is made at
    // the centre of its bounding box: (0, 0, 0) to (2, 4, 6) gives (1, 2, 3). Its position is
    // shown but stays read-only.
    auto* component = DYNAMIC_DOWNCAST(CObjManComp, current);
    TPoint3D low;
    TPoint3D high;
    if (component && component->GetKind() == CObjManComp::kProbeKind &&
        component->GetBoundingBox(low, high, false))
    {
        const TPoint3D centre{0.5 * (low.x + high.x), 0.5 * (low.y + high.y),
                              0.5 * (low.z + high.z)};
        m_wrapper = std::make_unique<CObjManProbe>(std::make_unique<CProbe>(centre, &m_doc));
        m_subject = m_wrapper.get();
        ShowSubject();
    }
    // Reached for every selection that is not a probe node. If the subject is still null here, the
    // bar follows the section again.
    SetPositionReadOnly(true);
}

void CProbeWnd::RefreshFromProbe()
{
    // A hidden bar is not refreshed.
    if (!GetSafeHwnd() || !IsWindowVisible())
        return;
    ShowSubject();
}

void CProbeWnd::ShowSubject()
{
    auto* node = DYNAMIC_DOWNCAST(CObjManProbe, m_subject);
    const CProbe* probe = node ? node->GetProbe() : nullptr;
    if (!probe || !GetSafeHwnd())
        return;
    double scalar = 0.0;
    double vector[3] = {0.0, 0.0, 0.0};
    probe->GetValues(scalar, vector);
    ShowValues(probe->GetPosition(), m_doc.GetCurrentSection(), scalar, vector, nullptr);
}

void CProbeWnd::TrackSectionPoint(CPlotSection* section, const double uv[2], bool refresh)
{
    // A selected probe takes precedence: while m_subject is set, points from the section are
    // dropped, so they cannot replace the probe's values.
    if (!section || !GetSafeHwnd() || !IsWindowVisible() || m_subject)
        return;
    // The same point on the same section is skipped unless the caller asks for a refresh, which it
    // needs when values may have changed under an unmoved point. The stored section pointer is
    // only compared, not followed.
    if (!refresh && m_hasLastPoint && section == m_lastSection && uv[0] == m_lastPoint[0] &&
        uv[1] == m_lastPoint[1])
        return;
    m_lastSection = section;
    m_lastPoint[0] = uv[0];
    m_lastPoint[1] = uv[1];
    m_hasLastPoint = true;
    double xyz[3];
    section->ToWorld(uv, xyz);
    // Kept in world coordinates for GetReferencePoint, which falls back on it when no probe is the
    // subject.
    m_trackedPoint = TPoint3D{xyz[0], xyz[1], xyz[2]};
    double scalar = 0.0;
    double vector[3] = {0.0, 0.0, 0.0};
    const CPlotComponent* component = nullptr;
    section->ValueAt(uv[0], uv[1], &scalar, vector, &component);
    ShowValues(m_trackedPoint, section, scalar, vector, component);
}

void CProbeWnd::ShowValues(const TPoint3D& point, const CPlotSection* section, double scalar,
                           const double vector[3], const CPlotComponent* component)
{
    if (!GetSafeHwnd())
        return;
    BindLabels();
    for (std::size_t i = 0; i < kPositionEdits.size(); ++i)
    {
        // Remembers the exact text put into the edit. OnPositionLeft compares against it, so a
        // position must not be written elsewhere in a different format.
        m_shownPosition[i] =
            FormatProbeNumber(ProbeToDisplay(m_units, kLengthQuantity, point[static_cast<int>(i)]));
        SetTextIfChanged(kPositionEdits[i], m_shownPosition[i]);
    }

    // The pointer is kept after the call because BuildTableText takes its columns from the
    // variables last shown. It is borrowed from the section and null when there is none.
    m_scalar = section ? section->GetScalarVariable() : nullptr;
    if (m_scalar)
    {
        CString label;
        label.Format(m_labelFormat.GetString(), m_scalar->m_name.GetString(), "%s");
        if (m_scalarLabel.GetSafeHwnd())
        {
            m_scalarLabel.SetFormat(label);
            m_scalarLabel.SetQuantity(m_scalar->m_unitKind);
        }
        ShowLabel(kScalarLabel, true);
        // Where the variable is not defined the field is blank, so that the initial 0 is not taken
        // for a measured value.
        SetTextIfChanged(kScalarValue, DefinedAtProbe(m_scalar, component)
                                           ? FormatProbeNumber(ProbeToDisplay(
                                                 m_units, m_scalar->m_unitKind, scalar))
                                           : CString());
    }
    else
    {
        ShowLabel(kScalarLabel, false);
        SetTextIfChanged(kScalarValue, CString());
    }

    m_vector = section ? section->GetVectorVariable() : nullptr;
    bool vectorShown = false;
    if (m_vector)
    {
        CString label;
        label.Format(m_labelFormat.GetString(), m_vector->m_name.GetString(), "%s");
        if (m_vectorLabel.GetSafeHwnd())
        {
            m_vectorLabel.SetFormat(label);
            m_vectorLabel.SetQuantity(m_vector->m_unitKind);
        }
        ShowLabel(kVectorLabel, true);
        vectorShown = true;
        // All three components must be defined at the point. A missing descriptor counts as
        // undefined, so one null component blanks the whole vector.
        for (const CSVarDescriptor* part : m_vector->m_components)
            vectorShown = vectorShown && DefinedAtProbe(part, component);
    }
    else
        ShowLabel(kVectorLabel, false);
    // The fields are written even without a vector, which clears values left from an earlier one.
    // m_vector is followed only when vectorShown is true, which implies that it is set.
    for (int i = 0; i < 3; ++i)
        SetTextIfChanged(kVectorEdits[static_cast<std::size_t>(i)],
                         vectorShown ? FormatProbeNumber(
                                           ProbeToDisplay(m_units, m_vector->m_unitKind, vector[i]))
                                     : CString());
    UpdateLabelUnits();
}

// Typing, copying, adding

TPoint3D CProbeWnd::GetReferencePoint() const
{
    // A probe shown is where the values are: once moved by typing it is no longer where the
    // pointer last was.
    if (const auto* node = DYNAMIC_DOWNCAST(CObjManProbe, m_subject))
        if (const CProbe* probe = node->GetProbe())
            return probe->GetPosition();
    return m_trackedPoint;
}

// Reads one coordinate with blanks and tabs trimmed, so " 12.5 " gives 12.5. No value means that
// the caller should keep the coordinate it has.
std::optional<double> CProbeWnd::ParseCoordinate(const CString& text)
{
    const std::string_view all(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    const std::size_t first = all.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t last = all.find_last_not_of(" \t");
    const std::string_view number = all.substr(first, last - first + 1);
    const std::optional<double> value = ParseDouble(number);
    // A zero is accepted only when the text starts with the digit 0: "0.0" gives 0, while "-0"
    // gives no value.
    if (!value || (*value == 0.0 && number.front() != '0'))
        return std::nullopt;
    return value;
}

// Moves the subject's probe to the typed position and shows it again. The base class is not
// called, as its OnOK would end the dialog. Without a subject nothing happens, so the copy
// commands can call it in either state.
void CProbeWnd::OnOK()
{
    if (!m_subject)
        return;
    const TPoint3D reference = GetReferencePoint();
    TPoint3D point;
    for (int i = 0; i < 3; ++i)
    {
        const std::optional<double> typed =
            ParseCoordinate(GetDlgItemText(kPositionEdits[static_cast<std::size_t>(i)]));
        // A coordinate that cannot be read is replaced by the reference point's, converted to
        // display units so that both cases share the conversion back below.
        const double shown =
            typed ? *typed : ProbeToDisplay(m_units, kLengthQuantity, reference[i]);
        point[i] = m_units ? m_units->FromDisplay(kLengthQuantity, shown, false) : shown;
    }
    auto* node = DYNAMIC_DOWNCAST(CObjManProbe, m_subject);
    if (CProbe* probe = node ? node->GetProbe() : nullptr)
        probe->SetPosition(point);
    // Rewrites the edits and m_shownPosition from the probe, so a focus change right after Enter
    // finds no difference and does not move it again.
    ShowSubject();
    m_doc.NotifyViews(nullptr, kHintProbes);
}

void CProbeWnd::OnPositionLeft()
{
    // Leaving a coordinate the user changed (Tab, a click elsewhere) moves the probe as Enter
    // does; an untouched one leaves it where it is, not where its rounded text says.
    if (!m_subject || !GetSafeHwnd())
        return;
    // The comparison is on text, not numbers. A probe at 1.23456789 shows "1.23457"; leaving that
    // edit untouched matches the remembered text and keeps the full precision.
    for (std::size_t i = 0; i < kPositionEdits.size(); ++i)
        if (GetDlgItemText(kPositionEdits[i]) != m_shownPosition[i])
        {
            OnOK();
            // One call has taken over all three edits, so looking at the remaining ones would be
            // pointless.
            return;
        }
}

// Discards typed text by writing the reference position back. The base class is not called, so the
// bar stays open.
void CProbeWnd::OnCancel()
{
    const TPoint3D reference = GetReferencePoint();
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(kPositionEdits[static_cast<std::size_t>(i)],
                       FormatProbeNumber(ProbeToDisplay(m_units, kLengthQuantity, reference[i])));
}

CString CProbeWnd::GetCopyText() const
{
    CString text;
    for (std::size_t i = 0; i < kCopyFields.size(); ++i)
    {
        // Tabs are written even around empty fields, so the text has seven columns whatever is
        // defined. With no vector shown it ends in three empty ones.
        if (i != 0)
            text += "\t";
        text += GetDlgItemText(kCopyFields[i]);
    }
    return text;
}

void CProbeWnd::OnCopy()
{
    // Typed coordinates are applied first, so that the copied values belong to the copied
    // position.
    OnOK();
    const CString text = GetCopyText();
    (void)CopyTextToClipboard(text.GetString(), text.GetLength());
}

CString CProbeWnd::BuildTableText()
{
    // With no variable there would be no column beside the time. The empty result tells OnCopyAll
    // to leave the clipboard as it is.
    if (!m_scalar && !m_vector)
        return CString();
    // Loaded once, at the first call, and kept for the life of the program. A replaced string must
    // keep three %s, three %g and two %s in that order, since the arguments of the Format call
    // below follow it.
    static const CString headerFormat = LoadResStringOr(
        kHeaderTextId, "Position(%s), X\tPosition(%s), Y\tPosition(%s), Z\n%g\t%g\t%g\nTime "
                       "(sec)%s%s\n");
    static const CString scalarFormat = LoadResStringOr(kScalarHeaderTextId, "\t%s (%s)");
    static const CString vectorFormat =
        LoadResStringOr(kVectorHeaderTextId, "\t%s (%s), X\t%s (%s), Y\t%s (%s), Z");
    // Stays empty without a scalar, just as ProcessFrame then writes no scalar cell; headings and
    // rows must leave out the same columns. The vector part works alike.
    CString scalarPart;
    if (m_scalar)
        scalarPart.Format(scalarFormat.GetString(), m_scalar->m_name.GetString(),
                          UnitName(m_scalar->m_unitKind).GetString());
    CString vectorPart;
    if (m_vector)
    {
        const CString name = m_vector->m_name;
        const CString unit = UnitName(m_vector->m_unitKind);
        vectorPart.Format(vectorFormat.GetString(), name.GetString(), unit.GetString(),
                          name.GetString(), unit.GetString(), name.GetString(), unit.GetString());
    }
    const CString length = UnitName(kLengthQuantity);
    // One point serves the header and all rows, so the table follows a fixed place through time.
    const TPoint3D point = GetReferencePoint();
    CString header;
    header.Format(headerFormat.GetString(), length.GetString(), length.GetString(),
                  length.GetString(), ProbeToDisplay(m_units, kLengthQuantity, point.x),
                  ProbeToDisplay(m_units, kLengthQuantity, point.y),
                  ProbeToDisplay(m_units, kLengthQuantity, point.z), scalarPart.GetString(),
                  vectorPart.GetString());
    // The helper starts its text with the finished header and adds a line per step, so GetText
    // returns the whole table only after the pass below.
    FramesTableHelper helper(m_doc, m_units, m_scalar, m_vector, point, header);
    (void)m_doc.ForEachTimeStep(helper, 0);
    return helper.GetText();
}

void CProbeWnd::OnCopyAll()
{
    OnOK();
    const CString text = BuildTableText();
    if (!text.IsEmpty())
        (void)CopyTextToClipboard(text.GetString(), text.GetLength());
}

void CProbeWnd::OnAddProbe()
{
    // The callback may be unset, in which case the button does nothing.
    if (m_insertProbe)
        m_insertProbe();
}

void CProbeWnd::OnUnitsChanged()
{
    m_doc.NotifyViews(nullptr, kHintUnits);
    UpdateLabelUnits();
}

void CProbeWnd::StorePlacement()
{
    // While OnInitDialog puts the bar back, m_placing blocks this, so the stored rectangle is not
    // overwritten halfway through being applied.
    if (!m_placement || m_placing)
        return;
    CRect rect;
    GetWindowRect(&rect);
    m_placement->SetNormal(rect.left, rect.top, rect.right, rect.bottom);
}

LRESULT CProbeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
    {
        // Closing only hides the window, since destroying it would delete the bar. The hiding also
        // brings the WM_SHOWWINDOW that stores the place.
        ShowWindow(SW_HIDE);
        return 0;
    }
    // Every move the user or the program makes is kept (not the one that puts the bar back),
    // and the place it had when it was hidden.
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    if (message == WM_MOVE || (message == WM_SHOWWINDOW && !wParam))
        StorePlacement();
    return result;
}

void CProbeWnd::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // The window is gone by now and the object owns itself, so no member may be used after this
    // line.
    if (m_modeless)
        delete this;
}
