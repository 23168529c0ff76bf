// Numeric field exchange, item reads and writes, and range checks.
#include "ui/NumericExchange.h"

#include "foundation/CSimpleFEval.h"
#include "foundation/CUnitsTable.h"
#include "foundation/ResMsg.h"
#include "platform/CString.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CWnd.h"
#include "platform/window/DDX.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace
{
// Set and read on the user-interface thread only.
int g_precision = 6;

/// The text of a field as its 64-character buffer holds it: the first 63 characters.
std::string FieldText(const CString& text)
{
    std::string s = text.GetString();
    if (s.size() > kNumberBufferLength - 1)
        s.resize(kNumberBufferLength - 1);
    return s;
}

CString FormatField(double value)
{
    char buffer[kNumberBufferLength];
    if (!FormatNumber(value, buffer, sizeof buffer))
        return CString();
    return CString(buffer);
}

double ToDisplay(const CUnitsTable* table, int quantity, double value)
{
    return table ? table->ToDisplay(quantity, value, false) : value;
}

double FromDisplay(const CUnitsTable* table, int quantity, double value)
{
    return table ? table->FromDisplay(quantity, value, false) : value;
}

/// Reads the field of `nIDC` into `value` (display unit) or fails the exchange.
void SaveField(CDataExchange* pDX, int nIDC, double& value, bool expressions)
{
    CWnd* edit = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
    const std::string text = FieldText(edit->GetWindowText());
    if (!ParseFieldText(text.c_str(), value, expressions))
        DDX_FailEdit(pDX, nIDC, expressions ? IDS_ENTER_EXPRESSION : IDS_ENTER_NUMBER);
}

void LoadField(CDataExchange* pDX, int nIDC, double value)
{
    CWnd* edit = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
    edit->SetWindowText(FormatField(value));
}

void FocusItem(CWnd* pDlg, int nID, bool select)
{
    CWnd* control = pDlg ? pDlg->GetDlgItem(nID) : nullptr;
    if (!control)
        return;
    control->SetFocus();
    if (select)
        if (CWndPeer* peer = control->GetPeer())
            peer->SetSel(0, -1);
}

template <class Relation>
BOOL Validate(double value, double limit, const CUnitsTable* table, int quantity, CWnd* pDlg,
              int nID, bool limitIsDifference, unsigned int messageId, Relation holds)
{
    // Written so that a NaN on either side fails.
    if (holds(value, limit))
        return TRUE;
    ReportLimitViolation(limit, table, quantity, pDlg, nID, messageId, limitIsDifference);
    return FALSE;
}
} // namespace

int SetNumberPrecision(int digits)
{
    const int previous = g_precision;
    g_precision = digits;
    return previous;
}

int GetNumberPrecision()
{
    return g_precision;
}

BOOL FormatNumber(double value, char* buffer, int length)
{
    if (!buffer || length < g_precision + 9)
        return FALSE;
    const CString text = FormatString("%.*g", g_precision, value);
    std::strncpy(buffer, text.GetString(), static_cast<std::size_t>(length) - 1);
    buffer[length - 1] = '\0';
    return TRUE;
}

BOOL ParseDouble(const char* text, double& value)
{
    double parsed = 0;
    if (!text || !ParseDdxDouble(CString(text), parsed) || !std::isfinite(parsed))
        return FALSE;
    value = parsed;
    return TRUE;
}

BOOL ParseFieldText(const char* text, double& value, bool expressions)
{
    if (!text)
        return FALSE;
    const std::string field = FieldText(CString(text));
    if (!expressions)
        return ParseDouble(field.c_str(), value);
    double evaluated = 0;
    if (!EvalFormula(field.c_str(), evaluated) || !std::isfinite(evaluated))
        return FALSE;
    value = evaluated;
    return TRUE;
}

void DDX_Double(CDataExchange* pDX, int nIDC, double& value, bool expressions)
{
    if (!pDX->m_bSaveAndValidate)
    {
        LoadField(pDX, nIDC, value);
        return;
    }
    double read = 0;
    SaveField(pDX, nIDC, read, expressions);
    value = read;
}

void DDX_UnitDouble(CDataExchange* pDX, int nIDC, double& value, const CUnitsTable* table,
                    int quantity, bool expressions)
{
    if (!pDX->m_bSaveAndValidate)
    {
        LoadField(pDX, nIDC, ToDisplay(table, quantity, value));
        return;
    }
    double read = 0;
    SaveField(pDX, nIDC, read, expressions);
    const double internal = FromDisplay(table, quantity, read);
    // A unit's factor can carry a finite field out of range; that is no number either.
    if (!std::isfinite(internal))
        DDX_FailEdit(pDX, nIDC, expressions ? IDS_ENTER_EXPRESSION : IDS_ENTER_NUMBER);
    if (!ValidateFieldMagnitude(internal, table, quantity, pDX->m_pDlgWnd, nIDC))
    {
        pDX->PrepareEditCtrl(nIDC);
        pDX->Fail();
    }
    value = internal;
}

BOOL GetDlgItemDouble(const CWnd* pDlg, int nID, double& value, bool expressions)
{
    const CWnd* item = pDlg ? pDlg->GetDlgItem(nID) : nullptr;
    if (!item)
        return FALSE;
    return ParseFieldText(item->GetWindowText().GetString(), value, expressions);
}

BOOL GetDlgItemUnitDouble(const CWnd* pDlg, int nID, double& value, const CUnitsTable* table,
                          int quantity, bool expressions)
{
    double read = 0;
    if (!GetDlgItemDouble(pDlg, nID, read, expressions))
        return FALSE;
    const double internal = FromDisplay(table, quantity, read);
    if (!std::isfinite(internal))
        return FALSE;
    value = internal;
    return TRUE;
}

void SetDlgItemDouble(CWnd* pDlg, int nID, double value)
{
    pDlg->SetDlgItemText(nID, FormatField(value));
}

void SetDlgItemUnitDouble(CWnd* pDlg, int nID, double value, const CUnitsTable* table, int quantity)
{
    SetDlgItemDouble(pDlg, nID, ToDisplay(table, quantity, value));
}

void PointToDisplay(TPoint3D& out, const CUnitsTable* table, int quantity, const TPoint3D& point)
{
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = ToDisplay(table, quantity, point[axis]);
}

BOOL ValidateGreaterOrEqual(double value, double limit, const CUnitsTable* table, int quantity,
                            CWnd* pDlg, int nID, bool limitIsDifference)
{
    return Validate(value, limit, table, quantity, pDlg, nID, limitIsDifference,
                    IDS_ENTER_GREATER_OR_EQUAL, [](double v, double l) { return v >= l; });
}

BOOL ValidateGreater(double value, double limit, const CUnitsTable* table, int quantity, CWnd* pDlg,
                     int nID, bool limitIsDifference)
{
    return Validate(value, limit, table, quantity, pDlg, nID, limitIsDifference, IDS_ENTER_GREATER,
                    [](double v, double l) { return v > l; });
}

BOOL ValidateLessOrEqual(double value, double limit, const CUnitsTable* table, int quantity,
                         CWnd* pDlg, int nID, bool limitIsDifference)
{
    return Validate(value, limit, table, quantity, pDlg, nID, limitIsDifference,
                    IDS_ENTER_LESS_OR_EQUAL, [](double v, double l) { return v <= l; });
}

BOOL ValidateLess(double value, double limit, const CUnitsTable* table, int quantity, CWnd* pDlg,
                  int nID, bool limitIsDifference)
{
    return Validate(value, limit, table, quantity, pDlg, nID, limitIsDifference, IDS_ENTER_LESS,
                    [](double v, double l) { return v < l; });
}

double GetFieldMagnitudeLimit(int quantity)
{
    constexpr double none = std::numeric_limits<double>::infinity();
    // By quantity index of the built-in units table. Generous: each is far beyond anything
    // modelled (a data-centre hall, a diamond's conductivity, a 1e10 K/W "no path"
    // resistance) yet stops a slip of the exponent that would wreck a run.
    static constexpr double limits[] = {
        1e6,  // acceleration, m/s^2
        1e4,  // angle, rad
        1e6,  // angular velocity, rad/s
        1e8,  // area, m^2
        1e5,  // density, kg/m^3
        1e6,  // heat capacity, J/kg K
        1e10, // heat flux, W/m^2
        1e8,  // heat transfer coefficient, W/m^2 K
        none, // inertial resistance factor
        1e5,  // length, m (an aircraft's altitude too)
        1e9,  // mass, kg
        1e6,  // mass flow rate, kg/s
        1e6,  // molecular mass
        none, // permeability (1e20 stands for an open vent)
        1e9,  // power, W
        1e10, // pressure, Pa
        1e12, // pressure gradient, Pa/m
        1e6,  // resistivity, K m^2/W
        10,   // surface roughness, m
        1e5,  // temperature, K
        1e8,  // thermal conductivity, W/m K
        10,   // thermal expansion coefficient, 1/K
        1e12, // thermal resistance, K/W
        1e10, // time, s
        1e6,  // turbulence kinetic energy, m^2/s^2
        1e4,  // velocity, m/s
        1e8,  // dynamic viscosity, Pa s
        1e6,  // kinematic viscosity, m^2/s
        1e4,  // volumetric flow rate, m^3/s
        1e25, // electrical resistivity, Ohm m
        10,   // Seebeck coefficient, V/K
        1e6,  // current, A
        1e7,  // voltage, V
        1e12, // volume, m^3
        1e8,  // latent heat, J/kg
    };
    if (quantity < 0 || quantity >= static_cast<int>(std::size(limits)))
        return none;
    return limits[quantity];
}

BOOL ValidateFieldMagnitude(double value, const CUnitsTable* table, int quantity, CWnd* pDlg,
                            int nID)
{
    const double limit = GetFieldMagnitudeLimit(quantity);
    return ValidateLessOrEqual(value, limit, table, quantity, pDlg, nID, false) &&
           ValidateGreaterOrEqual(value, -limit, table, quantity, pDlg, nID, false);
}

void ReportLimitViolation(double limit, const CUnitsTable* table, int quantity, CWnd* pDlg, int nID,
                          unsigned int messageId, bool limitIsDifference)
{
    CString format;
    if (!LoadResString(messageId, format))
        format = FormatString("Message %u: %%g", messageId);
    const double shown = table ? table->ToDisplay(quantity, limit, limitIsDifference) : limit;
    // The table's texts hold exactly one "%g"; anything else in them is shown as it stands.
    const std::string text = format.GetString();
    const std::size_t at = text.find("%g");
    const CString message =
        at == std::string::npos
            ? format
            : CString(
                  (text.substr(0, at) + FormatString("%g", shown).GetString() + text.substr(at + 2))
                      .c_str());
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    FocusItem(pDlg, nID, true);
}

void WarnAndFocusItem(HWND hDlg, unsigned int messageId, int nID, bool select)
{
    ResMsgWarning(nullptr, messageId);
    // The box may have outlived the dialog.
    FocusItem(CWnd::FromHandle(hDlg), nID, select);
}

void DDX_FailCtrl(CDataExchange* pDX, int nIDC, unsigned int messageId)
{
    pDX->PrepareCtrl(nIDC);
    ResMsgWarning(pDX->m_pDlgWnd, messageId);
    pDX->Fail();
}

void DDX_FailEdit(CDataExchange* pDX, int nIDC, unsigned int messageId)
{
    pDX->PrepareEditCtrl(nIDC);
    ResMsgWarning(pDX->m_pDlgWnd, messageId);
    pDX->Fail();
}
