// CFanDialogPanel: a page of the fan kinds' paged dialogs: its template, its unit labels, and
// the step that writes its values into the working copy.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <memory>
#include <vector>

class CFanDialogPanel : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CFanDialogPanel)

public:
    explicit CFanDialogPanel(UINT templateId);
    ~CFanDialogPanel() override;

    UINT GetTemplateId() const { return m_nTemplate; }
    void UpdateUnitLabels() override;
    /// The page's values into the working copy.
    virtual void ApplyData() = 0;

protected:
    /// The labels bound before it show the selected units.
    BOOL OnInitDialog() override;
    void BindLabel(int id, int quantity);

private:
    const UINT m_nTemplate;
    std::vector<std::unique_ptr<CUnitLabel>> m_labels;
};
