// The pages of the fan kinds' dialogs.
#include "dialogs/parametric/CFanDialogPanel.h"

// Owns a dialog page's unit labels: derived pages bind them before base initialisation, which
// refreshes them together, as does a later unit change.
IMPLEMENT_DYNAMIC(CFanDialogPanel, CDlgPanelBase)

CFanDialogPanel::CFanDialogPanel(UINT templateId) : m_nTemplate(templateId)
{
}

CFanDialogPanel::~CFanDialogPanel() = default;

BOOL CFanDialogPanel::OnInitDialog()
{
    CDlgPanelBase::OnInitDialog();
    UpdateUnitLabels();
    return TRUE;
}

void CFanDialogPanel::BindLabel(int id, int quantity)
{
    auto label = std::make_unique<CUnitLabel>();
    // A label that fails to bind is destroyed here, so the list holds bound ones only.
    if (label->Bind(this, id, quantity, GetUnitsTable(), GetHostListener()))
        m_labels.push_back(std::move(label));
}

void CFanDialogPanel::UpdateUnitLabels()
{
    for (const auto& label : m_labels)
        if (label->GetSafeHwnd())
            label->UpdateUnit();
}
