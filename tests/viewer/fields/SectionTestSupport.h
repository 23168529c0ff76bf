// A document stand-in for section and probe tests: a grid tree of our own with a linear field
// (so that every interpolation reproduces it), its variables and its components.
#pragma once

#include "GridTestSupport.h"

#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotDocContext.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/IPlotSectionSource.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

/// 1 + 2x + 3y + 5z: trilinear interpolation reproduces it everywhere.
inline double LinearField(const TPoint3D& p)
{
    return 1.0 + 2.0 * p.x + 3.0 * p.y + 5.0 * p.z;
}

inline void FillBlockWith(CScalarFieldBlock& block, const std::function<double(const TPoint3D&)>& f)
{
    const CGrid& g = block.GetGrid();
    for (int k = 0; k < g.GetLineCount(2); ++k)
        for (int j = 0; j < g.GetLineCount(1); ++j)
            for (int i = 0; i < g.GetLineCount(0); ++i)
                block.At(i, j, k) = f(g.GetNodePoint(i, j, k));
    for (CScalarFieldBlock* child : block.GetChildren())
        FillBlockWith(*child, f);
}

/// Root X 0 1 3 6, Y 0 2 3, Z 0 1 2 4; one child over root cells X 1..2, Y 0, Z 2 (X 1..6,
/// Y 0..2, Z 2..4). Scalar "T" = LinearField; vector "V" with components (x, y, z); "Empty" has
/// no field.
class TSectionSource : public IPlotSectionSource
{
public:
    TSectionSource()
        : m_temperature("T", CVarBase::kOutsideComponents | CVarBase::kInsideSolids),
          m_empty("Empty", CVarBase::kOutsideComponents)
    {
        m_root = MakeGrid({0, 1, 3, 6}, {0, 2, 3}, {0, 1, 2, 4});
        m_child = Attach(*m_root, MakeGrid({1, 2, 3, 4.5, 6}, {0, 1, 2}, {2, 3, 4}));
        m_fields = std::make_unique<CScalarFieldContainer>(*m_root);
        FillBlockWith(m_fields->GetOrCreateField(&m_temperature)->GetRootBlock(), LinearField);
        const char* names[3] = {"Vx", "Vy", "Vz"};
        for (int i = 0; i < 3; ++i)
        {
            m_components[i] = std::make_unique<CSVarDescriptor>(names[i], 0x3u);
            m_vector.m_components[i] = m_components[i].get();
            FillBlockWith(m_fields->GetOrCreateField(m_components[i].get())->GetRootBlock(),
                          [i](const TPoint3D& p) { return p[i]; });
        }
        m_vector.m_name = "V";
    }

    const CGrid* GetRootGrid() const override { return m_root.get(); }
    const CScalarFieldContainer* GetCurrentFields() const override { return m_fields.get(); }
    int GetPlotComponentCount() const override { return static_cast<int>(m_parts.size()); }
    const CPlotComponent* GetPlotComponent(int index) const override
    {
        return m_parts[static_cast<std::size_t>(index)].get();
    }
    CSVarDescriptor* FindScalarVariable(const char* name) const override
    {
        for (CSVarDescriptor* v : {&m_temperature, &m_empty})
            if (std::strcmp(v->m_name, name) == 0)
                return v;
        return nullptr;
    }
    CVVarDescriptor* FindVectorVariable(const char* name) const override
    {
        return std::strcmp(name, "V") == 0 ? &m_vector : nullptr;
    }
    void GetDomainExtent(int axis, double& low, double& high) const override
    {
        low = m_root->GetBoxMin()[axis];
        high = m_root->GetBoxMax()[axis];
    }
    TComponentNodeInfo GetComponentNode(const CPlotComponent* component) const override
    {
        const auto found = m_nodes.find(component);
        return found == m_nodes.end() ? TComponentNodeInfo() : found->second;
    }
    void AnnounceChange(std::uint32_t hint) override { m_hints.push_back(hint); }
    std::vector<std::uint32_t> m_hints;
    bool IsMeshDisplayMode() const override { return m_meshMode; }
    CPlotSection* GetCurrentSection() const override { return m_current; }

    /// Adds a part of `type` over the root's nodes `box` (i0, i1, j0, j1, k0, k1) on a node of
    /// its own with kind `kind`; null when the part is refused.
    CPlotComponent* AddPart(int type, int shapeCode, const int box[6], int kind = 0)
    {
        auto part = std::make_unique<CPlotComponent>();
        if (!part->Initialise(&m_context, type, shapeCode, "part", box, *m_root))
            return nullptr;
        part->SetTimeStepCount(1);
        CPlotComponent* raw = part.get();
        m_parts.push_back(std::move(part));
        TComponentNodeInfo node;
        // Only the address of a node is used, as the key of the section's outlines.
        node.m_node = reinterpret_cast<const CObjManComp*>(&m_nodeKeys[m_parts.size() - 1]);
        node.m_kind = kind;
        node.m_partCount = 1;
        node.m_firstPart = raw;
        m_nodes[raw] = node;
        return raw;
    }

    std::unique_ptr<CGrid> m_root;
    CGrid* m_child = nullptr;
    std::unique_ptr<CScalarFieldContainer> m_fields;
    mutable CSVarDescriptor m_temperature;
    mutable CSVarDescriptor m_empty;
    std::unique_ptr<CSVarDescriptor> m_components[3];
    mutable CVVarDescriptor m_vector;
    std::vector<std::unique_ptr<CPlotComponent>> m_parts;
    std::map<const CPlotComponent*, TComponentNodeInfo> m_nodes;
    char m_nodeKeys[64] = {};
    CPlotDocContext m_context{nullptr, 0};
    bool m_meshMode = false;
    CPlotSection* m_current = nullptr;
};

/// A section of `source` with "T" and "V" on the plane (normal, position), rebuilt.
inline std::unique_ptr<CPlotSection> MakeSection(TSectionSource& source, int normal,
                                                 double position)
{
    auto section = std::make_unique<CPlotSection>(&source);
    section->SetNormal(normal, false);
    section->SetPosition(position, false);
    section->SetScalarVariable(&source.m_temperature, false);
    section->SetVectorVariable(&source.m_vector, false);
    section->RefreshAll();
    return section;
}
