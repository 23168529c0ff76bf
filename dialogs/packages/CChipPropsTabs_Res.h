// CChipPropsTabs_Res: the two-resistor panel: the "Package" page (outer size and the three
// resistances, with the Rjb estimate) and the "Properties" page (power, temperatures, mass
// and surface of the resistor set).
#pragma once

#include "dialogs/packages/CChipFieldsPage.h"
#include "dialogs/packages/CChipPropsTabs.h"

#include "foundation/ObjRefHolder.h"

#include <memory>

class CModelProps;
class CPowerEditor;
class CProps_RES;

class CChipEditPage_RES_Package : public CChipFieldsPage
{
    DECLARE_DYNAMIC(CChipEditPage_RES_Package)

public:
    static constexpr UINT kTemplate = 4933;
    static constexpr int IDC_WIDTH = 13106;
    static constexpr int IDC_LENGTH = 13107;
    static constexpr int IDC_THICKNESS = 13108;
    static constexpr int IDC_JUNCTION_CASE = 13101;
    static constexpr int IDC_JUNCTION_BOARD = 13102;
    static constexpr int IDC_JUNCTION_SIDE = 13103;
    static constexpr int IDC_ESTIMATE = 13111;

    CChipEditPage_RES_Package();
    bool SaveToLayout(CChipObjLayout& layout) override;
    void LoadFromLayout(const CChipObjLayout& layout) override;

protected:
    /// "Rjb Estimate": a positive result becomes the junction-to-board resistance.
    void OnEstimate();
    DECLARE_MESSAGE_MAP()
};

class CChipEditPage_RES_Properties : public CChipFieldsPage
{
    DECLARE_DYNAMIC(CChipEditPage_RES_Properties)

public:
    static constexpr UINT kTemplate = 4935;
    static constexpr int IDC_INITIAL_TEMPERATURE = 13094;
    static constexpr int IDC_MAX_TEMPERATURE = 13299;
    static constexpr int IDC_DENSITY = 13303;
    static constexpr int IDC_HEAT_CAPACITY = 13304;
    static constexpr int IDC_EMISSIVITY = 13091;
    static constexpr int IDC_SOLAR = 13110;

    CChipEditPage_RES_Properties();
    ~CChipEditPage_RES_Properties() override;
    BOOL Create(CWnd* host, bool inLibraryHost) override;
    bool SaveToLayout(CChipObjLayout& layout) override;
    void LoadFromLayout(const CChipObjLayout& layout) override;
    /// Editable, the temperatures and mass follow a transient run, the emissivity radiation
    /// and the solar absorptivity solar heating.
    void SetReadOnly(bool readOnly) override;
    /// The solar absorptivity is checked only with solar heating on.
    BOOL ValidateData() override;
    /// A material's density and heat capacity, a surface's emissivity and absorptivity.
    void EditMaterial() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The power row of the heat source's power type (constant, temperature curve, transient
    /// or Joule heating); `initial` right after a load, when the field holds nothing to keep.
    void ShowPowerType(bool initial);
    /// The power type, the power and the Joule values the page holds.
    CPowerEditor& GetPowerEditor();

protected:
    BOOL OnInitDialog() override;
    LRESULT OnPowerCheck(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CPowerEditor> m_power;
    /// The power of a new resistor set, for the editor once it is made.
    ObjRefHolder<CModelProps> m_initialSet;
};

class CChipPropsTabs_Res : public CChipPropsTabs
{
    DECLARE_DYNAMIC(CChipPropsTabs_Res)

public:
    enum EPage
    {
        kPackage,
        kProperties
    };

    explicit CChipPropsTabs_Res(IModelDocument* document);

    bool CanEditMaterial() const override { return GetShownPage() == kProperties; }

    /// The page index shared by every two-resistor panel of the run.
    static int s_nRememberedPage;
};

/// The resistor set of a two-resistor layout, made when it has none; null for other layouts.
CProps_RES* ResistorSetOf(CChipObjLayout& layout);
