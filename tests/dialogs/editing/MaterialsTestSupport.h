// Shared ground of the materials dialog tests: materials built from property lists, and a
// small built-in database and library of our own on the property dialogs' test ground (the
// headless host with the modeller's strings).
#pragma once

#include "dialogs/editing/IMaterialsDialogHost.h"

#include "tests/dialogs/properties/DialogTestSupport.h"

#include "model/library/CMaterialsLib.h"
#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/materials/CMaterialPCM.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/materials/CMaterialsContainer.h"
#include "model/materials/MaterialProperties.h"

#include "foundation/CUnitsTable.h"
#include "foundation/CUpdateListenerList.h"
#include "foundation/UpdateHints.h"


#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// A material of kind T named `name` with the listed (property, SI value) pairs.
template <class T>
std::unique_ptr<CMaterialObj> MakeMaterial(const char* name,
                                           std::initializer_list<std::pair<int, double>> values)
{
    auto material = std::make_unique<T>();
    material->SetName(name);
    for (const auto& [index, number] : values)
    {
        VARIANT value;
        VariantInit(&value);
        (void)SetVariantDouble(&value, number);
        (void)material->SetProperty(index, value);
    }
    return material;
}

/// A solid of a category, the given conductivity on all axes, density and heat capacity.
inline std::unique_ptr<CMaterialObj> MakeSolid(const char* name, int category, double k,
                                               double density, double heatCapacity)
{
    auto solid = std::make_unique<CMaterialSolid>();
    solid->Init(name, k, k, k, density, heatCapacity, category);
    return solid;
}

/// The materials dialogs' host over containers of the test's own.
class CFakeMaterialsHost : public IMaterialsDialogHost
{
public:
    const CMaterialsContainer& GetBuiltInMaterials() const override { return m_builtIn; }
    CMaterialsLib* GetMaterialsLib() const override
    {
        return m_pManager ? m_pManager->GetMaterialsLib() : m_library.get();
    }
    CString GetMaterialsLibPath() const override { return m_path; }
    CCmdTarget* GetLibraryCommandTarget() const override { return m_pManager; }
    bool AddUpdateListener(IUpdateListener* listener) override
    {
        return m_listeners.Add(listener);
    }
    bool RemoveUpdateListener(IUpdateListener* listener) override
    {
        return m_listeners.Remove(listener);
    }

    /// Opens an empty library in place of the open one (whose materials are destroyed).
    CMaterialsContainer& OpenLibrary(const char* path)
    {
        m_library = std::make_unique<CMaterialsLib>(nullptr);
        m_library->CreateContent();
        m_path = path;
        return *m_library->GetContent();
    }
    /// Tells the listeners that the library was replaced.
    void NotifyLibraryChanged() { m_listeners.NotifyAll(nullptr, kHintMaterialsLibChanged, nullptr); }

    CMaterialsContainer m_builtIn;
    std::unique_ptr<CMaterialsLib> m_library;
    /// When set, the library and its file commands are this manager's.
    CMaterialsLib::CUiManager* m_pManager = nullptr;
    CString m_path;
    CUpdateListenerList<IUpdateListener> m_listeners;
};

class CMaterialsDialogTest : public CDialogTest
{
protected:
    void SetUp() override
    {
        CDialogTest::SetUp();
        // Our own database: two alloys, a metal, one of every other kind.
        CMaterialsContainer& builtIn = m_materials.m_builtIn;
        builtIn.Add(MakeSolid("Alloy A", 0, 100.0, 2700.0, 900.0).release());
        builtIn.Add(MakeSolid("Copper", 5, 390.0, 8900.0, 385.0).release());
        builtIn.Add(MakeSolid("Alloy B", 0, 120.0, 2800.0, 880.0).release());
        builtIn.Add(MakeMaterial<CMaterialLiquid>("Water", {{kMatPropConductivity, 0.6},
                                                            {kMatPropDensity, 998.0},
                                                            {kMatPropHeatCapacity, 4180.0},
                                                            {kMatPropDynamicViscosity, 1e-3}})
                        .release());
        builtIn.Add(MakeMaterial<CMaterialGas>("Air", {{kMatPropMolecularMass, 28.96},
                                                       {kMatPropHeatCapacity, 1006.0},
                                                       {kMatPropCollisionDiameter, 3.62},
                                                       {kMatPropCharacteristicEnergy, 97.0}})
                        .release());
        builtIn.Add(MakeMaterial<CMaterialSurface>("Paint", {{kMatPropEmissivity, 0.9},
                                                             {kMatPropSolarAbsorptivity, 0.5}})
                        .release());
        builtIn.Add(MakeMaterial<CMaterialPCM>("Wax", {{kMatPropConductivity, 0.2},
                                                       {kMatPropDensity, 790.0},
                                                       {kMatPropHeatCapacity, 2890.0},
                                                       {kMatPropLatentHeat, 173400.0},
                                                       {kMatPropMeltingTemperature, 328.15},
                                                       {kMatPropMeltingRange, 0.1}})
                        .release());
    }

    const CMaterialObj* BuiltIn(const char* name) const
    {
        for (int i = 0; i < m_materials.m_builtIn.GetCount(); ++i)
            if (m_materials.m_builtIn.GetAt(i)->GetName() == name)
                return m_materials.m_builtIn.GetAt(i);
        return nullptr;
    }

    CFakeMaterialsHost m_materials;
    TScopedRegistration<IMaterialsDialogHost> m_registration{m_materials};
};
