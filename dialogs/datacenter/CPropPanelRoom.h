// The room dialog's pages, which edit document settings rather than an object. Dimensions:
// the room's size (the enclosure's), the raised floor and the drop ceiling; saving rebuilds
// the floor and ceiling objects. Global Settings: altitude, reference temperature, humidity,
// gravity, steady or transient run and the turbulence model.
#pragma once

#include "dialogs/datacenter/CUnitLabelSet.h"

#include "dialogs/properties/CDlgPanelBase.h"

class CSorvikDoc;

/// The unit labels a room page binds when its window is made.
class CRoomPageBase : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CRoomPageBase)

public:
    CRoomPageBase(UINT templateId, CSorvikDoc* document);
    ~CRoomPageBase() override;

    UINT GetTemplateId() const { return m_nIDTemplate; }
    virtual void LoadFromDocument() = 0;
    virtual void SaveToDocument() = 0;
    void UpdateUnitLabels() override;

protected:
    BOOL OnInitDialog() override;
    void AddUnitLabel(int id, int quantity);

    CSorvikDoc* const m_pDocument;

private:
    CUnitLabelSet m_labels;
};

class CPropPanelRoomGeom : public CRoomPageBase
{
    DECLARE_DYNAMIC(CPropPanelRoomGeom)

public:
    explicit CPropPanelRoomGeom(CSorvikDoc* document);
    ~CPropPanelRoomGeom() override;

    void LoadFromDocument() override;
    /// The room settings, the snapping steps, then the floor and ceiling built anew.
    void SaveToDocument() override;
    BOOL ValidateData() override;
    void UpdateEnabling();

    double m_width = 0.0;
    double m_height = 0.0;
    double m_depth = 0.0;
    int m_bRaisedFloor = 0;
    double m_floorHeight = 0.0;
    double m_tileSize = 0.0;
    double m_floorLeakage = 0.0;
    int m_bDropCeiling = 0;
    double m_ceilingHeight = 0.0;
    double m_ceilingLeakage = 0.0;
    int m_bReturnDucts = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnRaisedFloorClicked();
    void OnDropCeilingClicked();
    DECLARE_MESSAGE_MAP()
};

class CPropPanelRoomGlobal : public CRoomPageBase
{
    DECLARE_DYNAMIC(CPropPanelRoomGlobal)

public:
    explicit CPropPanelRoomGlobal(CSorvikDoc* document);
    ~CPropPanelRoomGlobal() override;

    void LoadFromDocument() override;
    /// The values, then the pressure from the altitude and the humid-air properties; the
    /// stored turbulence model stays unless the choice was changed.
    void SaveToDocument() override;
    BOOL ValidateData() override;

    double m_altitude = 0.0;
    double m_temperature = 0.0;
    double m_humidity = 0.0;
    double m_gravity[3] = {};
    /// 0 steady, 1 transient.
    int m_nTemporal = 0;
    /// 0 algebraic, 1 eddy viscosity.
    int m_nTurbulence = 0;
    double m_turbulence = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nLoadedTurbulence = 0;
    int m_nStoredModel = 0;
};
