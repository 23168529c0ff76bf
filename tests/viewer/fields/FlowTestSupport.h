// An analytic velocity (and one scalar) over a grid tree, with the boundary detector and the
// tracing context built on it, for the streamline tests.
#pragma once

#include "GridTestSupport.h"

#include "viewer/fields/CBoundaryDetector.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotDocContext.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/CStreamIntegrator.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

using TVelocity = std::function<std::array<double, 3>(double x, double y, double z)>;

/// Evenly spaced lines from a to b.
inline std::vector<double> Lines(double a, double b, int cells)
{
    std::vector<double> lines;
    for (int i = 0; i <= cells; ++i)
        lines.push_back(a + (b - a) * i / cells);
    return lines;
}

inline std::unique_ptr<CGrid> MakeGridFrom(const std::vector<double>& x,
                                           const std::vector<double>& y,
                                           const std::vector<double>& z)
{
    auto grid = std::make_unique<CGrid>();
    const std::vector<double>* axes[3] = {&x, &y, &z};
    for (int axis = 0; axis < 3; ++axis)
        if (!grid->SetAxis(axis, TArray1D(*axes[axis])))
            return nullptr;
    return grid;
}

class TFlowSetup
{
public:
    /// Takes the tree over; call Fill, then add components, then Build.
    explicit TFlowSetup(std::unique_ptr<CGrid> tree) : root(std::move(tree))
    {
        container = std::make_unique<CScalarFieldContainer>(*root);
    }

    /// The velocity and T = `scalar` at every node of every grid.
    void Fill(const TVelocity& velocity,
              const std::function<double(double, double, double)>& scalar = {})
    {
        for (int c = 0; c < 3; ++c)
            FillBlock(container->GetOrCreateField(&components[c])->GetRootBlock(),
                      [&velocity, c](double x, double y, double z) { return velocity(x, y, z)[c]; });
        CScalarField* t = container->GetOrCreateField(&temperature);
        FillBlock(t->GetRootBlock(), scalar ? scalar : [](double x, double, double) { return x; });
        t->ResetExtremes();
    }

    /// A component of the given type, shape code and node box (i0, i1, j0, j1, k0, k1) in
    /// `grid` (the root when null); null when refused.
    CPlotComponent* AddComponent(int type, int code, std::array<int, 6> box,
                                 const CGrid* grid = nullptr)
    {
        auto part = std::make_unique<CPlotComponent>();
        if (!part->Initialise(&context, type, code, "part", box.data(), grid ? *grid : *root))
            return nullptr;
        parts.push_back(std::move(part));
        return parts.back().get();
    }

    /// The detector (rebuilt, with the components) and the context.
    void Build()
    {
        detector.Rebuild(*root);
        for (const auto& part : parts)
            detector.AddComponent(*part);
        integrator.Init();
        integrator.SetDomain(root.get());
        integrator.SetDetectors(&detector, &detector);
        integrator.SetVelocityFields(container->FindField(&components[0]),
                                     container->FindField(&components[1]),
                                     container->FindField(&components[2]));
    }

    std::unique_ptr<CGrid> root;
    std::unique_ptr<CScalarFieldContainer> container;
    CSVarDescriptor components[3] = {{"VX", CSVarDescriptor::kOutsideComponents},
                                     {"VY", CSVarDescriptor::kOutsideComponents},
                                     {"VZ", CSVarDescriptor::kOutsideComponents}};
    CSVarDescriptor temperature{"T", CSVarDescriptor::kOutsideComponents};
    CPlotDocContext context;
    std::vector<std::unique_ptr<CPlotComponent>> parts;
    CBoundaryDetector detector;
    CStreamIntegrator integrator;

private:
    static void FillBlock(CScalarFieldBlock& block,
                          const std::function<double(double, double, double)>& f)
    {
        const CGrid& g = block.GetGrid();
        for (int k = 0; k < g.GetLineCount(2); ++k)
            for (int j = 0; j < g.GetLineCount(1); ++j)
                for (int i = 0; i < g.GetLineCount(0); ++i)
                {
                    const TPoint3D p = g.GetNodePoint(i, j, k);
                    block.At(i, j, k) = f(p.x, p.y, p.z);
                }
        for (CScalarFieldBlock* child : block.GetChildren())
            FillBlock(*child, f);
    }
};
