// CObjPlacementDlg: the modeless "Distance Toolkit": the reference point and, while there is a
// current object, the page that places that object numerically relative to it.
#pragma once

#include "dialogs/editing/CEditToolDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <memory>

class CBoxPlacementPage;

class CObjPlacementDlg : public CEditToolDlgBase
{
public:
    static constexpr UINT kTemplate = 214;
    static constexpr int IDC_REF_LABEL = 10276;
    static constexpr int IDC_PLACEHOLDER = 10275;
    static constexpr int IDC_REF_X = 10277;

    CObjPlacementDlg(CSorvikDoc& document, CWnd* parent);
    ~CObjPlacementDlg() override;

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    void OnUnitsChanging() override {}
    void OnUnitsChanged() override;

    /// The page while it is shown; null when hidden.
    CBoxPlacementPage* GetShownPage() const { return m_pShownPage; }
    /// Closes the toolkit as Cancel does.
    void Close();
    /// The remembered place of the toolkit (empty until it first closes).
    static CRect& RememberedRect();

protected:
    BOOL OnInitDialog() override;
    /// Enter: Apply of the shown page.
    void OnOK() override;
    void OnCancel() override;
    void OnEditRefPoint();
    void CloseThroughDocument() override;

    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(bool show);

    CUnitLabel m_label;
    std::unique_ptr<CBoxPlacementPage> m_pPage;
    CBoxPlacementPage* m_pShownPage = nullptr;
    CRect m_placeholder;
    int m_marginX = 0;
    int m_marginY = 0;
};
