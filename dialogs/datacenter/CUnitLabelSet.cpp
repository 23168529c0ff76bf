// A dialog's or page's unit labels.
#include "dialogs/datacenter/CUnitLabelSet.h"

#include "foundation/dialogs/CUnitLabel.h"

// Keeps ids and quantities apart from the bound labels, so that Add can run before the window
// exists; a label added after Bind stays unbound until Bind runs again.
CUnitLabelSet::CUnitLabelSet() = default;

CUnitLabelSet::~CUnitLabelSet() = default;

void CUnitLabelSet::Add(int id, int quantity)
{
    m_ids.emplace_back(id, quantity);
}

void CUnitLabelSet::Bind(CWnd* window, CUnitsTable* table, IUnitLabelListener* listener)
{
    // Earlier labels are destroyed first, so binding again does not double them.
    m_labels.clear();
    for (const auto& [id, quantity] : m_ids)
    {
        auto label = std::make_unique<CUnitLabel>();
        if (label->Bind(window, id, quantity, table, listener))
            m_labels.push_back(std::move(label));
    }
}

void CUnitLabelSet::Update()
{
    for (const auto& label : m_labels)
        if (label->GetSafeHwnd())
            label->UpdateUnit();
}
