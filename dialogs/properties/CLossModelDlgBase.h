// CLossModelDlgBase: what the dialogs of the enclosure vent and of the planar porous
// resistance share. Five radio buttons choose the loss model; each model has its page, and the
// five pages lie over one placeholder, one shown. A model change first saves and checks the
// page shown and stays when that fails. The library filter takes conductivity and thickness
// from its medium, so with it the conductivity row and "Material..." are out of use.
// "Material..." fills conductivity, emissivity and solar absorptivity from the material
// library. When the window goes, after the last Apply or OK, a changed thickness is announced
// once.
#pragma once

#include "dialogs/properties/CLossModelPage_CustFilters.h"
#include "dialogs/properties/CLossModelPage_Expert.h"
#include "dialogs/properties/CLossModelPage_Grilles.h"
#include "dialogs/properties/CLossModelPage_LibFilters.h"
#include "dialogs/properties/CLossModelPage_Plates.h"
#include "dialogs/properties/ObjectEditHints.h"
#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

#include <memory>

class CCompObj;
class CModelProps;
class IModelDocument;

class CLossModelDlgBase : public CPropDlgBase, public IFilterPageHost, public IObjectEditHints
{
    DECLARE_DYNAMIC(CLossModelDlgBase)

public:
    /// Radio index (position in the group from "&UAF Filter") of each loss model, and back.
    static int RadioIndexOfModel(int model);
    static int ModelOfRadioIndex(int index);

    ~CLossModelDlgBase() override;

    void SetConductivity(double value) override;
    void OnFilterTaken() override;

    /// The page of the radio index (0 library, 1 custom filter, 2 grille, 3 plate, 4 custom).
    CLossModelPage* GetPage(int radioIndex) const;
    CLossModelPage_LibFilters& GetLibraryPage() const { return *m_pLibrary; }
    CLossModelPage_CustFilters& GetCustomFilterPage() const { return *m_pCustomFilter; }
    CLossModelPage_Grilles& GetGrillePage() const { return *m_pGrille; }
    CLossModelPage_Plates& GetPlatePage() const { return *m_pPlate; }
    CLossModelPage_Expert& GetCustomPage() const { return *m_pCustom; }
    int GetRadioIndex() const { return m_nRadioIndex; }

    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;
    /// After a modal OK: the emissivity notice when the emissivity changed (the thickness
    /// notice goes when the window does).
    std::uint64_t GetObjectEditHints() const override;
    /// A committed edit that changed the emissivity tells every listener.
    void EndObjectEdit(BOOL commit) override;
    /// When the window goes: the geometry notice, once, if the thickness changed since the
    /// dialog opened.
    virtual void NotifyThicknessChange();

    struct TPages
    {
        std::unique_ptr<CLossModelPage_Grilles> grille;
        std::unique_ptr<CLossModelPage_Expert> custom;
        std::unique_ptr<CLossModelPage_Plates> plate;
        std::unique_ptr<CLossModelPage_LibFilters> library;
        std::unique_ptr<CLossModelPage_CustFilters> customFilter;
    };

protected:
    /// `makePages` makes the set's twins of the five pages, the library page on this host.
    CLossModelDlgBase(UINT templateId, CModelProps& props, TPlanarResistanceValues& values,
                      CCompObj* component, IModelDocument* document, CWnd* parent);
    void SetPages(TPages pages);

    /// In OnInitDialog: the radio index of the set's model, and the pages over the
    /// placeholder.
    void CreatePages();
    /// The pages' part of the host's exchange.
    void ExchangePages(CDataExchange* pDX);
    BOOL ValidateShownPage();
    void UpdatePageUnitLabels();
    /// Applies the page of the chosen model; with the library filter, the conductivity and the
    /// thickness of its medium go into `conductivity` and the set.
    void ApplyShownPage(double& conductivity);
    /// Whether the emissivity (or its switch) differs from the dialog's start.
    virtual bool EmissivityChanged() const = 0;
    /// Sends the emissivity notice of a committed modeless edit.
    virtual void SendEmissivityNotice() = 0;
    /// After the model switch: what the host shows only for some models.
    virtual void OnModelShown(int /*radioIndex*/) {}

    void OnModelRadio();
    void OnMaterial();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

    TPlanarResistanceValues& m_values;
    CCompObj* m_pComponent;
    IModelDocument* m_pModelDocument;
    TSavedProps m_saved;

    double m_dConductivity = 0.0;
    double m_dEmissivity = 0.0;
    double m_dSolarAbsorptivity = 0.0;
    int m_nRadioIndex = 0;
    bool m_bInOnInitDialog = false;
    double m_dInitialEmissivity = 0.0;

    /// At the end of OnInitDialog: the thickness the end-of-edit notice compares with.
    void RememberThickness();

private:
    void ShowPage(int radioIndex);

    std::unique_ptr<CLossModelPage_Grilles> m_pGrille;
    std::unique_ptr<CLossModelPage_Expert> m_pCustom;
    std::unique_ptr<CLossModelPage_Plates> m_pPlate;
    std::unique_ptr<CLossModelPage_LibFilters> m_pLibrary;
    std::unique_ptr<CLossModelPage_CustFilters> m_pCustomFilter;
    double m_dInitialThickness = 0.0;
    bool m_bThicknessKnown = false;
    bool m_bThicknessNotified = false;
};
