// CChipEditPage: one page of a package type's tab panel. A page keeps its own copy of the
// values it shows, loads them from a package layout and saves them back into one; the panels
// of the properties dialog and of the packages library browser drive it alike.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"
#include "dialogs/properties/ThermalSettings.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class CChipObjLayout;
class CModelProps;
class CUnitLabel;
class IModelDocument;

class CChipEditPage : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CChipEditPage)

public:
    static constexpr int kQuantityLength = 9;
    static constexpr int kQuantityDensity = 4;
    static constexpr int kQuantityHeatCapacity = 5;
    static constexpr int kQuantityPower = 14;
    static constexpr int kQuantityTemperature = 19;
    static constexpr int kQuantityConductivity = 20;
    static constexpr int kQuantityResistance = 22;
    /// The placeholder id by which a panel knows that the library browser hosts it.
    static constexpr int kLibraryPlaceholder = 12919;

    explicit CChipEditPage(UINT templateId);
    ~CChipEditPage() override;

    UINT GetTemplateId() const { return m_nTemplate; }
    /// The document whose settings the page follows; null inside the library browser.
    void SetDocument(IModelDocument* document) { m_pDocument = document; }
    IModelDocument* GetPageDocument() const { return m_pDocument; }
    bool IsInLibraryHost() const { return m_bInLibraryHost != 0; }
    bool IsReadOnly() const { return m_bReadOnly != 0; }
    /// The physics settings the page's fields follow: the document's heat transfer, radiation,
    /// solar heating and transient run; inside the library browser everything is on.
    TThermalSettings GetPhysicsSettings() const;

    /// Creates the page from its template as a child of the host.
    virtual BOOL Create(CWnd* host, bool inLibraryHost);
    /// The page's fields into the layout; false when they do not read or the layout is of
    /// another type.
    virtual bool SaveToLayout(CChipObjLayout& layout) = 0;
    /// The layout's values into the page; a layout of another type is ignored.
    virtual void LoadFromLayout(const CChipObjLayout& layout) = 0;
    /// Enables (false) or disables (true) the page's input controls.
    virtual void SetReadOnly(bool readOnly);
    /// Shows the selected units in the page's unit labels.
    virtual void UpdateUnits();
    /// The page's "Material..." action; nothing unless the page has one.
    virtual void EditMaterial() {}

    void UpdateUnitLabels() override { UpdateUnits(); }

    /// The picker run on a conductivity (and an emissivity, when given): the page's fields are
    /// read and checked first; a chosen solid gives its conductivity, a chosen surface its
    /// emissivity. False when the fields fail or nothing was chosen.
    bool PickConductivityMaterial(double& conductivity, double* emissivity);

protected:
    BOOL OnInitDialog() override;
    /// The static `id` becomes the unit label of a field of the quantity when the page is made.
    void AddLabel(int id, int quantity) { m_labelIds.push_back({id, quantity}); }
    /// The controls that read-only mode disables; ids the template lacks are skipped.
    void SetReadOnlyItems(std::vector<int> ids) { m_readOnlyItems = std::move(ids); }
    /// Enables the controls (ids the template lacks are skipped).
    void EnableItems(std::initializer_list<int> ids, bool enable);
    /// Runs the solid-block dialog on the set; what it changes it changes in the set.
    void EditSet(CModelProps* props);

    IModelDocument* m_pDocument = nullptr;
    CWnd* m_pHost = nullptr;
    int m_bInLibraryHost = 0;
    int m_bReadOnly = 0;

private:
    const UINT m_nTemplate;
    std::vector<std::pair<int, int>> m_labelIds;
    std::vector<std::unique_ptr<CUnitLabel>> m_labels;
    std::vector<int> m_readOnlyItems;
};
