// CInfoBar: filling the bar from the current section's information area, the corners typed
// in, the unit labels, and the area switched off and on with the bar.
#include "viewer/mainframe/bars/CInfoBar.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/settings/CFrameLayout.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"
#include "platform/NumberText.h"

#include <cmath>

namespace
{
// Shows the section's averaging rectangle with its size, area and means, and writes typed corners
// back into the section. Refill carries data from the current section to the controls; an edit
// change goes the other way through OnCommand and OnCornerChanged. Two counters keep these paths
// apart: m_filling makes OnCornerChanged ignore changes that Refill causes, and m_editing keeps
// Refill from overwriting corners being typed. Showing or hiding the window switches the area on
// or off.
CString FormatInfoNumber(double value)
{
    CString text;
    text.Format("%g", value);
    return text;
}

/// The edits of the corners: which corner (0 minimum, 1 maximum) and which in-plane axis.
struct TCornerEdit
{
    int id;
    int corner;
    int axis;
};
// Ties each edit to its slot in the corners array of OnCornerChanged: kMaxU is {1, 0}, the first
// in-plane coordinate of the maximum corner. OnCommand uses the same table to pick the edits it
// handles itself.
constexpr TCornerEdit kCornerEdits[] = {{CInfoBar::kMinU, 0, 0},
                                        {CInfoBar::kMinV, 0, 1},
                                        {CInfoBar::kMaxU, 1, 0},
                                        {CInfoBar::kMaxV, 1, 1}};
} // namespace

IMPLEMENT_DYNAMIC(CInfoBar, CDialog)

CInfoBar::CInfoBar(CPlot3DDoc& doc, CUnitsTable* units, CWndPlacement* placement)
    : CDialog(kTemplateId, nullptr), m_doc(doc), m_units(units), m_placement(placement)
{
    // These texts serve as Format patterns, so a replaced string resource must keep the
    // placeholders: none for the area, one %s for the average, two for the header.
    m_areaFormat = LoadResStringOr(kAreaTextId, "Area :");
    m_averageFormat = LoadResStringOr(kAverageTextId, "Average %s :");
    m_headerFormat = LoadResStringOr(kHeaderTextId, "%s (%s)");
}

CInfoBar::~CInfoBar() = default;

BOOL CInfoBar::CreateBar(CWnd* parent)
{
    // Set before Create because PostNcDestroy reads it to decide whether to delete the object. The
    // bar must therefore be allocated with new.
    m_modeless = true;
    if (!Create(kTemplateId, parent))
        return FALSE;
    SetWindowText("Information Area");
    ShowWindow(SW_HIDE);
    return TRUE;
}

const CDialogTemplate* CInfoBar::GetDialogTemplate()
{
    return FindViewerDialogTemplate("quenvale/dialogs/136-information-area.json");
}

BOOL CInfoBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    // An empty rectangle, such as 0, 0, 0, 0, means no stored place and leaves the window where it
    // was created. Only the position is restored; SWP_NOSIZE keeps the template's size.
    if (m_placement && m_placement->m_left < m_placement->m_right &&
        m_placement->m_top < m_placement->m_bottom)
        SetWindowPos(nullptr, m_placement->m_left, m_placement->m_top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Refill(true);
    return TRUE;
}

CUnitLabel& CInfoBar::Label(int id)
{
    if (id == kHeaderU)
        return m_headerU;
    if (id == kHeaderV)
        return m_headerV;
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].unit == id)
            return m_rowUnits[i];
    // An id that is no unit label ends up at the first header, so callers always get a valid
    // reference.
    return m_headerU;
}

const CUnitLabel& CInfoBar::GetLabel(int id) const
{
    return const_cast<CInfoBar*>(this)->Label(id);
}

void CInfoBar::BindLabels()
{
    if (m_labelsBound || !GetSafeHwnd())
        return;
    // Bind stands before "&& bound" in each line below, so one failure does not keep the remaining
    // labels from being bound. Only when all six succeed is m_labelsBound set; otherwise the next
    // Refill tries again.
    bool bound = m_headerU.Bind(this, kHeaderU, kLengthQuantity, m_units, this);
    bound = m_headerV.Bind(this, kHeaderV, kLengthQuantity, m_units, this) && bound;
    bound = m_rowUnits[0].Bind(this, kRows[0].unit, kAreaQuantity, m_units, this) && bound;
    // The variable rows start with quantity -1 because their variables are not known yet; Refill
    // sets the real quantity when it relabels.
    for (std::size_t i = 1; i < kRows.size(); ++i)
        bound = m_rowUnits[i].Bind(this, kRows[i].unit, -1, m_units, this) && bound;
    m_labelsBound = bound;
    UpdateLabelUnits();
}

void CInfoBar::UpdateLabelUnits()
{
    for (CUnitLabel* label : {&m_headerU, &m_headerV})
        if (label->GetSafeHwnd())
            label->UpdateUnit();
    for (CUnitLabel& label : m_rowUnits)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

void CInfoBar::ShowDlgItem(int id, bool show)
{
    if (CWnd* control = GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CInfoBar::Refill(bool relabel)
{
    if (!GetSafeHwnd())
        return;
    BindLabels();
    // Setting an edit's text raises EN_CHANGE, which would come back as if the user had typed.
    // Each way out below must take the count down again, or typing would stay ignored.
    ++m_filling;
    CPlotSection* section = m_doc.GetCurrentSection();
    // Without an active area the sizes, values and units are cleared, but the corner edits keep
    // their text, so the user can go on typing until the corners form a rectangle again.
    if (!section || !section->IsInfoAreaActive())
    {
        for (const int id : {kSizeU, kSizeV})
            SetDlgItemText(id, CString());
        for (const TRow& row : kRows)
        {
            SetDlgItemText(row.value, CString());
            ShowDlgItem(row.unit, false);
        }
        --m_filling;
        return;
    }
    const auto length = [this](double metres)
    { return m_units ? m_units->ToDisplay(kLengthQuantity, metres, false) : metres; };
    const double* low = section->GetInfoCorner(0);
    const double* high = section->GetInfoCorner(1);
    // Rewriting the corners during an edit would replace half-typed text, for example turning "1."
    // into "1".
    if (!m_editing)
    {
        SetDlgItemText(kMinU, FormatInfoNumber(length(low[0])));
        SetDlgItemText(kMinV, FormatInfoNumber(length(low[1])));
        SetDlgItemText(kMaxU, FormatInfoNumber(length(high[0])));
        SetDlgItemText(kMaxV, FormatInfoNumber(length(high[1])));
    }
    SetDlgItemText(kSizeU, FormatInfoNumber(length(high[0]) - length(low[0])));
    SetDlgItemText(kSizeV, FormatInfoNumber(length(high[1]) - length(low[1])));
    const double area = section->GetInfoArea();
    SetDlgItemText(
        kRows[0].value,
        FormatInfoNumber(m_units ? m_units->ToDisplay(kAreaQuantity, area, false) : area));

    // The variable rows: the scalar, then the vector's components along the plane's axes.
    struct TVariableRow
    {
        CString label;
        int quantity;
        double value;
    };
    // Rows are collected in display order and later placed one below the area row. With a scalar
    // and a vector all three variable rows are used; with a vector alone its two means take rows 1
    // and 2, and row 3 is blank.
    std::vector<TVariableRow> rows;
    if (const CSVarDescriptor* scalar = section->GetScalarVariable())
    {
        CString label;
        label.Format(m_averageFormat.GetString(), scalar->m_name.GetString());
        rows.push_back({label, scalar->m_unitKind,
                        m_units ? scalar->ToDisplayUnits(*m_units, section->GetInfoMeanScalar())
                                : section->GetInfoMeanScalar()});
    }
    if (const CVVarDescriptor* vector = section->GetVectorVariable())
        for (int i = 0; i < 2; ++i)
        {
            // GetAxis maps in-plane direction i to the index of the vector's component. Where no
            // descriptor exists for that component, the vector's unit and its name plus the axis
            // name stand in.
            const CSVarDescriptor* part = vector->m_components[section->GetAxis(i)];
            const int quantity = part ? part->m_unitKind : vector->m_unitKind;
            const double mean = section->GetInfoMeanInPlane(i);
            const CString name =
                part ? part->m_name : vector->m_name + " " + section->GetAxisName(i);
            rows.push_back(
                {name + " :", quantity,
                 m_units && quantity >= 0 ? m_units->ToDisplay(quantity, mean, false) : mean});
        }
    for (std::size_t i = 1; i < kRows.size(); ++i)
        SetDlgItemText(kRows[i].value,
                       i - 1 < rows.size() ? FormatInfoNumber(rows[i - 1].value) : CString());

    if (relabel)
    {
        CString header;
        // Passing "%s" as the second argument leaves a placeholder for the unit label to fill:
        // with the fallback pattern and axis X the result is "X (%s)".
        header.Format(m_headerFormat.GetString(), section->GetAxisName(0).GetString(), "%s");
        if (m_headerU.GetSafeHwnd())
            m_headerU.SetFormat(header);
        header.Format(m_headerFormat.GetString(), section->GetAxisName(1).GetString(), "%s");
        if (m_headerV.GetSafeHwnd())
            m_headerV.SetFormat(header);
        SetDlgItemText(kRows[0].label, m_areaFormat);
        for (std::size_t i = 1; i < kRows.size(); ++i)
        {
            CUnitLabel& unit = m_rowUnits[i];
            if (i - 1 < rows.size())
            {
                SetDlgItemText(kRows[i].label, rows[i - 1].label);
                if (unit.GetSafeHwnd())
                    unit.SetQuantity(rows[i - 1].quantity);
                ShowDlgItem(kRows[i].unit, true);
            }
            else
            {
                SetDlgItemText(kRows[i].label, CString());
                ShowDlgItem(kRows[i].unit, false);
            }
        }
        ShowDlgItem(kRows[0].unit, !rows.empty());
    }
    UpdateLabelUnits();
    --m_filling;
}

BOOL CInfoBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    // Corner changes are consumed here; other notifications, and changes in other controls, go to
    // the base class.
    if (HIWORD(wParam) == EN_CHANGE)
        for (const TCornerEdit& edit : kCornerEdits)
            if (edit.id == id)
            {
                OnCornerChanged(id);
                return TRUE;
            }
    return CDialog::OnCommand(wParam, lParam);
}

void CInfoBar::OnCornerChanged(int id)
{
    if (m_filling)
        return;
    // Text that does not parse, such as an empty edit, leaves the section as it was until the next
    // keystroke.
    const std::optional<double> typed = ParseDouble(GetDlgItemText(id).Left(64).GetString());
    if (!typed)
        return;
    const double value = m_units ? m_units->FromDisplay(kLengthQuantity, *typed, false) : *typed;
    CPlotSection* section = m_doc.GetCurrentSection();
    if (!section)
        return;
    for (const TCornerEdit& edit : kCornerEdits)
    {
        if (edit.id != id)
            continue;
        double corners[2][2] = {{section->GetInfoCorner(0)[0], section->GetInfoCorner(0)[1]},
                                {section->GetInfoCorner(1)[0], section->GetInfoCorner(1)[1]}};
        // The other edits hold what the user sees: a corner pair half typed reads them all.
        for (const TCornerEdit& other : kCornerEdits)
            if (other.id != id)
                if (const std::optional<double> shown =
                        ParseDouble(GetDlgItemText(other.id).Left(64).GetString()))
                    corners[other.corner][other.axis] =
                        m_units ? m_units->FromDisplay(kLengthQuantity, *shown, false) : *shown;
        double& stored = corners[edit.corner][edit.axis];
        // The same number counts as no change only while the area is active. After an inverted
        // pair has switched it off, typing the stored value must still get through to switch it
        // on.
        const bool unchanged = stored == value && section->IsInfoAreaActive();
        if (unchanged)
            return;
        stored = value;
        // Held during the section call, so that a document update arriving from it refills sizes
        // and means but neither corners nor labels.
        ++m_editing;
        // Both sides must have positive length. With corners (0, 0) and (2, 1), typing 3 for the
        // maximum U stores (3, 1), while typing 0 or -1 hides the area.
        if (corners[1][0] > corners[0][0] && corners[1][1] > corners[0][1])
            section->SetInfoArea(corners[0], corners[1], false);
        else
            // A pair that is no rectangle switches the area off rather than store it inverted.
            section->HideInfoArea();
        --m_editing;
        return;
    }
}

void CInfoBar::OnDocumentUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t /*flags*/)
{
    Refill(!m_editing);
}

void CInfoBar::OnUnitsChanged()
{
    // The views are told first; the refill then converts the section's values again, as the
    // numbers in the controls still belong to the previous unit.
    m_doc.NotifyViews(nullptr, kHintUnits);
    UpdateLabelUnits();
    Refill(!m_editing);
}

void CInfoBar::OnCancel()
{
    ShowWindow(SW_HIDE);
}

void CInfoBar::StorePlacement()
{
    if (!m_placement)
        return;
    CRect rect;
    GetWindowRect(&rect);
    m_placement->SetNormal(rect.left, rect.top, rect.right, rect.bottom);
}

void CInfoBar::OnShown(bool shown)
{
    // The area is drawn only while its bar is open.
    if (CPlotSection* section = m_doc.GetCurrentSection())
    {
        section->ShowInfoArea(shown);
        m_doc.NotifyViews(nullptr, kHintInfoArea);
    }
    // The place is stored only on hiding, so moves made while the bar is open are kept once it
    // closes.
    if (!shown)
        StorePlacement();
}

LRESULT CInfoBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
    {
        // The close box hides the window instead of destroying it, since destruction would delete
        // this object.
        ShowWindow(SW_HIDE);
        return 0;
    }
    const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
    if (message == WM_SHOWWINDOW)
        OnShown(wParam != 0);
    return result;
}

void CInfoBar::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // Nothing may touch a member after this, and holders of the pointer must drop it when the
    // window is destroyed.
    if (m_modeless)
        delete this;
}
