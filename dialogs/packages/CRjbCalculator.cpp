// The Rjb estimate: inputs, live result and the kept values.
#include "dialogs/packages/CRjbCalculator.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <cmath>

// Turns five typed inputs into a thermal resistance that is recomputed on each edit change. The
// static `s_values` is the model behind the controls: Compute reads the edits into it and shows
// the result, and ShowInputs writes it back to the edits. Every instance shares it, so a newly
// opened dialog starts from the values last read. On a change of units the edits must be read
// before the switch and rewritten after it.
CRjbCalculator::TValues CRjbCalculator::s_values;

IMPLEMENT_DYNAMIC(CRjbCalculator, CUtilDlgBase)

BEGIN_MESSAGE_MAP(CRjbCalculator, CUtilDlgBase)
    ON_CONTROL_RANGE(EN_CHANGE, CRjbCalculator::IDC_COUNT, CRjbCalculator::IDC_CONDUCTIVITY,
                     OnInputChanged)
END_MESSAGE_MAP()

namespace
{
constexpr int kQuantityLength = 9;
constexpr int kQuantityConductivity = 20;
constexpr int kQuantityResistance = 22;
} // namespace

double CRjbCalculator::Estimate(int count, double width, double length, double thickness,
                                double conductivity)
{
    // The negated comparisons also turn away NaN, which `width <= 0.0` would let through.
    if (count < 1 || !(width > 0.0) || !(length > 0.0) || !(thickness > 0.0) ||
        !(conductivity > 0.0))
        return -1.0;
    // The defaults give 0.001 / (256 * 5 * 0.001 * 0.001) = 0.78125.
    return length / (count * conductivity * thickness * width);
}

CRjbCalculator::CRjbCalculator(CWnd* parent) : CUtilDlgBase(kTemplate, parent)
{
}

CRjbCalculator::~CRjbCalculator() = default;

BOOL CRjbCalculator::OnInitDialog()
{
    CUtilDlgBase::OnInitDialog();
    const int labels[][2] = {{13118, kQuantityLength},
                             {13119, kQuantityLength},
                             {13120, kQuantityLength},
                             {13121, kQuantityConductivity},
                             {13122, kQuantityResistance}};
    for (const auto& [id, quantity] : labels)
    {
        auto label = std::make_unique<CUnitLabel>();
        // Only a label that was bound is kept; otherwise the pointer frees it at the end of the
        // pass.
        if (label->Bind(this, id, quantity, GetUnitsTable(), this))
        {
            label->UpdateUnit();
            m_labels.push_back(std::move(label));
        }
    }
    ShowInputs();
    Compute();
    return TRUE;
}

void CRjbCalculator::ShowInputs()
{
    // Setting an edit raises EN_CHANGE. Without the flag the first one would run Compute while the
    // later edits are still unfilled, and overwrite `s_values` before they are shown.
    m_bShowing = true;
    SetDlgItemText(IDC_COUNT, FormatString("%d", s_values.count));
    SetDlgItemUnitDouble(this, IDC_WIDTH, s_values.width, GetUnitsTable(), kQuantityLength);
    SetDlgItemUnitDouble(this, IDC_LENGTH, s_values.length, GetUnitsTable(), kQuantityLength);
    SetDlgItemUnitDouble(this, IDC_THICKNESS, s_values.thickness, GetUnitsTable(),
                         kQuantityLength);
    SetDlgItemUnitDouble(this, IDC_CONDUCTIVITY, s_values.conductivity, GetUnitsTable(),
                         kQuantityConductivity);
    m_bShowing = false;
}

void CRjbCalculator::Compute()
{
    // The count is read as a plain number and truncated: "2.7" counts two leads.
    double count = 0.0;
    // The reads stop at the first one that fails, so edits after it are not read and their kept
    // values stay.
    const bool read =
        GetDlgItemDouble(this, IDC_COUNT, count, false) &&
        GetDlgItemUnitDouble(this, IDC_WIDTH, s_values.width, GetUnitsTable(), kQuantityLength,
                             false) &&
        GetDlgItemUnitDouble(this, IDC_LENGTH, s_values.length, GetUnitsTable(), kQuantityLength,
                             false) &&
        GetDlgItemUnitDouble(this, IDC_THICKNESS, s_values.thickness, GetUnitsTable(),
                             kQuantityLength, false) &&
        GetDlgItemUnitDouble(this, IDC_CONDUCTIVITY, s_values.conductivity, GetUnitsTable(),
                             kQuantityConductivity, false);
    // The bound keeps the cast within the range of int; converting a larger double is undefined.
    if (read && std::fabs(count) < 1e9)
        s_values.count = static_cast<int>(count);
    s_values.rjb = read ? Estimate(s_values.count, s_values.width, s_values.length,
                                   s_values.thickness, s_values.conductivity)
                        : -1.0;
    if (s_values.rjb > 0.0)
        SetDlgItemUnitDouble(this, IDC_RESULT, s_values.rjb, GetUnitsTable(), kQuantityResistance);
    else
        SetDlgItemText(IDC_RESULT, CString());
}

void CRjbCalculator::OnInputChanged(UINT /*id*/)
{
    if (!m_bShowing)
        Compute();
}

void CRjbCalculator::OnOK()
{
    Compute();
    CUtilDlgBase::OnOK();
}

void CRjbCalculator::OnUnitsChanging()
{
    // Takes the typed text over while the old units still apply; OnUnitsChanged then rewrites the
    // edits from `s_values`.
    Compute();
}

void CRjbCalculator::OnUnitsChanged()
{
    for (const auto& label : m_labels)
        label->UpdateUnit();
    ShowInputs();
    Compute();
}
