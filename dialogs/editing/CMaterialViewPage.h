// CMaterialViewPage: the read-only page of the material selection dialog that shows the
// properties of the picked material, one page per kind (solid, liquid, gas, phase-change).
// Values are shown in the user's display units; a property the material does not define
// reads "Not defined".
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CMaterialObj;
struct CRuntimeClass;

class CMaterialViewPage : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CMaterialViewPage)

public:
    static constexpr int kPageCount = 4;
    static constexpr int kMaxRows = 6;

    /// One shown property: its value control, property index and unit label (0 for none).
    struct TRow
    {
        int control;
        int property;
        int label;
    };

    /// The page of index 0 to 3: solid, liquid, gas, phase-change.
    explicit CMaterialViewPage(int index);
    ~CMaterialViewPage() override;

    /// The material class this page shows.
    const CRuntimeClass* GetKind() const;
    UINT GetPageTemplate() const;
    /// Creates the page over the host's placeholder; its labels report to `listener`.
    [[nodiscard]] BOOL CreatePage(CWnd* pHost, int placeholderId, IUnitLabelListener* listener);
    /// Switches each label to its property's quantity (done when the page becomes the shown
    /// one).
    void BindUnits();
    /// Writes the material's values into the page.
    void ShowMaterial(const CMaterialObj& material);

protected:
    BOOL OnInitDialog() override;

private:
    int m_nIndex;
    IUnitLabelListener* m_pListener = nullptr;
    std::array<CUnitLabel, kMaxRows> m_labels;
    CString m_strNotDefined;
    CString m_strYes;
    CString m_strNo;
};
