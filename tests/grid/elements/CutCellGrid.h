// One shape on a grid laid out by hand, for the cut-cell and surface builders: the grid's
// lines on each axis, a component of a chosen kind and shape placed with an orientation, and
// one fragment over an index range of the grid. The element volumes of a build are summed by
// the cut shapes' fractions of their cells.
#pragma once

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/CSolvElemNonRect.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocObj.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include <memory>
#include <vector>

class CCutCellGrid
{
public:
    /// Lines at the coordinates given per axis; the fragment spans the whole grid unless a
    /// range (first and last line per axis) is given.
    CCutCellGrid(int kind, int geometry, const std::vector<double> (&lines)[3],
                 const TAxesOrientation& orientation = {}, const int* range = nullptr)
    {
        for (int a = 0; a < 3; ++a)
        {
            for (const double x : lines[a])
                (void)grid.GetAxis(a).Insert(std::make_unique<CAnchorGridNode>(x), 0.0, false);
            grid.GetAxis(a).Renumber();
        }
        component = CreateComponent(kind, geometry);
        object = ObjRefHolder<CPreprocObj>(new CPreprocObj);
        object->SetComponent(component.Get());
        object->m_nKind = kind;
        object->m_nGeomCode = geometry;
        object->m_transform.SetOrientation(orientation);
        int r[6];
        for (int a = 0; a < 3; ++a)
        {
            r[2 * a] = range ? range[2 * a] : 0;
            r[2 * a + 1] = range ? range[2 * a + 1] : static_cast<int>(lines[a].size()) - 1;
        }
        TBox3D box;
        for (int a = 0; a < 3; ++a)
        {
            box.min[a] = lines[a][static_cast<std::size_t>(r[2 * a])];
            box.max[a] = lines[a][static_cast<std::size_t>(r[2 * a + 1])];
        }
        object->m_box = box;
        // The local size: each local axis takes the extent of the global axis it falls on.
        for (int a = 0; a < 3; ++a)
            object->m_size[orientation.entry[a].axis] = box.max[a] - box.min[a];
        component->GetGeometry()->SetSize(object->m_size);
        fragment = std::make_unique<CApproxFragmentObj>(object.Get(), box);
        for (int face = 0; face < 6; ++face)
            fragment->GetEdge(face / 2, face % 2).m_pGridNode =
                static_cast<CAnchorGridNode*>(&grid.GetAxis(face / 2).GetAt(r[face]));
        block.m_pGrid = &grid;
    }
    ~CCutCellGrid() { block.Clear(true); }

    /// Runs a builder of the fragment.
    template <class TBuild> void Build(TBuild build) { build(block, *fragment); }

    /// Sum of the elements' volumes: boxes whole, prisms a half, tetrahedra a sixth, pyramids
    /// a third, heptahedra five sixths of their cells; plates and surfaces none.
    double Volume() const
    {
        double total = 0.0;
        for (const auto& element : block.m_elements)
        {
            // Heat-source companions double the cells they lie on.
            if (element->GetPropsKind() != object->m_nKind)
                continue;
            const TBox3D box = element->GetBox();
            const double cells =
                (box.max.x - box.min.x) * (box.max.y - box.min.y) * (box.max.z - box.min.z);
            total += cells * FractionOf(*element);
        }
        return total;
    }

    /// The centre of the elements' volumes (`flat`: of the plates' areas), each element
    /// taken at the centre of its cells.
    TPoint3D Centre(bool flat) const
    {
        double total = 0.0;
        TPoint3D sum(0, 0, 0);
        for (const auto& element : block.m_elements)
        {
            if (element->GetPropsKind() != object->m_nKind)
                continue;
            const TBox3D box = element->GetBox();
            double weight = 1.0;
            for (int a = 0; a < 3; ++a)
                if (!flat || a != element->GetNormalAxis())
                    weight *= box.max[a] - box.min[a];
            weight *= flat ? (element->GetNormalAxis() >= 0 ? 1.0 : 0.0) : FractionOf(*element);
            for (int a = 0; a < 3; ++a)
                sum[a] += weight * (box.min[a] + box.max[a]) / 2.0;
            total += weight;
        }
        if (total > 0.0)
            for (int a = 0; a < 3; ++a)
                sum[a] /= total;
        return sum;
    }

    /// Sum of the plates' areas.
    double PlateArea() const
    {
        double total = 0.0;
        for (const auto& element : block.m_elements)
        {
            const int n = element->GetNormalAxis();
            if (n < 0)
                continue;
            const TBox3D box = element->GetBox();
            const int p = (n + 1) % 3, q = (n + 2) % 3;
            total += (box.max[p] - box.min[p]) * (box.max[q] - box.min[q]);
        }
        return total;
    }

    static double FractionOf(const CSolvElem& element)
    {
        if (DynamicDowncast<CSolvElemPrism>(&element))
            return 0.5;
        if (DynamicDowncast<CSolvElemTetrahedron>(&element))
            return 1.0 / 6.0;
        if (DynamicDowncast<CSolvElemPyramid>(&element))
            return 1.0 / 3.0;
        if (DynamicDowncast<CSolvElemHeptahedron>(&element))
            return 5.0 / 6.0;
        if (DynamicDowncast<CSolvElemBox>(&element) && element.GetNormalAxis() < 0)
            return 1.0;
        return 0.0;
    }

    CSolverGrid grid;
    ObjRefHolder<CCompObj> component;
    ObjRefHolder<CPreprocObj> object;
    std::unique_ptr<CApproxFragmentObj> fragment;
    CSolvElemsContainer block;
};

/// `count` + 1 evenly spaced lines from 0 to `length`.
inline std::vector<double> EvenLines(int count, double length = 1.0)
{
    std::vector<double> out;
    for (int i = 0; i <= count; ++i)
        out.push_back(length * i / count);
    return out;
}
