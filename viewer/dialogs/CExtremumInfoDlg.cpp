// CExtremumInfoDlg: the caption, the two unit labels and the values written with "%g".
#include "viewer/dialogs/CExtremumInfoDlg.h"

#include "viewer/dialogs/ViewerDialogTemplate.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"


namespace
{
// Shows one stored extremum of a variable in a modal dialog. ShowFor keeps the variable and the
// choice of minimum or maximum in members, and OnInitDialog, which runs inside DoModal, binds the
// two unit labels and fills the fields from them. A unit change comes back through OnUnitsChanged,
// which tells the document and then refreshes the labels and numbers. Both paths end in
// WriteValues, where the stored numbers are converted and turned into text.
CString FormatG(double value)
{
    CString text;
    // %g keeps six significant digits, so 1234567 is shown as 1.23457e+06.
    text.Format("%g", value);
    return text;
}
} // namespace

CExtremumInfoDlg::CExtremumInfoDlg(CPlot3DDoc* doc, CUnitsTable& units, CWnd* parent)
    : CDialog(kTemplateId, parent), m_doc(doc), m_units(units)
{
}

const CDialogTemplate* CExtremumInfoDlg::GetDialogTemplate()
{
    // The viewer's own template, kept apart from the modeller's numbers.
    return FindViewerDialogTemplate("quenvale/dialogs/134-extremum-info.json");
}

INT_PTR CExtremumInfoDlg::ShowFor(const CSVarDescriptor* variable, int maximum)
{
    if (!variable)
        return kNoVariable;
    // Both members must be set before DoModal, because OnInitDialog reads them to choose the
    // caption, the label text and the values.
    m_variable = variable;
    m_maximum = maximum;
    return DoModal();
}

BOOL CExtremumInfoDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    if (!m_variable)
        return result;
    SetWindowText(m_variable->m_name);
    SetDlgItemText(kValueLabel,
                   m_maximum ? LoadResStringOr(kMaximumText, "Maximum Value (%s)")
                             : LoadResStringOr(kMinimumText, "Minimum Value (%s)"));
    (void)m_valueLabel.Bind(this, kValueLabel, m_variable->m_unitKind, &m_units, this);
    (void)m_placeLabel.Bind(this, kPlaceLabel, kLengthQuantity, &m_units, this);
    m_valueLabel.UpdateUnit();
    m_placeLabel.UpdateUnit();
    WriteValues();
    return result;
}

void CExtremumInfoDlg::OnUnitsChanged()
{
    if (m_doc)
        m_doc->NotifyViews(nullptr, CPlot3DDoc::hintUnits);
    m_valueLabel.UpdateUnit();
    m_placeLabel.UpdateUnit();
    WriteValues();
}

void CExtremumInfoDlg::WriteValues()
{
    if (!m_variable || !GetSafeHwnd())
        return;
    // The value and its point are picked by the same flag, so the coordinates belong to the
    // extremum shown.
    const double value = m_maximum ? m_variable->m_stepMax : m_variable->m_stepMin;
    const TPoint3D& where = m_maximum ? m_variable->m_stepMaxPoint : m_variable->m_stepMinPoint;
    SetDlgItemText(kValue, FormatG(m_variable->ToDisplayUnits(m_units, value)));
    const TPoint3D shown = m_units.ToDisplay(kLengthQuantity, where);
    SetDlgItemText(kX, FormatG(shown.x));
    SetDlgItemText(kY, FormatG(shown.y));
    SetDlgItemText(kZ, FormatG(shown.z));
}
