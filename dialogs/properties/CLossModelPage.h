// CLossModelPage: the base of the pages on which the flow resistance of a vent or a planar
// porous resistance is edited, one page per loss model. A page works on the resistance values
// of one property set: it reads them when its window is made, keeps what the user types in its
// own members while it exists (also while another model's page is shown) and writes them back
// only in Apply, which also makes its model the set's. The host creates all pages over one
// placeholder, exchanges their data with its own, and validates and applies only the page of
// the chosen model.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>
#include <initializer_list>
#include <utility>

struct TPlanarResistanceValues;

class CLossModelPage : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CLossModelPage)

public:
    /// Open-area ratios are edited as percents: shown as ratio x 100, stored as percent x 0.01.
    static constexpr double kPercent = 100.0;
    static constexpr double kRatioPerPercent = 0.01;

    CLossModelPage(TPlanarResistanceValues& values, UINT templateId);
    ~CLossModelPage() override;

    /// Writes the page's values into the set and makes the page's model the set's.
    virtual void Apply() = 0;
    void UpdateUnitLabels() override;

protected:
    /// Binds the unit labels: static id and quantity.
    void BindLabels(std::initializer_list<std::pair<int, int>> labels);

    TPlanarResistanceValues& m_values;

private:
    std::array<CUnitLabel, 3> m_labels;
};
