// CDistanceMeasureDlg: the measure panel's refresh, typed base point, lock, hover tip and
// place.
#include "viewer/dialogs/CDistanceMeasureDlg.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CFrameLayout.h"

#include "viewer/fields/CDistanceMeasure.h"

#include "ui/NumericExchange.h"

#include "foundation/CSimpleFEval.h"
#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/MouseTracking.h"

#include <cmath>

namespace quenvale
{

namespace
{
// Bits of the update hint, tested with "&", so one hint may carry several of them.
constexpr std::uint32_t kHintUnits = 0x1000;
constexpr std::uint32_t kHintNewFile = 0x8000;
constexpr std::uint32_t kHintMeasure = 0x8000000;
constexpr const char* kObjectFormat = "Object: %s";
constexpr const char* kNotSelected = "Not Selected";
/// Where the tip goes from the cursor.
constexpr int kTipOffset = 15;

// Hides rounding residue in the fields, such as a tiny negative difference between equal
// coordinates. Only the shown number is changed; m_base, m_vector and m_length keep their values.
double ZeroIfTiny(double value)
{
    return std::abs(value) <= CDistanceMeasureDlg::kZeroBelow ? 0.0 : value;
}
} // namespace

// The panel is a view of the document's measure: Refresh copies the base point, vector and length
// from it, and edits go back through OnOK and OnLock. OnDocumentUpdate supplies the document and
// the measure, and until both are there the panel shows zeros with its inputs disabled. Closing
// only hides the window.
IMPLEMENT_DYNAMIC(CDistanceMeasureDlg, CDialog)

BEGIN_MESSAGE_MAP(CDistanceMeasureDlg, CDialog)
    ON_BN_CLICKED(CDistanceMeasureDlg::kLock, OnLock)
    ON_WM_MOUSEHOVER()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDistanceMeasureDlg::CDistanceMeasureDlg(CUnitsTable* units, CWndPlacement* placement)
    : m_units(units), m_placement(placement)
{
}

CDistanceMeasureDlg::~CDistanceMeasureDlg() = default;

BOOL CDistanceMeasureDlg::CreatePanel(CWnd* parent)
{
    // Set before Create, so from here on PostNcDestroy deletes the object along with its window.
    // The panel must therefore be made with new.
    m_modeless = true;
    if (!Create(kTemplateId, parent))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDistanceMeasureDlg::OnInitDialog()
{
    // The tip first: the panel shows it from its first hover on.
    (void)m_tip.CreateTip(this);
    (void)m_objectText.SubclassDlgItem(kObjectText, this);
    // Only the position is restored; the size stays the template's. A stored rectangle from (100,
    // 200) to (500, 400) moves a 300 by 250 panel to (100, 200) and leaves it 300 by 250.
    if (m_placement && m_placement->m_left < m_placement->m_right &&
        m_placement->m_top < m_placement->m_bottom)
    {
        CRect rect;
        GetWindowRect(&rect);
        MoveWindow(m_placement->m_left, m_placement->m_top, rect.Width(), rect.Height());
    }
    m_baseLabel.Bind(this, kBaseLabel, kLengthQuantity, m_units, this);
    m_vectorLabel.Bind(this, kVectorLabel, kLengthQuantity, m_units, this);
    m_baseLabel.UpdateUnit();
    m_vectorLabel.UpdateUnit();
    m_tip.ShowWindow(SW_HIDE);
    CDialog::OnInitDialog();
    Refresh();
    // FALSE tells the system not to set the focus to a control.
    return FALSE;
}

void CDistanceMeasureDlg::OnDocumentUpdate(CPlot3DDoc* doc, std::uint32_t hint)
{
    m_doc = doc;
    // The measure belongs to the document, so its pointer must not outlive it.
    if (!doc)
        m_measure = nullptr;
    // The measure is fetched only on this hint. A document without loaded data counts as having
    // none, which makes Refresh disable the inputs.
    if (hint & kHintNewFile)
    {
        m_measure = doc ? &doc->GetDistanceMeasure() : nullptr;
        if (doc && !doc->IsDataLoaded())
            m_measure = nullptr;
        Refresh();
    }
    else if (hint & (kHintUnits | kHintMeasure))
        Refresh();
}

// Works without a window too: the values and tip text are brought up to date first, and only the
// controls are skipped.
void CDistanceMeasureDlg::Refresh()
{
    const bool active = m_doc && m_measure;
    CString name, path;
    if (active)
    {
        m_base = m_measure->GetFirstPoint();
        // One call gives both results: the length is returned and the vector is written to
        // m_vector.
        m_length = m_measure->GetDistance(m_vector);
        name = m_measure->GetShortName();
        path = m_measure->GetFullName();
    }
    else
    {
        m_base = {};
        m_vector = {};
        m_length = 0;
    }
    // The panel has the short name and the tip the full one; an empty name reads "Object: Not
    // Selected".
    const CString object =
        FormatString(kObjectFormat, name.IsEmpty() ? kNotSelected : name.GetString());
    m_tipText = FormatString(kObjectFormat, path.IsEmpty() ? kNotSelected : path.GetString());
    if (!active)
        m_tipText = object;
    m_tip.m_strText = m_tipText;
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(kObjectText, object);
    // Just the inputs are switched. The vector and length are results and keep their state.
    for (const int id : {kBaseX, kBaseY, kBaseZ, kLock})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(active ? TRUE : FALSE);
    // "&&" binds tighter than "?:", so m_measure is not touched when the panel is inactive.
    CheckDlgButton(kLock, active && m_measure->IsLocked() ? 1 : 0);
    const struct
    {
        int id;
        double value;
    } values[] = {{kBaseX, m_base.x},    {kBaseY, m_base.y},    {kBaseZ, m_base.z},
                  {kDeltaX, m_vector.x}, {kDeltaY, m_vector.y}, {kDeltaZ, m_vector.z},
                  {kLength, m_length}};
    // All seven values are lengths, so they go through the same quantity and follow the unit
    // selected for it.
    for (const auto& v : values)
        SetDlgItemUnitDouble(this, v.id, ZeroIfTiny(v.value), m_units, kLengthQuantity);
}

// Reads a field as a formula, so "1+2" gives 3, and converts it from the displayed unit. On
// failure `result` is left untouched and the focus goes to the field.
bool CDistanceMeasureDlg::EvalDlgItemExpression(int id, int quantity, bool showError,
                                                double& result)
{
    double value = 0;
    // An infinite or undefined result is refused just like text that cannot be read.
    if (!EvalFormula(GetDlgItemText(id).GetString(), value) || !std::isfinite(value))
    {
        if (showError)
            AfxMessageBox(LoadResStringOr(kInvalidExpression, "Please enter a valid expression."),
                          MB_OK);
        if (CWnd* control = GetDlgItem(id))
            GotoDlgCtrl(control);
        return false;
    }
    // Without a units table the number is taken as it is.
    result = m_units ? m_units->FromDisplay(quantity, value, false) : value;
    return true;
}

// Takes over the typed base point and leaves the panel open, since the base class is not called.
void CDistanceMeasureDlg::OnOK()
{
    if (!m_doc || !m_measure)
        return;
    const TPoint3D old = m_base;
    TPoint3D typed = old;
    // One message at most: a field is told off only while the ones before it read.
    const bool x = EvalDlgItemExpression(kBaseX, kLengthQuantity, true, typed.x);
    const bool y = EvalDlgItemExpression(kBaseY, kLengthQuantity, x, typed.y);
    const bool z = EvalDlgItemExpression(kBaseZ, kLengthQuantity, x && y, typed.z);
    // The point is taken whole or not at all: one unreadable field discards the other two, and
    // Refresh writes the measure's values back over the typed text.
    if (!x || !y || !z)
    {
        m_base = old;
        Refresh();
        return;
    }
    (void)m_doc->ClampIntoDomain(typed);
    // Compared after clamping, so the test is on the point that would be stored. An unchanged
    // point causes no update of the views.
    if (typed == old)
        return;
    m_measure->SetFirstPoint(typed);
    m_doc->NotifyViews(nullptr, kHintMeasure);
}

// Stores the position and hides the window instead of destroying it, so the panel can be shown
// again with its state. The base class is not called here either.
void CDistanceMeasureDlg::OnCancel()
{
    if (m_placement)
    {
        CRect rect;
        GetWindowRect(&rect);
        m_placement->SetNormal(rect.left, rect.top, rect.right, rect.bottom);
    }
    ShowWindow(SW_HIDE);
    if (m_doc)
        m_doc->NotifyViews(nullptr, kHintMeasure);
}

void CDistanceMeasureDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    if (m_modeless)
        delete this;
}

void CDistanceMeasureDlg::OnLock()
{
    if (!m_doc || !m_measure)
        return;
    // The box is only an input; Refresh then sets it from the measure, which holds the lock state.
    m_measure->SetLocked(IsDlgButtonChecked(kLock) != 0);
    Refresh();
}

void CDistanceMeasureDlg::OnUnitsChanging()
{
    // Typed text must be read while the old unit still applies. Otherwise a 10 typed as feet would
    // be taken as 10 of the new unit.
    OnOK();
}

void CDistanceMeasureDlg::OnUnitsChanged()
{
    if (m_doc)
        m_doc->NotifyViews(nullptr, kHintUnits);
    m_baseLabel.UpdateUnit();
    m_vectorLabel.UpdateUnit();
}

void CDistanceMeasureDlg::OnMouseHover(UINT /*flags*/, CPoint /*point*/)
{
    CPoint cursor;
    if (!GetCursorPos(&cursor))
        return;
    CWnd* object = GetDlgItem(kObjectText);
    // The remembered position keeps a resting mouse from bringing the tip back after it timed out;
    // the cursor has to move first.
    if (m_tip.IsWindowVisible() || !object || !object->IsWindowVisible() ||
        cursor == m_lastTipCursor)
        return;
    m_lastTipCursor = cursor;
    m_tip.m_strText = m_tipText;
    // Left of and below the cursor: with the cursor at (200, 100) the origin is (185, 115).
    m_tip.m_ptOrigin = CPoint(cursor.x - kTipOffset, cursor.y + kTipOffset);
    // The rectangle is asked for only after the text and origin are set, as both decide it.
    const CRect rect = m_tip.GetTipRect();
    m_tip.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOACTIVATE | SWP_NOZORDER);
    // Shown without activation, so typing in a field goes on undisturbed.
    m_tip.ShowWindow(SW_SHOWNA);
    SetTimer(kTipTimer, kTipTime);
}

void CDistanceMeasureDlg::OnTimer(UINT_PTR id)
{
    if (id != kTipTimer)
        return;
    m_tip.ShowWindow(SW_HIDE);
    // A window timer repeats until it is killed; the next tip starts it anew.
    KillTimer(kTipTimer);
}

} // namespace quenvale
