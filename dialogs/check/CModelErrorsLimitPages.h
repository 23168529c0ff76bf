// The Model Check pages with a threshold of their own: Fan Velocity and Thermal Conductivity.
// Both list the objects whose value reaches the threshold, show the values and the threshold
// in the user's unit, and re-run the check as the threshold is typed.
#pragma once

#include "dialogs/check/CModelErrorsBasePage.h"

#include "foundation/dialogs/CUnitLabel.h"

#include "platform/window/CListCtrl.h"

/// What tells the two pages apart.
struct TLimitPageKind
{
    UINT templateId;
    int bit;
    int quantity;
    int titleId;
    int listId;
    int labelId;
    int editId;
    /// The threshold must lie above this (SI).
    double lowest;
    /// The value column's format.
    const char* format;
    /// Whether typing re-runs the check even when the threshold was refused.
    bool runWhenRefused;
};

class CModelErrorsLimitPage : public CModelErrorsBasePage
{
public:
    CModelErrorsLimitPage(const TLimitPageKind& kind, CSorvikDoc& document,
                          CModelErrorsDlg* dialog);

    int GetCategoryBit() const override { return m_kind.bit; }
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void Refill() override;
    BOOL StoreSettings() override;
    /// The threshold as the page holds it (SI).
    double GetThreshold() const { return m_threshold; }

protected:
    bool HasUnitLabels() const override { return true; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnThresholdChange();
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    /// The setting the page edits.
    virtual double& Setting() const = 0;

    DECLARE_MESSAGE_MAP()

private:
    /// The values of the page's findings, with their paths.
    void CollectRows(std::vector<std::pair<CString, double>>& rows) const;

    const TLimitPageKind& m_kind;
    CListCtrl m_list;
    CUnitLabel m_limitLabel;
    CUnitLabel m_titleLabel;
    double m_threshold = 0.0;
    /// Set while the field's change is being handled: the range message waits until the
    /// page is left.
    unsigned char m_bTyping = 0;
    /// Set while the page writes the field.
    bool m_bLoading = false;
};

class CModelErrorsFVPage : public CModelErrorsLimitPage
{
public:
    CModelErrorsFVPage(CSorvikDoc& document, CModelErrorsDlg* dialog);

protected:
    double& Setting() const override;
};

class CModelErrorsTCPage : public CModelErrorsLimitPage
{
public:
    CModelErrorsTCPage(CSorvikDoc& document, CModelErrorsDlg* dialog);

protected:
    double& Setting() const override;
};
