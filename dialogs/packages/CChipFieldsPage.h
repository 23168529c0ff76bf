// CChipFieldsPage: the page of a detailed package type (BGA, DIP, QFP, TO-220) described by a
// table: each field's control, unit quantity and own check, each property set's "Edit..."
// button, and an optional "Material" button over a conductivity. TChipFieldsPage binds the
// table to the members of one layout class.
#pragma once

#include "dialogs/packages/CChipEditPage.h"

#include "objects/packages/CChipObjLayout.h"

#include "foundation/ObjRefHolder.h"

#include "platform/window/CComboBox.h"

#include <cstddef>
#include <memory>
#include <vector>

class CModelProps;
class CPictureCtrl;

/// A field's own check, run in table order.
enum class EChipCheck
{
    None,
    Positive,    ///< > 0
    NotNegative, ///< >= 0
    Percent,     ///< >= 0, then <= 100
    Fraction,    ///< > 0 and < 1
    UnitRange,   ///< >= 0 and <= 1
};

/// How a field is shown: a value of a quantity in its display unit, a plain number, an
/// integer, or a lead count chosen from a list.
enum class EChipFieldKind
{
    Length,
    Conductivity,
    Resistance,
    Power,
    Temperature,
    Density,
    HeatCapacity,
    Plain,
    Integer,
    LeadCount,
};

/// The unit quantity of a field of the kind; -1 for fields without a unit.
int ChipFieldQuantity(EChipFieldKind kind);

struct TChipFieldDef
{
    int id;
    EChipFieldKind kind;
    EChipCheck check;
    /// The field takes an arithmetic expression as well as a number.
    bool expressions = false;
};

class CChipFieldsPage : public CChipEditPage
{
    DECLARE_DYNAMIC(CChipFieldsPage)

public:
    /// The unit label of a field is the static whose id is the field's plus this.
    static constexpr int kLabelOffset = 1000;
    /// The static that shows the page's picture, where the template has one.
    static constexpr int kPictureId = 13098;

    /// `leadCounts`: the list of a LeadCount field. `materialButton` edits the conductivity
    /// field `materialField` through the picker (0: none).
    CChipFieldsPage(UINT templateId, std::vector<TChipFieldDef> fields,
                    std::vector<int> setButtons, std::vector<int> leadCounts = {},
                    int materialButton = 0, int materialField = 0);
    ~CChipFieldsPage() override;

    /// The page's value of the field (a lead count as its number, -1 when none is chosen).
    double GetValue(int id) const;
    void SetValue(int id, double value);
    /// The page's set behind the "Edit..." button.
    CModelProps* GetSet(int buttonId) const;
    /// The stored picture the page shows (0: none).
    UINT GetPicture() const { return m_nPicture; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;
    /// The own checks of the fields from `first` up to (not including) `last`, in table order.
    BOOL ValidateFields(std::size_t first, std::size_t last);
    /// The "Material" button also needs a material picker.
    void SetReadOnly(bool readOnly) override;

protected:
    /// "Edit..." of a set, or the "Material" button.
    void OnButton(UINT id);
    DECLARE_MESSAGE_MAP()

    BOOL OnInitDialog() override;
    int FieldIndex(int id) const;
    /// The stored picture shown in the template's picture static.
    void SetPicture(UINT picture) { m_nPicture = picture; }

    std::vector<TChipFieldDef> m_fields;
    std::vector<double> m_values;
    /// The text each field was last given: a field still showing it keeps its exact value,
    /// which the shown digits may round.
    std::vector<CString> m_shownTexts;
    std::vector<int> m_setButtons;
    std::vector<ObjRefHolder<CModelProps>> m_sets;

private:
    void ExchangeLeadCount(CDataExchange* pDX, double& value);
    void ExchangeField(CDataExchange* pDX, const TChipFieldDef& field, double& value);

    std::vector<int> m_leadCounts;
    int m_nMaterialButton;
    int m_nMaterialField;
    CComboBox m_leadCombo;
    UINT m_nPicture = 0;
    std::unique_ptr<CPictureCtrl> m_picture;
};

/// A field's place in the layout: a double or an int member.
template <class TLayout> struct TChipMember
{
    double TLayout::*real = nullptr;
    int TLayout::*count = nullptr;
};

template <class TLayout> class TChipFieldsPage : public CChipFieldsPage
{
public:
    using TSetMember = ObjRefHolder<CModelProps> TLayout::*;

    /// `members` run parallel to `fields`, `sets` to `setButtons`; `initialSets` are the
    /// page's sets until a layout is loaded.
    TChipFieldsPage(UINT templateId, std::vector<TChipFieldDef> fields,
                    std::vector<TChipMember<TLayout>> members, std::vector<int> setButtons,
                    std::vector<TSetMember> sets, std::vector<ObjRefHolder<CModelProps>> initialSets,
                    std::vector<int> leadCounts = {}, int materialButton = 0, int materialField = 0)
        : CChipFieldsPage(templateId, std::move(fields), std::move(setButtons),
                          std::move(leadCounts), materialButton, materialField),
          m_members(std::move(members)), m_setMembers(std::move(sets))
    {
        // The initial values are those of a layout made without a document.
        const TLayout defaults;
        ReadMembers(defaults);
        m_sets = std::move(initialSets);
    }

    bool SaveToLayout(CChipObjLayout& layout) override
    {
        if (!UpdateData(TRUE))
            return false;
        auto* own = dynamic_cast<TLayout*>(&layout);
        if (!own)
            return false;
        for (std::size_t i = 0; i < m_members.size(); ++i)
        {
            if (m_members[i].real)
                own->*m_members[i].real = m_values[i];
            else if (m_members[i].count)
                own->*m_members[i].count = static_cast<int>(m_values[i]);
        }
        for (std::size_t i = 0; i < m_setMembers.size() && i < m_sets.size(); ++i)
            own->*m_setMembers[i] = m_sets[i];
        return true;
    }

    void LoadFromLayout(const CChipObjLayout& layout) override
    {
        const auto* own = dynamic_cast<const TLayout*>(&layout);
        if (!own)
            return;
        ReadMembers(*own);
        m_sets.clear();
        for (const TSetMember member : m_setMembers)
            m_sets.push_back(own->*member);
        if (GetSafeHwnd())
            (void)UpdateData(FALSE);
    }

private:
    void ReadMembers(const TLayout& layout)
    {
        for (std::size_t i = 0; i < m_members.size() && i < m_values.size(); ++i)
        {
            if (m_members[i].real)
                m_values[i] = layout.*m_members[i].real;
            else if (m_members[i].count)
                m_values[i] = layout.*m_members[i].count;
        }
    }

    std::vector<TChipMember<TLayout>> m_members;
    std::vector<TSetMember> m_setMembers;
};
