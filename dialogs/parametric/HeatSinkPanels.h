// The pages of the fin heat sinks' dialogs: each panel loads its part of the working copy
// into its own values, stores them back, and checks them. The base page and the sink-type
// page hold a reference to each property set they show.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "dialogs/parametric/CGroupUnitCaptions.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CSpinButtonCtrl.h"

#include <memory>
#include <vector>

class CHeatSinkPinsLayout;
class CModelProps;
class CParametricObj;
class CUnitLabel;
class IModelDocument;

class CHeatSinkPanel : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CHeatSinkPanel)

public:
    static constexpr int kQuantityLength = 9;
    static constexpr int kQuantityConductivity = 20;

    explicit CHeatSinkPanel(UINT templateId);
    ~CHeatSinkPanel() override;

    UINT GetTemplateId() const { return m_nTemplate; }
    /// The working copy, the edited object and the document the page works on.
    void Attach(CHeatSinkPinsLayout* layout, CParametricObj* object, IModelDocument* document);
    /// Working copy -> the page's values.
    virtual void Load() = 0;
    /// The page's values -> working copy.
    virtual void Store() = 0;
    void UpdateUnitLabels() override;

protected:
    BOOL OnInitDialog() override;
    /// (control, quantity) pairs of the page's unit labels.
    virtual void BindLabels() {}
    void BindLabel(int id, int quantity);
    /// Shows string `messageId` with the error icon and focuses the control; FALSE.
    BOOL Refuse(int controlId, unsigned int messageId);
    /// Runs the set's own dialog for the page; the parent dialog is repainted after it.
    void EditProps(CModelProps* props);
    void SubclassSpin(CSpinButtonCtrl& spin, int spinId, int buddyId, int lower, int upper);

    CHeatSinkPinsLayout* m_pLayout = nullptr;
    CParametricObj* m_pObject = nullptr;
    IModelDocument* m_pDocument = nullptr;

private:
    const UINT m_nTemplate;
    std::vector<std::unique_ptr<CUnitLabel>> m_labels;
    CGroupUnitCaptions m_groups;
};

class CPropPanelHeatSinkBase : public CHeatSinkPanel
{
    DECLARE_DYNAMIC(CPropPanelHeatSinkBase)

public:
    static constexpr UINT kTemplate = 348;
    CPropPanelHeatSinkBase();
    ~CPropPanelHeatSinkBase() override;
    void Load() override;
    /// Also names the object.
    void Store() override;
    BOOL ValidateData() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnProperties();

    CString m_strName;
    double m_width = 0.0;
    double m_length = 0.0;
    double m_thickness = 0.0;
    int m_bCompact = 0;
    ObjRefHolder<CModelProps> m_props;

protected:
    void BindLabels() override;
    DECLARE_MESSAGE_MAP()
};

/// The fins page of both kinds: pins (two counts, a length and a pin type) or plates.
class CPropPanelHeatSinkFins : public CHeatSinkPanel
{
    DECLARE_DYNAMIC(CPropPanelHeatSinkFins)

public:
    CPropPanelHeatSinkFins(UINT templateId, bool pins);
    void Load() override;
    void Store() override;
    BOOL ValidateData() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTapered();

    const bool m_bPins;
    int m_nType = 0;
    int m_countX = 0;
    int m_countY = 0;
    double m_width = 0.0;
    double m_length = 0.0;
    double m_height = 0.0;
    int m_bTapered = 0;
    double m_tip = 0.0;

protected:
    BOOL OnInitDialog() override;
    void BindLabels() override;
    DECLARE_MESSAGE_MAP()

private:
    CSpinButtonCtrl m_spinX;
    CSpinButtonCtrl m_spinY;
    CComboBox m_type;
};

class CPropPanelHeatSinkPinFins : public CPropPanelHeatSinkFins
{
public:
    static constexpr UINT kTemplate = 350;
    CPropPanelHeatSinkPinFins() : CPropPanelHeatSinkFins(kTemplate, true) {}
};

class CPropPanelHeatSinkPlateFins : public CPropPanelHeatSinkFins
{
public:
    static constexpr UINT kTemplate = 349;
    CPropPanelHeatSinkPlateFins() : CPropPanelHeatSinkFins(kTemplate, false) {}
};

/// The margins page of both kinds; the pin kind's also holds the offsets.
class CPropPanelHeatSinkOptions : public CHeatSinkPanel
{
    DECLARE_DYNAMIC(CPropPanelHeatSinkOptions)

public:
    CPropPanelHeatSinkOptions(UINT templateId, bool offsets);
    void Load() override;
    void Store() override;
    BOOL ValidateData() override;
    void DoDataExchange(CDataExchange* pDX) override;

    const bool m_bOffsets;
    double m_margins[4] = {0.0, 0.0, 0.0, 0.0};
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;

protected:
    void BindLabels() override;
};

class CPropPanelHeatSinkPinOptions : public CPropPanelHeatSinkOptions
{
public:
    static constexpr UINT kTemplate = 353;
    CPropPanelHeatSinkPinOptions() : CPropPanelHeatSinkOptions(kTemplate, true) {}
};

class CPropPanelHeatSinkPlateOptions : public CPropPanelHeatSinkOptions
{
public:
    static constexpr UINT kTemplate = 352;
    CPropPanelHeatSinkPlateOptions() : CPropPanelHeatSinkOptions(kTemplate, false) {}
};

class CPropPanelHeatSinkType : public CHeatSinkPanel
{
    DECLARE_DYNAMIC(CPropPanelHeatSinkType)

public:
    static constexpr UINT kTemplate = 351;
    CPropPanelHeatSinkType();
    ~CPropPanelHeatSinkType() override;
    void Load() override;
    void Store() override;
    BOOL ValidateData() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnType();
    void OnFinProperties();
    /// Material...: the adhesive's conductivity from a material the user picks.
    void OnPickMaterial();

    int m_nType = 0;
    double m_grooveWidth = 0.0;
    double m_grooveDepth = 0.0;
    double m_conductivity = 0.0;
    ObjRefHolder<CModelProps> m_finProps;
    ObjRefHolder<CModelProps> m_adhesive;

protected:
    BOOL OnInitDialog() override;
    void BindLabels() override;
    DECLARE_MESSAGE_MAP()

private:
    void ApplyTypeRule();
};

class CPropPanelHeatSinkGridOptions : public CHeatSinkPanel
{
    DECLARE_DYNAMIC(CPropPanelHeatSinkGridOptions)

public:
    static constexpr UINT kTemplate = 1579;
    CPropPanelHeatSinkGridOptions();
    void Load() override;
    void Store() override;
    /// All three counts, the one pin fins hide included.
    BOOL ValidateData() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_cells[3] = {0, 0, 0};
};
