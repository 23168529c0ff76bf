// CMaterialEditPage: the embedded page that edits the values of one material kind in the
// materials library dialog, and its five kinds (solid, liquid, gas, surface, phase-change).
// Each kind is a table of fields (control, material property, units quantity, optional check
// box) and of range checks; the base class does the exchange, the optional properties, the
// read-only switch and the transfer to and from a material for all of them.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <memory>
#include <span>
#include <vector>

class CEditMaterialsDlg;
class CMaterialObj;

class CMaterialEditPage : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CMaterialEditPage)

public:
    /// One field of a page.
    struct TField
    {
        /// The edit (or, for a flag, the check box).
        int control;
        /// The material property (CMaterialObj::GetProperty index).
        int property;
        /// Units-table quantity of the shown value; -1 for a plain number.
        int quantity;
        /// Shown as a difference, without the unit's offset.
        bool difference;
        /// The check box of an optional property; 0 for a property always defined.
        int check;
        /// A yes/no property shown by its check box `control`.
        bool flag;
        /// The value before any material is loaded.
        double start;
    };
    /// A unit label: the static control whose text is its format, and its quantity.
    struct TLabel
    {
        int control;
        int quantity;
    };
    /// A range check on a field: its value must lie above (or below) the limit.
    struct TRangeCheck
    {
        int field;
        bool below;
        double limit;
    };

    ~CMaterialEditPage() override;

    /// Creates the page from its own template over the host's placeholder control; a host that
    /// is a materials library dialog becomes the owning dialog, whose unit listener the labels
    /// report to.
    virtual BOOL CreatePage(int placeholderId, CWnd* pHost);
    /// As CreatePage with an explicit template.
    virtual BOOL CreatePageFromTemplate(UINT templateId, int placeholderId, CWnd* pHost);
    /// Reads and checks the fields and writes them into the material; FALSE, with the bad field
    /// reported and focused and nothing written, when a field fails.
    [[nodiscard]] virtual BOOL StoreToMaterial(CMaterialObj& material);
    /// Takes the material's values into the fields; values it does not define stay as they were
    /// (an optional one becomes undefined).
    virtual void LoadFromMaterial(const CMaterialObj& material);
    virtual void SetReadOnly(int readOnly);
    virtual void RefreshUnitLabels();

    UINT GetPageTemplate() const { return m_nTemplate; }
    int IsReadOnly() const { return m_nReadOnly; }
    /// The value of a field in internal units (a flag as 0 or 1).
    double GetValue(int field) const { return m_values.at(static_cast<size_t>(field)); }
    /// Whether an optional field's property is defined (always 1 for the others).
    int IsDefined(int field) const { return m_defined.at(static_cast<size_t>(field)); }
    CEditMaterialsDlg* GetOwner() const { return m_pOwner; }
    std::span<const TField> GetFields() const { return m_fields; }

protected:
    CMaterialEditPage(UINT templateId, std::span<const TField> fields,
                      std::span<const TLabel> labels, std::span<const TRangeCheck> checks);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    /// A click on the check box of optional field `field`.
    void OnOptionalCheck(int field);
    /// Enables the edit of an optional field as its property and the read-only flag say.
    void EnableOptionalEdit(int field);
    /// Runs the range checks in order; FALSE at the first that fails (it has been reported).
    BOOL CheckRanges();

    const UINT m_nTemplate;
    const std::span<const TField> m_fields;
    const std::span<const TLabel> m_labelTable;
    const std::span<const TRangeCheck> m_checks;
    CEditMaterialsDlg* m_pOwner = nullptr;
    int m_nReadOnly = 0;
    std::vector<double> m_values;
    std::vector<int> m_defined;
    /// The unit labels of the template's labelled fields.
    std::vector<std::unique_ptr<CUnitLabel>> m_labels;
};

/// Solids: conductivity along x, y and z; optional density and heat capacity.
class CMaterialEditPage_Solid : public CMaterialEditPage
{
public:
    static constexpr UINT IDD = 4504;
    CMaterialEditPage_Solid();
};

/// Liquids: conductivity; optional density, heat capacity, viscosity and expansion
/// coefficient (the last kept but not shown).
class CMaterialEditPage_Liquid : public CMaterialEditPage
{
public:
    static constexpr UINT IDD = 4503;
    CMaterialEditPage_Liquid();
};

/// Gases: molecular mass, heat capacity, monatomic flag, collision diameter and
/// characteristic energy.
class CMaterialEditPage_Gas : public CMaterialEditPage
{
public:
    static constexpr UINT IDD = 4502;
    CMaterialEditPage_Gas();
};

/// Surface finishes: emissivity and solar absorptivity.
class CMaterialEditPage_Surface : public CMaterialEditPage
{
public:
    static constexpr UINT IDD = 4514;
    CMaterialEditPage_Surface();
};

/// Phase-change materials: conductivity, density, heat capacity, latent heat, melting
/// temperature and melting range.
class CMaterialEditPage_PCM : public CMaterialEditPage
{
public:
    static constexpr UINT IDD = 4515;
    CMaterialEditPage_PCM();
};
