// CVariableRangeDlg: opening values taken to six significant digits, the rules of the ranges,
// the R and Reset buttons, Apply, OK and Cancel.
#include "viewer/dialogs/CVariableRangeDlg.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/TMatrix4x4.h"

#include "ui/NumericExchange.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TPoint3D.h"

#include "platform/CResourceStore.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CEdit.h"
#include "platform/window/DDX.h"

#include <cstdlib>
#include <memory>

namespace
{
constexpr const char* kTemplateResource = "quenvale/dialogs/162-variable-range.json";
// Shared by the rounding helpers and the "%.*g" texts in ResetFields, so a number rounded outward
// there is printed without being rounded again.
constexpr int kDigits = 6;
/// Digits of the file's range in the refusals.
constexpr int kMessageDigits = 8;
constexpr UINT kDomainMaxBelowFile = 191;
constexpr UINT kDomainMinAboveFile = 192;
constexpr UINT kDomainNotIncreasing = 193;
constexpr UINT kPaletteAboveDomain = 194;
constexpr UINT kPaletteBelowDomain = 195;
constexpr UINT kPaletteNotIncreasing = 196;

double Near(double x)
{
    return RoundToSignificant(x, kDigits);
}
double Down(double x)
{
    return RoundDownToSignificant(x, kDigits);
}
double Up(double x)
{
    return RoundUpToSignificant(x, kDigits);
}
} // namespace

// strtod does the parsing, and what it leaves unread decides: "12 " passes, "12a" fails at the
// 'a', and blank or null text fails. The first character settles zeros, so "0.0" passes while ".0"
// and "-0" do not.
bool IsNumberText(const char* text)
{
    if (!text)
        return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    char* end = nullptr;
    const double value = std::strtod(p, &end);
    if (end == p)
        return false;
    if (value == 0 && *p != '0')
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

BEGIN_MESSAGE_MAP(CVariableRangeDlg, CDialog)
    ON_BN_CLICKED(CVariableRangeDlg::kApply, OnApply)
    ON_BN_CLICKED(CVariableRangeDlg::kReset, OnReset)
    ON_BN_CLICKED(CVariableRangeDlg::kDomainMinReset, OnDomainMinReset)
    ON_BN_CLICKED(CVariableRangeDlg::kDomainMaxReset, OnDomainMaxReset)
    ON_BN_CLICKED(CVariableRangeDlg::kPaletteMinReset, OnPaletteMinReset)
    ON_BN_CLICKED(CVariableRangeDlg::kPaletteMaxReset, OnPaletteMaxReset)
END_MESSAGE_MAP()

CVariableRangeDlg::CVariableRangeDlg(CPlot3DDoc& doc, CSVarDescriptor& variable, CUnitsTable& units,
                                     CWnd* parent)
    : CDialog(kTemplateId, parent), m_doc(doc), m_variable(variable), m_units(units)
{
}

// Parsed once and kept in the static for all later dialogs, which get a pointer they do not own.
// If the resource is not found nothing is stored, so the result is null and the next call looks
// again.
const CDialogTemplate* CVariableRangeDlg::GetDialogTemplate()
{
    static std::unique_ptr<CDialogTemplate> s_template;
    if (!s_template)
        if (const auto data = CResourceStore::Find(kTemplateResource))
            s_template =
                std::make_unique<CDialogTemplate>(CDialogTemplate::Parse(*data, kTemplateResource));
    return s_template.get();
}

double CVariableRangeDlg::ToDisplay(double value) const
{
    return m_units.ToDisplay(m_variable.m_unitKind, value, false);
}

BOOL CVariableRangeDlg::OnInitDialog()
{
    // The name before the parentheses, the unit label's %s inside them.
    CString format = GetDlgItemText(kCaption);
    // Passing "%s" as the second argument leaves a literal %s in the result: a variable named
    // Speed gives "Speed (%s)", and the unit is filled in later.
    CString caption;
    caption.Format(format.IsEmpty() ? "%s (%s)" : format.GetString(), m_variable.m_name.GetString(),
                   "%s");
    SetDlgItemText(kCaption, caption);
    (void)m_caption.Bind(this, kCaption, m_variable.m_unitKind, &m_units, this);

    m_fileMin = m_variable.m_fullMin;
    m_fileMax = m_variable.m_fullMax;
    // Plain rounding could move the minimum above the file's and break the rule in DoDataExchange,
    // so in that case it is rounded down instead. With both at 1.2345678, Near gives 1.23457,
    // which is too high, and Down gives 1.23456. The maximum mirrors this with Up.
    m_domainMin = Near(m_variable.m_domainMin);
    if (m_domainMin > m_fileMin)
        m_domainMin = Down(m_variable.m_domainMin);
    m_domainMax = Near(m_variable.m_domainMax);
    if (m_domainMax < m_fileMax)
        m_domainMax = Up(m_variable.m_domainMax);
    // The palette is fitted to the domain values rounded just above, not to the document's, so the
    // domain has to be done first. Its corrections go inward, as the palette must stay inside the
    // domain.
    m_paletteMin = Near(m_variable.m_paletteMin);
    if (m_paletteMin < m_domainMin)
        m_paletteMin = Up(m_variable.m_paletteMin);
    m_paletteMax = Near(m_variable.m_paletteMax);
    if (m_paletteMax > m_domainMax)
        m_paletteMax = Down(m_variable.m_paletteMax);
    // Taken after the rounding, so OnCancel restores numbers that the fields can show exactly as
    // opened.
    m_openDomainMin = m_domainMin;
    m_openDomainMax = m_domainMax;
    m_openPaletteMin = m_paletteMin;
    m_openPaletteMax = m_paletteMax;

    m_caption.UpdateUnit();
    // Called last because the base class does the first exchange, which fills the edits from the
    // members set above.
    return CDialog::OnInitDialog();
}

// Only the two messages about the file's range are format strings, taking a digit count and the
// limit; the others are shown as loaded and ignore the shown value. Fail ends the exchange, as in
// MFC, where it throws, so nothing after a call to Refuse runs.
void CVariableRangeDlg::Refuse(CDataExchange* pDX, UINT message, int control, double shown)
{
    CString text = LoadResString(message);
    if (message == kDomainMaxBelowFile || message == kDomainMinAboveFile)
    {
        CString formatted;
        formatted.Format(text.GetString(), kMessageDigits, shown);
        text = formatted;
    }
    AfxMessageBox(text, MB_OK);
    pDX->PrepareEditCtrl(control);
    pDX->Fail();
}

// The fields are in display units and the members in SI, so the rules compare SI values and only
// the limits quoted in messages are converted. The members are already overwritten when a rule
// fails; callers must therefore check UpdateData before they apply them.
void CVariableRangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    const int k = m_variable.m_unitKind;
    DDX_UnitDouble(pDX, kDomainMax, m_domainMax, &m_units, k, false);
    DDX_UnitDouble(pDX, kDomainMin, m_domainMin, &m_units, k, false);
    DDX_UnitDouble(pDX, kPaletteMax, m_paletteMax, &m_units, k, false);
    DDX_UnitDouble(pDX, kPaletteMin, m_paletteMin, &m_units, k, false);
    DDX_Check(pDX, kPreview, m_preview);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The first broken rule is the one reported. For a file range of 2 to 8, a domain of 3 to 9
    // passes this test and is refused by the next, because 3 lies above 2. The palette is tested
    // only once the domain holds.
    if (m_domainMin >= m_domainMax)
        Refuse(pDX, kDomainNotIncreasing, kDomainMax);
    if (m_domainMin > m_fileMin)
        Refuse(pDX, kDomainMinAboveFile, kDomainMin, ToDisplay(m_fileMin));
    if (m_domainMax < m_fileMax)
        Refuse(pDX, kDomainMaxBelowFile, kDomainMax, ToDisplay(m_fileMax));
    if (m_paletteMin >= m_paletteMax)
        Refuse(pDX, kPaletteNotIncreasing, kPaletteMax);
    if (m_paletteMin < m_domainMin)
        Refuse(pDX, kPaletteBelowDomain, kPaletteMin);
    if (m_paletteMax > m_domainMax)
        Refuse(pDX, kPaletteAboveDomain, kPaletteMax);
}

// Expects members that have passed an exchange, or the opening values. The range view may be
// absent, so it is told only when there is one.
void CVariableRangeDlg::ApplyRanges()
{
    m_doc.GetVariablePart().SetVariableDomainRange(&m_variable, m_domainMin, m_domainMax);
    m_doc.GetVariablePart().SetVariablePaletteRange(&m_variable, m_paletteMin, m_paletteMax);
    if (IPlotUpdateReceiver* rangeView = m_doc.GetRangeView())
        rangeView->OnUpdate(nullptr, CPlot3DDoc::hintShownVariableRange);
}

// Copies the text rather than a value, so both edits show the same digits and no unit conversion
// comes between them. A text that is no number leaves the target untouched, and the source is
// focused and selected for correction.
bool CVariableRangeDlg::CopyNumberText(int from, int to)
{
    const CString text = GetDlgItemText(from);
    if (!IsNumberText(text.GetString()))
    {
        AfxMessageBox(IDS_ENTER_NUMBER, MB_OK);
        if (CWnd* edit = GetDlgItem(from))
        {
            GotoDlgCtrl(edit);
            if (auto* field = DynamicDowncast<CEdit>(edit))
                field->SetSel(0, -1);
        }
        return false;
    }
    SetDlgItemText(to, text);
    return true;
}

// Works on the edits' texts first and reads them all back at the end, so the usual rules also
// judge a reset.
void CVariableRangeDlg::ResetFields(bool domainMin, bool domainMax, bool paletteMin,
                                    bool paletteMax)
{
    CString text;
    if (domainMin)
    {
        // Rounded down once in SI and again after conversion, because the conversion can bring
        // back digits beyond the sixth. Both steps go outward, so that the domain still holds the
        // file's minimum; the maximum does the same upward.
        text.Format("%.*g", kDigits, Down(m_variable.ToDisplayUnits(m_units, Down(m_fileMin))));
        SetDlgItemText(kDomainMin, text);
    }
    if (domainMax)
    {
        text.Format("%.*g", kDigits, Up(m_variable.ToDisplayUnits(m_units, Up(m_fileMax))));
        SetDlgItemText(kDomainMax, text);
    }
    // Must follow the domain fields: with Reset, the palette copies the texts just written there.
    // With a palette button alone, it takes whatever the domain field now shows, typed or not.
    if (paletteMin && !CopyNumberText(kDomainMin, kPaletteMin))
        return;
    if (paletteMax && !CopyNumberText(kDomainMax, kPaletteMax))
        return;
    // The exchange also refreshes m_preview, so the check box is tested in its current state.
    // Without preview the new numbers wait for Apply or OK.
    if (UpdateData(TRUE) && m_preview)
        ApplyRanges();
}

void CVariableRangeDlg::OnDomainMinReset()
{
    ResetFields(true, false, false, false);
}

void CVariableRangeDlg::OnDomainMaxReset()
{
    ResetFields(false, true, false, false);
}

void CVariableRangeDlg::OnPaletteMinReset()
{
    ResetFields(false, false, true, false);
}

void CVariableRangeDlg::OnPaletteMaxReset()
{
    ResetFields(false, false, false, true);
}

void CVariableRangeDlg::OnReset()
{
    ResetFields(true, true, true, true);
}

void CVariableRangeDlg::OnApply()
{
    if (UpdateData(TRUE))
        ApplyRanges();
}

// A refused exchange keeps the dialog open with the document unchanged by this call.
void CVariableRangeDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    ApplyRanges();
    EndDialog(IDOK);
}

// The document is written here too, since Apply or a previewed reset may already have changed it.
void CVariableRangeDlg::OnCancel()
{
    // The values the dialog opened with go back, as they are: they passed the rules then.
    m_domainMin = m_openDomainMin;
    m_domainMax = m_openDomainMax;
    m_paletteMin = m_openPaletteMin;
    m_paletteMax = m_openPaletteMax;
    UpdateData(FALSE);
    ApplyRanges();
    EndDialog(IDCANCEL);
}

// The unit change passes through the SI members: the texts are read here with the old conversion,
// and OnUnitsChanged writes the members back with the new one.
void CVariableRangeDlg::OnUnitsChanging()
{
    UpdateData(TRUE);
}

void CVariableRangeDlg::OnUnitsChanged()
{
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintUnits);
    m_caption.UpdateUnit();
    UpdateData(FALSE);
}
