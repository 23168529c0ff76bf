// The solver surfaces of the objects that own arbitrary geometry, built from their facets
// through the registered owners' service: an imported body's surface closes and encloses the
// body wherever it is placed, and its boxes cover the approximation; a rack's shell is the
// closed box of the rack.
#include "ImportTestMeshes.h"

#include "objects/datacenter/CRack.h"
#include "objects/parametric/CImportObj.h"
#include "objects/parametric/CImportObjLayout.h"
#include "objects/parametric/CImportedBodies.h"

#include "grid/elements/ElementBuilders.h"
#include "tests/grid/elements/CutCellGrid.h"

#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include "platform/TRegistry.h"

#include <gtest/gtest.h>

namespace
{
using namespace importmesh;

/// The surface and the boxes the arbitrary builder makes for `component` placed by
/// `placement`, on a grid of the given lines (in root coordinates).
struct TBuiltArbitrary
{
    TBuiltArbitrary(CCompObj& component, const CTransform& placement,
                    const std::vector<double> (&lines)[3])
        : grid(PROPS_SBL, GEOM_ARBITRARY, lines)
    {
        grid.object->SetComponent(&component);
        grid.object->m_transform = placement;
        grid.Build(BuildArbitraryElements);
        // Heat-source companions lie on the boxes' cells: the boxes are the body's own kind.
        const int kind = component.GetProps() ? component.GetProps()->GetTypeCode() : -1;
        for (const auto& element : grid.block.m_elements)
            if (element->IsSurface())
                surface = static_cast<const CSolvElemSurface*>(element.get());
            else if (element->GetPropsKind() == kind)
                boxes.push_back(element.get());
    }

    Triangles Facets() const
    {
        Triangles out;
        for (const SurfaceFacet& f : surface->m_facets)
            out.push_back(Facet({f.vertices[0][0], f.vertices[0][1], f.vertices[0][2]},
                                {f.vertices[1][0], f.vertices[1][1], f.vertices[1][2]},
                                {f.vertices[2][0], f.vertices[2][1], f.vertices[2][2]}));
        return out;
    }

    CCutCellGrid grid;
    const CSolvElemSurface* surface = nullptr;
    std::vector<const CSolvElem*> boxes;
};

std::vector<double> Shifted(const std::vector<double>& lines, double by)
{
    std::vector<double> out;
    for (const double x : lines)
        out.push_back(x + by);
    return out;
}
} // namespace

TEST(ArbitrarySurfaces, ImportedBodySurfaceClosesAndItsBoxesFillTheApproximation)
{
    CImportedBodies owners;
    const TScopedRegistration<IImportedBodies> registration(owners);
    // A torus (a hole through it) and an L-shaped solid, each moved and turned.
    const TAxesOrientation quarter = {{{2, 1}, {0, 1}, {1, 1}}};
    struct TCase
    {
        const char* name;
        Triangles mesh;
        CTransform placement;
    };
    const TCase cases[] = {
        {"torus, moved", Torus(0.05, 0.02, 24, 12), CTransform(TPoint3D(1, 2, 3), {})},
        {"L-shaped, turned",
         Prism({{0, 0}, {0.06, 0}, {0.06, 0.02}, {0.02, 0.02}, {0.02, 0.05}, {0, 0.05}}, 0, 0.03), CTransform(TPoint3D(0.5, 0.0, -0.2), quarter)},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.name);
        ObjRefHolder<CImportObj> object(new CImportObj);
        object->SetName("Body");
        TImportedBody body;
        body.triangles = t.mesh;
        for (int k = 0; k < 3; ++k)
        {
            body.autoSteps[k] = 0;
            body.steps[k] = 0.01;
        }
        object->SetBody(&body, TPoint3D(), 0, false);
        auto* component = dynamic_cast<CCompObj*>(object->GetChild(0));
        ASSERT_NE(component, nullptr);
        const CImportObjLayout& layout = *object->GetImportLayout();
        ASSERT_FALSE(layout.Boxes.empty());
        // The grid holds the body's own approximation lines, placed like the body.
        std::vector<double> lines[3];
        for (int local = 0; local < 3; ++local)
        {
            const int axis = t.placement.GetLocalAxis(local);
            ASSERT_EQ(t.placement.GetOrientation().entry[axis].sign, 1);
            lines[axis] = Shifted(layout.GridLines[static_cast<std::size_t>(local)],
                                  t.placement.GetTranslation()[axis]);
        }
        TBuiltArbitrary built(*component, t.placement, lines);
        ASSERT_NE(built.surface, nullptr);
        const Triangles facets = built.Facets();
        EXPECT_EQ(facets.size(), t.mesh.size());
        EXPECT_TRUE(IsClosedMesh(facets));
        EXPECT_NEAR(CgalVolume(facets), CgalVolume(t.mesh), 1e-9);
        EXPECT_EQ(built.surface->m_edges.size(), layout.Edges.size());
        // Every approximation box becomes solver boxes over exactly its cells.
        double volume = 0.0;
        for (const CSolvElem* box : built.boxes)
        {
            const TBox3D b = box->GetBox();
            volume += (b.max.x - b.min.x) * (b.max.y - b.min.y) * (b.max.z - b.min.z);
        }
        EXPECT_NEAR(volume, layout.BoxesVolume, 1e-9 * layout.BoxesVolume);
        EXPECT_NEAR(layout.GridVolume, volume, 1e-12);
    }
}

TEST(ArbitrarySurfaces, RackShellIsTheClosedBoxOfTheRack)
{
    CImportedBodies owners;
    const TScopedRegistration<IImportedBodies> registration(owners);
    ObjRefHolder<CRack> rack(new CRack);
    rack->Regenerate();
    auto* shell = dynamic_cast<CCompObj*>(rack->GetChild(0));
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->GetGeometry()->GetGeomCode(), GEOM_ARBITRARY);
    const TPoint3D size = rack->GetSize();
    const CTransform placement(TPoint3D(2, 0, 1), {});
    const std::vector<double> lines[3] = {Shifted(EvenLines(4, size.x), 2),
                                          EvenLines(4, size.y), Shifted(EvenLines(4, size.z), 1)};
    TBuiltArbitrary built(*shell, placement, lines);
    ASSERT_NE(built.surface, nullptr);
    EXPECT_TRUE(built.boxes.empty()) << "a rack is no imported body";
    EXPECT_FALSE(built.surface->m_bCutField);
    const Triangles facets = built.Facets();
    EXPECT_EQ(facets.size(), 12u);
    EXPECT_TRUE(IsClosedMesh(facets));
    EXPECT_NEAR(CgalVolume(facets), size.x * size.y * size.z, 1e-9);
    EXPECT_EQ(built.surface->m_edges.size(), 12u);
    for (const SurfaceEdge& e : built.surface->m_edges)
        for (int end = 0; end < 2; ++end)
        {
            EXPECT_GE(e.ends[end][0], 2.0 - 1e-12);
            EXPECT_LE(e.ends[end][0], 2.0 + size.x + 1e-12);
            EXPECT_GE(e.ends[end][2], 1.0 - 1e-12);
        }
}
