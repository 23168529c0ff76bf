// BenchSectionSource: what the section benchmarks sample: one root grid whose lines are spaced
// a little unevenly (so no search can count on a fixed step), a scalar T of values that repeat
// every 1013 nodes, and, when asked, a current section on it.
#pragma once

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/IPlotSectionSource.h"

#include <memory>
#include <vector>

class CBenchSectionSource : public IPlotSectionSource
{
public:
    /// `lines` lines along x and y, and along z too unless `flat` (then z has the two lines 0
    /// and 1). The mesh display mode is as given.
    CBenchSectionSource(int lines, bool flat, bool meshMode)
        : m_variable("T", 0x3u), m_meshMode(meshMode)
    {
        std::vector<double> spaced(static_cast<std::size_t>(lines));
        for (int i = 0; i < lines; ++i)
            spaced[static_cast<std::size_t>(i)] = i * 0.01 + (i % 3) * 0.001;
        m_root = std::make_unique<CGrid>();
        (void)m_root->SetAxis(0, TArray1D(spaced));
        (void)m_root->SetAxis(1, TArray1D(spaced));
        (void)m_root->SetAxis(2, flat ? TArray1D(std::vector<double>{0.0, 1.0}) : TArray1D(spaced));
        m_fields = std::make_unique<CScalarFieldContainer>(*m_root);
        CScalarField* field = m_fields->GetOrCreateField(&m_variable);
        std::vector<double> values(static_cast<std::size_t>(field->GetNodeCount()));
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<double>(i % 1013);
        (void)field->SetValues(values);
        m_variable.m_paletteMin = 0.0;
        m_variable.m_paletteMax = 1013.0;
    }

    /// Makes a section of T on the plane the current section.
    void MakeCurrentSection(int normal, double position)
    {
        m_section = std::make_unique<CPlotSection>(this);
        m_section->SetNormal(normal, false);
        m_section->SetPosition(position, false);
        m_section->SetScalarVariable(&m_variable, false);
        m_section->RefreshAll();
    }

    const CGrid* GetRootGrid() const override { return m_root.get(); }
    const CScalarFieldContainer* GetCurrentFields() const override { return m_fields.get(); }
    int GetPlotComponentCount() const override { return 0; }
    const CPlotComponent* GetPlotComponent(int) const override { return nullptr; }
    CSVarDescriptor* FindScalarVariable(const char*) const override { return &m_variable; }
    CVVarDescriptor* FindVectorVariable(const char*) const override { return nullptr; }
    void GetDomainExtent(int axis, double& low, double& high) const override
    {
        low = m_root->GetBoxMin()[axis];
        high = m_root->GetBoxMax()[axis];
    }
    TComponentNodeInfo GetComponentNode(const CPlotComponent*) const override { return {}; }
    void AnnounceChange(std::uint32_t) override {}
    bool IsMeshDisplayMode() const override { return m_meshMode; }
    CPlotSection* GetCurrentSection() const override { return m_section.get(); }

    mutable CSVarDescriptor m_variable;
    std::unique_ptr<CGrid> m_root;
    std::unique_ptr<CScalarFieldContainer> m_fields;
    std::unique_ptr<CPlotSection> m_section;

private:
    bool m_meshMode = false;
};
