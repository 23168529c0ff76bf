// The library-filter page (loss model 0): a filter medium picked from FilterMediaTable, whose
// row also gives the host its conductivity and the set its thickness. CEVTPage_LibFilters and
// CPPRPage_LibFilters are its twins on a vent and on a planar porous resistance.
#pragma once

#include "dialogs/properties/CLossModelPage.h"

#include "platform/window/CComboBox.h"

class CProps_EVT;
class CProps_PPR;

/// The dialog a library-filter page sits on.
class IFilterPageHost
{
public:
    /// The conductivity of the row the page took.
    virtual void SetConductivity(double value) = 0;
    /// After a row was taken: the host shows the conductivity it was given and the look of the
    /// library model (no conductivity row, no material pick).
    virtual void OnFilterTaken() = 0;

protected:
    ~IFilterPageHost() = default;
};

class CLossModelPage_LibFilters : public CLossModelPage
{
    DECLARE_DYNAMIC(CLossModelPage_LibFilters)

public:
    static constexpr UINT kTemplate = 275;
    static constexpr int IDC_FILTER = 10721;

    CLossModelPage_LibFilters(TPlanarResistanceValues& values, IFilterPageHost& host);

    void Apply() override;
    /// Apply, handing back the conductivity and thickness of the selected row; TRUE.
    BOOL Apply(double& conductivity, double& thickness);
    /// The conductivity of the row the page took last.
    double GetConductivity() const { return m_dConductivity; }
    double GetThickness() const { return m_dThickness; }

    /// The selected row of FilterMediaTable.
    int m_nFilterIndex = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFilterChange();

    DECLARE_MESSAGE_MAP()

private:
    /// Remembers the row's thickness and conductivity; with `tellHost`, gives the host its
    /// conductivity.
    void TakeRow(int row, bool tellHost);

    IFilterPageHost& m_host;
    CComboBox m_filterList;
    double m_dThickness = 1.0;
    double m_dConductivity = 1.0;
};

class CEVTPage_LibFilters : public CLossModelPage_LibFilters
{
public:
    CEVTPage_LibFilters(CProps_EVT& props, IFilterPageHost& host);
};

class CPPRPage_LibFilters : public CLossModelPage_LibFilters
{
public:
    CPPRPage_LibFilters(CProps_PPR& props, IFilterPageHost& host);
};
