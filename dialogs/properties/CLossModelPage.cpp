// The loss-model pages' base: the set they edit and their unit labels.
#include "dialogs/properties/CLossModelPage.h"

#include "model/props/TPlanarResistanceValues.h"

#include <cassert>

IMPLEMENT_DYNAMIC(CLossModelPage, CDlgPanelBase)

CLossModelPage::CLossModelPage(TPlanarResistanceValues& values, UINT templateId)
    // The pages sit on a plain dialog: no window colour behind them.
    : CDlgPanelBase(false), m_values(values)
{
    m_nIDTemplate = templateId;
}

CLossModelPage::~CLossModelPage() = default;

void CLossModelPage::BindLabels(std::initializer_list<std::pair<int, int>> labels)
{
    assert(labels.size() <= m_labels.size());
    std::size_t i = 0;
    for (const auto& [id, quantity] : labels)
        (void)m_labels[i++].Bind(this, id, quantity, GetUnitsTable(), GetHostListener());
}

void CLossModelPage::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}
