// The library-filter page and its twins.
#include "dialogs/properties/CLossModelPage_LibFilters.h"

#include "model/props/FilterMediaTable.h"

#include "model/props/CProps_EVT.h"
#include "model/props/CProps_PPR.h"

#include "platform/CStringTable.h"
#include "platform/window/DDX.h"

// Lets the user pick a filter medium from a fixed table, whose rows supply all the values. A
// selection change runs through TakeRow, which remembers the row's thickness and conductivity and
// can pass the conductivity on to the host. Apply writes the flow values into the set; its
// two-argument form also hands the remembered pair to the caller.
IMPLEMENT_DYNAMIC(CLossModelPage_LibFilters, CLossModelPage)

BEGIN_MESSAGE_MAP(CLossModelPage_LibFilters, CLossModelPage)
    ON_CBN_SELCHANGE(CLossModelPage_LibFilters::IDC_FILTER, OnFilterChange)
END_MESSAGE_MAP()

namespace
{
/// A stored index outside the table (a damaged file) shows the first medium.
int ValidRow(int row)
{
    // Also catches the -1 a combo box reports when nothing is selected, so the result can index
    // the table directly.
    return row >= 0 && row < kFilterMediaCount ? row : 0;
}
} // namespace

CLossModelPage_LibFilters::CLossModelPage_LibFilters(TPlanarResistanceValues& values,
                                                     IFilterPageHost& host)
    : CLossModelPage(values, kTemplate), m_host(host)
{
}

CEVTPage_LibFilters::CEVTPage_LibFilters(CProps_EVT& props, IFilterPageHost& host)
    : CLossModelPage_LibFilters(props.Values(), host)
{
}

CPPRPage_LibFilters::CPPRPage_LibFilters(CProps_PPR& props, IFilterPageHost& host)
    : CLossModelPage_LibFilters(props.Values(), host)
{
}

BOOL CLossModelPage_LibFilters::OnInitDialog()
{
    // A control that is already subclassed is not subclassed again, and the list is emptied before
    // it is filled, so entries cannot double. The names are added in table order because the list
    // position is used as the table row.
    if (m_filterList.GetSafeHwnd() || m_filterList.SubclassDlgItem(IDC_FILTER, this))
    {
        m_filterList.ResetContent();
        for (const TFilterMedium& medium : FilterMediaTable)
            (void)m_filterList.AddString(LoadResString(static_cast<unsigned>(medium.nameId)));
    }
    m_nFilterIndex = ValidRow(m_values.libFilter);
    // The row's values are remembered whatever the model: picking the library model later
    // must give the set this row's thickness and conductivity, not the page's placeholders.
    TakeRow(m_nFilterIndex, m_values.type == RESISTANCE_LIBRARY_FILTER);
    return CLossModelPage::OnInitDialog();
}

void CLossModelPage_LibFilters::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_FILTER, m_nFilterIndex);
    if (pDX->m_bSaveAndValidate)
        m_nFilterIndex = ValidRow(m_nFilterIndex);
}

void CLossModelPage_LibFilters::OnFilterChange()
{
    if (!m_filterList.GetSafeHwnd())
        return;
    m_nFilterIndex = ValidRow(m_filterList.GetCurSel());
    TakeRow(m_nFilterIndex, true);
}

void CLossModelPage_LibFilters::TakeRow(int row, bool tellHost)
{
    const TFilterMedium& medium = FilterMediaTable[ValidRow(row)];
    m_dThickness = medium.thickness;
    m_dConductivity = medium.conductivity;
    // On opening, the host is told only if the library model is the set's; otherwise the medium's
    // conductivity would replace the one belonging to another model.
    if (!tellHost)
        return;
    m_host.SetConductivity(m_dConductivity);
    m_host.OnFilterTaken();
}

void CLossModelPage_LibFilters::Apply()
{
    // The row is limited again before use, and the limited number is what gets stored, so a bad
    // index does not return to the set.
    const int row = ValidRow(m_nFilterIndex);
    const TFilterMedium& medium = FilterMediaTable[row];
    m_values.type = RESISTANCE_LIBRARY_FILTER;
    m_values.libVelocity = medium.velocity;
    m_values.libPressureDrop = medium.pressureDrop;
    m_values.libOpenRatio = medium.openRatio;
    m_values.libFilter = row;
}

BOOL CLossModelPage_LibFilters::Apply(double& conductivity, double& thickness)
{
    // The set receives neither thickness nor conductivity from the plain Apply; they leave only
    // through the two references, and the caller has to store them.
    Apply();
    conductivity = m_dConductivity;
    thickness = m_dThickness;
    return TRUE;
}
