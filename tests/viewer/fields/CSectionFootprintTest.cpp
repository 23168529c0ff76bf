// Tests of section footprints: the cuts of a cylinder of our own across and along its axis in
// both mesh display modes, the flags of the variables shown inside, outlines, mesh cuts, and
// the records' sizing to the document's components.
#include "viewer/fields/CSectionFootprint.h"

#include "SectionTestSupport.h"

#include "viewer/fields/CComponentMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Root nodes X 1..2 (x 1..3), Y 0..1 (y 0..2), Z 1..3 (z 1..4).
constexpr int kCylinderBox[6] = {1, 2, 0, 1, 1, 3};

class CSectionFootprintTest : public ::testing::Test
{
protected:
    std::unique_ptr<CPlotSection> Cut(int normal, double position)
    {
        return MakeSection(source, normal, position);
    }

    TSectionSource source;
};

} // namespace

TEST_F(CSectionFootprintTest, ACylinderCutAcrossAndAlongItsAxis)
{
    // The cylinder's axis is Z (shape code 2), radius 1 across X and Y.
    ASSERT_NE(source.AddPart(CPlotComponent::kSolidCylinder, 2, kCylinderBox), nullptr);
    struct TCase
    {
        const char* name;
        bool meshMode;
        int normal;
        double position;
        bool cut;
        int kind;
        double box[4];
    };
    const double kHalf = std::sqrt(0.75);
    const TCase cases[] = {
        {"across the axis", false, 0, 2.5, true, CSectionFootprint::kEllipse, {1, 0, 3, 2}},
        {"along, through the centre", false, 1, 1.0, true, CSectionFootprint::kRectangle,
         {1, 1, 3, 4}},
        {"along, off the centre", false, 1, 1.5, true, CSectionFootprint::kRectangle,
         {2 - kHalf, 1, 2 + kHalf, 4}},
        {"at the box's edge", false, 1, 2.0, false, 0, {}},
        {"at the box's end", false, 0, 4.0, false, 0, {}},
        {"mesh mode, across", true, 0, 2.5, false, 0, {}},
        {"mesh mode, along", true, 1, 1.0, false, 0, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        source.m_meshMode = c.meshMode;
        const auto section = Cut(c.normal, c.position);
        ASSERT_EQ(section->GetFootprintCount(), c.cut ? 1 : 0);
        EXPECT_EQ(section->GetOutlines().size(), c.cut ? 1u : 0u);
        if (!c.cut)
            continue;
        const CSectionFootprint& record = section->GetFootprint(0);
        EXPECT_EQ(record.m_kind, c.kind);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(record.m_points[i], c.box[i], 1e-12) << i;
        CSectionFootprint::TShape shape;
        CSectionFootprint::GetShape(record, shape);
        const double cu = 0.5 * (c.box[0] + c.box[2]);
        const double cv = 0.5 * (c.box[1] + c.box[3]);
        EXPECT_TRUE(CSectionFootprint::ContainsPoint(shape, cu, cv));
        EXPECT_FALSE(CSectionFootprint::ContainsPoint(shape, c.box[2] + 0.01, cv));
        // The ellipse leaves its box's corners out; the rectangle holds them.
        EXPECT_EQ(CSectionFootprint::ContainsPoint(shape, c.box[0] + 0.05, c.box[1] + 0.05),
                  c.kind == CSectionFootprint::kRectangle);
        const CFootprintOutline& outline = section->GetOutlines().begin()->second;
        EXPECT_EQ(outline.m_polygons.GetCount(), 1);
        EXPECT_EQ(outline.m_polygons.CountPoints(),
                  c.kind == CSectionFootprint::kEllipse ? CSectionFootprint::kEllipsePoints : 4);
        const CPlotComponent* component = nullptr;
        section->ValueAt(cu, cv, nullptr, nullptr, &component);
        EXPECT_EQ(component, source.m_parts[0].get());
    }
}

TEST_F(CSectionFootprintTest, AVariableNotDefinedInsideShowsZeroThere)
{
    ASSERT_NE(source.AddPart(CPlotComponent::kSolidCylinder, 2, kCylinderBox), nullptr);
    const auto section = Cut(0, 2.5);
    ASSERT_EQ(section->GetFootprintCount(), 1);
    EXPECT_EQ(section->GetFootprint(0).m_flags,
              CSectionFootprint::kScalarDefined | CSectionFootprint::kVectorDefined);
    // "Empty" has values outside components only: its scalar bit goes, in the outline too.
    EXPECT_EQ(section->SetScalarVariable(&source.m_empty, true), 1);
    EXPECT_EQ(section->GetFootprint(0).m_flags, CSectionFootprint::kVectorDefined);
    EXPECT_EQ(section->GetOutlines().begin()->second.m_flags, CSectionFootprint::kVectorDefined);
    FillBlockWith(source.m_fields->GetOrCreateField(&source.m_empty)->GetRootBlock(),
                  [](const TPoint3D&) { return 7.0; });
    section->RefreshValues();
    double inside = -1.0;
    double vector[3] = {0.0, 0.0, 0.0};
    section->ValueAt(2.0, 1.0, &inside, vector, nullptr);
    EXPECT_EQ(inside, 0.0);
    EXPECT_NEAR(vector[0], 2.0, 1e-12);
    double outside = -1.0;
    section->ValueAt(5.0, 1.0, &outside, nullptr, nullptr);
    EXPECT_NEAR(outside, 7.0, 1e-12);
}

TEST_F(CSectionFootprintTest, RecordsFollowTheComponentsAddedAfterTheSection)
{
    // The section is made while the document has no components; a file loaded again brings
    // three, which every rebuild must find room for.
    CPlotSection section(&source);
    section.SetNormal(0, false);
    section.SetPosition(2.5, false);
    section.RefreshAll();
    EXPECT_EQ(section.GetFootprintCount(), 0);
    const int plates[3][6] = {{0, 1, 0, 1, 1, 3}, {1, 2, 0, 1, 1, 3}, {2, 3, 0, 1, 1, 3}};
    for (const auto& box : plates)
        ASSERT_NE(source.AddPart(CPlotComponent::kSolidBlock, 0, box), nullptr);
    section.RefreshAll();
    ASSERT_EQ(section.GetFootprintCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(section.GetFootprint(i).m_component, source.m_parts[static_cast<std::size_t>(i)].get());
}

TEST_F(CSectionFootprintTest, BlocksSharingANodeMergeAndFlatPartsGiveSegments)
{
    int boxes[2][6] = {{0, 1, 0, 1, 1, 3}, {1, 2, 0, 1, 1, 3}};
    CPlotComponent* first = source.AddPart(CPlotComponent::kSolidBlock, 0, boxes[0]);
    CPlotComponent* second = source.AddPart(CPlotComponent::kSolidBlock, 0, boxes[1]);
    ASSERT_TRUE(first && second);
    // Both parts on the first one's node.
    source.m_nodes[second] = source.m_nodes[first];
    // A plate across the plane: zero extent along X.
    const int plate[6] = {3, 3, 0, 2, 0, 3};
    ASSERT_NE(source.AddPart(CPlotComponent::kPlate, 0, plate), nullptr);
    const auto section = Cut(0, 1.5);
    ASSERT_EQ(section->GetFootprintCount(), 3);
    ASSERT_EQ(section->GetOutlines().size(), 2u);
    const CFootprintOutline& blocks = section->GetOutlines().at(source.m_nodes[first].m_node);
    EXPECT_EQ(blocks.m_polygons.GetCount(), 1);
    EXPECT_EQ(blocks.m_polygons.CountPoints(), 4);
    const CFootprintOutline& cut =
        section->GetOutlines().at(source.m_nodes[source.m_parts[2].get()].m_node);
    EXPECT_EQ(cut.m_polygons.GetCount(), 0);
    ASSERT_EQ(cut.m_segments.size(), 1u);
    EXPECT_EQ(cut.m_segments[0].m_u0, 6.0);
    EXPECT_EQ(cut.m_segments[0].m_v1, 3.0);
}

TEST_F(CSectionFootprintTest, AMeshCutChainsItsSegmentsIntoAPolygon)
{
    // A closed tetrahedron-like surface around (2, 1, 2.5): four triangles.
    const int box[6] = {1, 2, 0, 1, 1, 3};
    CPlotComponent* part = source.AddPart(CPlotComponent::kSolidSurface, 0, box);
    ASSERT_NE(part, nullptr);
    const float corners[4][3] = {{1.0f, 0.0f, 1.5f}, {3.0f, 0.0f, 1.5f}, {2.0f, 2.0f, 1.5f},
                                 {2.0f, 1.0f, 4.0f}};
    const int faces[4][3] = {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    CComponentMesh& mesh = part->GetOrCreateMesh();
    for (const auto& face : faces)
    {
        float values[12] = {0, 0, 1};
        for (int v = 0; v < 3; ++v)
            for (int a = 0; a < 3; ++a)
                values[3 + 3 * v + a] = corners[face[v]][a];
        mesh.AddTriangle(values);
    }
    struct TCase
    {
        bool meshMode;
        double position;
        int footprints;
        int polygons;
    };
    // Mesh mode off: no footprint; on: a triangle cut through the three side faces; below
    // the base only the box's strict test keeps it out.
    const TCase cases[] = {{false, 2.5, 0, 0}, {true, 2.5, 1, 1}, {true, 3.99, 1, 1}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.position);
        source.m_meshMode = c.meshMode;
        const auto section = Cut(0, c.position);
        ASSERT_EQ(section->GetFootprintCount(), c.footprints);
        if (c.footprints == 0)
            continue;
        const CSectionFootprint& record = section->GetFootprint(0);
        EXPECT_EQ(record.m_kind, CSectionFootprint::kPolygons);
        ASSERT_EQ(record.m_polygons.GetCount(), c.polygons);
        EXPECT_EQ(record.m_polygons.CountPoints(), 3);
        CSectionFootprint::TShape shape;
        CSectionFootprint::GetShape(record, shape);
        EXPECT_TRUE(CSectionFootprint::ContainsPoint(shape, 2.0, 0.999));
        EXPECT_FALSE(CSectionFootprint::ContainsPoint(shape, 1.05, 1.9));
    }
}
