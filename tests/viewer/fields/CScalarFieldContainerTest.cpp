// Tests of the fields of a time step: masks shared by kind, NaN handling, magnitudes,
// interpolation with "no value" answers, and the extremes over the grid tree.
#include "viewer/fields/CScalarFieldContainer.h"

#include "GridTestSupport.h"

#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarValidityMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A trilinear function: interpolation must reproduce it exactly (to rounding).
double Trilinear(const TPoint3D& p)
{
    // No coordinate appears with a power above one in any term, so the function is linear along
    // each axis and the uneven line spacing does not matter.
    return 1 + 2 * p.x + 3 * p.y - p.z + 0.5 * p.x * p.y + 0.25 * p.y * p.z - p.x * p.z +
           0.1 * p.x * p.y * p.z;
}

// Each block is evaluated at its own grid's node positions, and the children follow by recursion.
// Root nodes that lie under a child are filled too.
void FillBlock(CScalarFieldBlock& block, const std::function<double(const TPoint3D&)>& f)
{
    const CGrid& g = block.GetGrid();
    for (int k = 0; k < g.GetLineCount(2); ++k)
        for (int j = 0; j < g.GetLineCount(1); ++j)
            for (int i = 0; i < g.GetLineCount(0); ++i)
                block.At(i, j, k) = f(g.GetNodePoint(i, j, k));
    for (CScalarFieldBlock* child : block.GetChildren())
        FillBlock(*child, f);
}

void Fill(CScalarField& field, const std::function<double(const TPoint3D&)>& f)
{
    FillBlock(field.GetRootBlock(), f);
    // Values written through At bypass the cached extremes, so the cache has to be dropped by hand
    // after a fill.
    field.ResetExtremes();
}

// Root X 0 1 3 6, Y 0 2 3, Z 0 1 2 4; one child refining root cells X 1..2, Y 0..1, Z 1..2,
// so that root node (2, 1, 2) lies strictly inside it.
class CScalarFieldContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = MakeGrid({0, 1, 3, 6}, {0, 2, 3}, {0, 1, 2, 4});
        // The root indices name cells, not coordinates: the child spans x 1 to 6, y 0 to 3 and z 1
        // to 4. Root node (2, 1, 2) is the point (3, 2, 2). The child has no x line at 3, so that
        // node has no counterpart in it.
        child = Attach(*root, MakeGrid({1, 1.5, 2, 4, 6}, {0, 0.5, 2, 3}, {1, 1.5, 2, 3, 4}));
        ASSERT_NE(child, nullptr);
        // Built after the child is attached, so that fields and masks made from the tree get a
        // block for the child as well.
        container = std::make_unique<CScalarFieldContainer>(*root);
    }

    // The container works on this tree and is declared after it, so it is destroyed first.
    std::unique_ptr<CGrid> root;
    CGrid* child = nullptr;
    std::unique_ptr<CScalarFieldContainer> container;
};

} // namespace

TEST_F(CScalarFieldContainerTest, VariablesOfOneKindShareAMask)
{
    const CSVarDescriptor fluid("fluid", CSVarDescriptor::kOutsideComponents);
    const CSVarDescriptor solid("solid", CSVarDescriptor::kInsideSolids);
    const CSVarDescriptor both1("T", CSVarDescriptor::kOutsideComponents |
                                         CSVarDescriptor::kInsideSolids |
                                         CSVarDescriptor::kSurfaceValues);
    // Differs from the first variable of this kind by lacking kSurfaceValues. That flag has no say
    // in the choice of mask: both use kMaskC, and a variable with only that flag gets no mask.
    const CSVarDescriptor both2("T2", CSVarDescriptor::kOutsideComponents |
                                          CSVarDescriptor::kInsideSolids);
    const CSVarDescriptor none("none", CSVarDescriptor::kSurfaceValues);
    CScalarField* f = container->GetOrCreateField(&fluid);
    CScalarField* s = container->GetOrCreateField(&solid);
    CScalarField* b1 = container->GetOrCreateField(&both1);
    CScalarField* b2 = container->GetOrCreateField(&both2);
    CScalarField* n = container->GetOrCreateField(&none);
    ASSERT_TRUE(f && s && b1 && b2 && n);
    // Asking again for the same variable returns the existing field, which is why the count below
    // is 5 after six calls.
    EXPECT_EQ(container->GetOrCreateField(&fluid), f);
    EXPECT_EQ(f->GetMask(), container->GetMask(CScalarFieldContainer::kMaskA));
    EXPECT_EQ(s->GetMask(), container->GetMask(CScalarFieldContainer::kMaskB));
    EXPECT_EQ(b1->GetMask(), container->GetMask(CScalarFieldContainer::kMaskC));
    EXPECT_EQ(b2->GetMask(), b1->GetMask());
    EXPECT_NE(f->GetMask(), s->GetMask());
    EXPECT_NE(f->GetMask(), b1->GetMask());
    EXPECT_EQ(n->GetMask(), nullptr);
    ASSERT_NE(b1->GetMask(), nullptr);
    EXPECT_NE(b1->GetMask()->FindBlock(child), nullptr);
    // Each field block points directly at the mask block of its own grid, in the child as well as
    // in the root.
    EXPECT_EQ(b1->GetRootBlock().GetChildren()[0]->GetMaskBlock(), b1->GetMask()->FindBlock(child));
    EXPECT_EQ(container->FindBlock(&both1, child), b1->GetRootBlock().GetChildren()[0]);
    EXPECT_EQ(container->GetFieldCount(), 5);
    // Fields are kept in order of creation, so index 3 is the fourth one made.
    EXPECT_EQ(container->GetField(3), b2);
}

TEST_F(CScalarFieldContainerTest, NaNInvalidatesTheNodeForTheWholeKind)
{
    // Flags 3 put T and p on one mask, 1 puts V on another, and 0 gives a field without a mask.
    const CSVarDescriptor t("T", 3);
    const CSVarDescriptor p("p", 3);
    const CSVarDescriptor fluid("V", 1);
    const CSVarDescriptor plain("plain", 0);
    CScalarField* fields[4] = {container->GetOrCreateField(&t), container->GetOrCreateField(&p),
                               container->GetOrCreateField(&fluid),
                               container->GetOrCreateField(&plain)};
    for (CScalarField* field : fields)
        Fill(*field, [](const TPoint3D&) { return 5.0; });
    fields[0]->GetRootBlock().At(2, 1, 3) = kNaN;                   // T, root
    fields[1]->GetRootBlock().GetChildren()[0]->At(4, 2, 0) = kNaN; // p, child
    fields[3]->GetRootBlock().At(0, 0, 0) = kNaN;                   // no mask
    // One pass over all fields turns each NaN into 0 and marks its node invalid in the field's
    // mask, if it has one. T and p each contribute a bad node here, so their shared mask ends up
    // with both.
    container->ReplaceNaN();

    const CScalarValidityMask* c = fields[0]->GetMask();
    EXPECT_EQ(fields[0]->GetRootBlock().At(2, 1, 3), 0.0);
    EXPECT_EQ(fields[1]->GetRootBlock().At(2, 1, 3), 5.0);    // p keeps its value ...
    EXPECT_FALSE(c->FindBlock(root.get())->IsValid(2, 1, 3)); // ... but shares the invalid node
    EXPECT_FALSE(c->FindBlock(child)->IsValid(4, 2, 0));
    EXPECT_EQ(fields[1]->GetRootBlock().GetChildren()[0]->At(4, 2, 0), 0.0);
    EXPECT_TRUE(c->FindBlock(root.get())->IsValid(1, 1, 3));
    EXPECT_TRUE(fields[2]->GetMask()->FindBlock(root.get())->IsValid(2, 1, 3)); // other kind
    // Without a mask the NaN still becomes 0, but nothing records that the node had no value.
    EXPECT_EQ(fields[3]->GetRootBlock().At(0, 0, 0), 0.0);
    // Invalid nodes drop out of the extremes.
    fields[1]->GetRootBlock().At(2, 1, 3) = 100.0;
    fields[1]->ResetExtremes();
    // The 100 sits at the node that T's NaN made invalid, so p's maximum stays 5.
    EXPECT_EQ(fields[1]->GetMaxValue(), 5.0);
}

TEST_F(CScalarFieldContainerTest, MagnitudeTakesTheComponentsNaN)
{
    CSVarDescriptor vx("Vx", 1), vy("Vy", 1), vz("Vz", 1), mag("|V|", 1);
    CVVarDescriptor v;
    v.m_components[0] = &vx;
    v.m_components[1] = &vy;
    v.m_components[2] = &vz;
    // A magnitude needs the component fields to exist already. The refusal also leaves no empty
    // magnitude field behind, as the next check shows.
    EXPECT_EQ(container->GetOrCreateMagnitudeField(&v, &mag), nullptr); // no components yet
    EXPECT_EQ(container->FindField(&mag), nullptr);
    // sqrt(9 + 16 + 144) = 13, so the expected magnitude is exact.
    const double parts[3] = {3, 4, 12};
    CSVarDescriptor* vars[3] = {&vx, &vy, &vz};
    for (int c = 0; c < 3; ++c)
        Fill(*container->GetOrCreateField(vars[c]), [&](const TPoint3D&) { return parts[c]; });
    container->FindField(&vx)->GetRootBlock().At(1, 1, 1) = kNaN;
    // Given the opposite sign from the X component's NaN, so that the sign bit of the result tells
    // which of the two was passed on.
    container->FindField(&vz)->GetRootBlock().At(1, 1, 1) = -kNaN;

    CScalarField* m = container->GetOrCreateMagnitudeField(&v, &mag);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetRootBlock().At(0, 0, 0), 13.0);
    EXPECT_EQ(m->GetRootBlock().GetChildren()[0]->At(3, 1, 2), 13.0);
    const double before = m->GetRootBlock().At(1, 1, 1);
    EXPECT_TRUE(std::isnan(before));
    EXPECT_FALSE(std::signbit(before)); // the X component's NaN, the first in order
    // This has to follow the magnitude. Run first, it would turn the X and Z values into 0 and the
    // magnitude there would come out as 4, a number that looks real.
    container->ReplaceNaN();
    EXPECT_EQ(m->GetRootBlock().At(1, 1, 1), 0.0);
    EXPECT_FALSE(m->GetMask()->FindBlock(root.get())->IsValid(1, 1, 1));
    EXPECT_EQ(m->GetMaxValue(), 13.0);
}

TEST_F(CScalarFieldContainerTest, InterpolationReproducesATrilinearField)
{
    const CSVarDescriptor t("T", 0);
    CScalarField* field = container->GetOrCreateField(&t);
    Fill(*field, Trilinear);
    const TPoint3D points[] = {
        {0, 0, 0},        {6, 3, 4},       {3, 2, 1},          // root nodes, corners
        {0.3, 2.5, 3.1},  {4.9, 0.1, 0.2}, {5.99, 2.99, 3.99}, // root cells
        {1.25, 0.2, 1.2}, {1.5, 0.5, 1.5}, {5.9, 1.9, 3.9},    // in the child
        {1, 0, 1},        {2.0, 1.0, 2.5},                     // child nodes on its sides
    };
    for (const TPoint3D& p : points)
    {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
        double value = -1;
        ASSERT_TRUE(container->ValueAtPoint(&t, p, value));
        EXPECT_NEAR(value, Trilinear(p), 1e-12);
    }
    // Outside, the value of the clamped point.
    double value = -1;
    ASSERT_TRUE(container->ValueAtPoint(&t, {-1, 1, 9}, value));
    // Only the coordinates out of range are moved: (-1, 1, 9) becomes (0, 1, 4), where the
    // function is 1 + 3 - 4 + 1 = 1.
    EXPECT_NEAR(value, Trilinear({0, 1, 4}), 1e-12);
}

TEST_F(CScalarFieldContainerTest, NoValueWhereThereIsNone)
{
    const CSVarDescriptor t("T", 0), absent("absent", 0);
    CSVarDescriptor vx("Vx", 0), vy("Vy", 0);
    CVVarDescriptor v;
    v.m_components[0] = &vx;
    v.m_components[1] = &vy; // no Z component
    // The braces need elements of one type. &t already points to const, so the other two are cast
    // to match.
    for (const CSVarDescriptor* var :
         {&t, static_cast<const CSVarDescriptor*>(&vx), static_cast<const CSVarDescriptor*>(&vy)})
        Fill(*container->GetOrCreateField(var), [](const TPoint3D&) { return 7.0; });

    double value = -1;
    // This variable was never given a field. Looking it up must fail and not create one.
    EXPECT_FALSE(container->ValueAtPoint(&absent, {1, 1, 1}, value));
    EXPECT_FALSE(container->ValueAtPoint(nullptr, {1, 1, 1}, value));
    EXPECT_FALSE(container->ValueAtPoint(&t, {kNaN, 1, 1}, value));
    CGridLocation unlocated;
    unlocated.Reset();
    EXPECT_FALSE(container->ValueAt(&t, unlocated, value));
    // A location in another tree.
    auto other = MakeGrid({0, 1}, {0, 1}, {0, 1});
    CGridLocation elsewhere;
    elsewhere.Reset();
    // The location is valid in itself, but its grid belongs to another tree, so the container has
    // no block for it.
    ASSERT_TRUE(other->LocatePoint(TPoint3D{0.5, 0.5, 0.5}, elsewhere, false));
    EXPECT_FALSE(container->ValueAt(&t, elsewhere, value));
    // None of the five refused calls above may touch the output.
    EXPECT_EQ(value, -1);

    double vec[3] = {-1, -1, -1};
    // One missing component is enough to refuse the whole vector, although X and Y have fields.
    EXPECT_FALSE(container->VectorAtPoint(&v, {1, 1, 1}, vec));
    // Any variable with a field can serve as a component, so this completes the vector and the
    // remaining refusals are due to the point and the null vector.
    v.m_components[2] = &t;
    EXPECT_FALSE(container->VectorAtPoint(&v, {kNaN, 1, 1}, vec));
    EXPECT_FALSE(container->VectorAtPoint(nullptr, {1, 1, 1}, vec));
    EXPECT_EQ(vec[0], -1);
    ASSERT_TRUE(container->VectorAtPoint(&v, {1, 1, 1}, vec));
    EXPECT_EQ(vec[2], 7.0);
}

TEST_F(CScalarFieldContainerTest, ExtremesSkipRootNodesUnderAChild)
{
    const CSVarDescriptor t("T", 0);
    CScalarField* field = container->GetOrCreateField(&t);
    Fill(*field, [](const TPoint3D&) { return 1.0; });
    CScalarFieldBlock& rootBlock = field->GetRootBlock();
    CScalarFieldBlock& childBlock = *rootBlock.GetChildren()[0];
    rootBlock.At(2, 1, 2) = 1000;   // strictly inside the child: ignored
    rootBlock.At(1, 1, 1) = -1000;  // on the child's lower X line: still the root's
    childBlock.At(1, 1, 1) = 50;    // interior child node
    childBlock.At(0, 2, 0) = -1000; // the same place as root node (1, 1, 1): a tie
    // No reset is needed before this first request: Fill cleared the cache and nothing has asked
    // for an extreme since. The 1000 under the child is passed over, which leaves the child's 50.
    EXPECT_EQ(field->GetMaxValue(), 50);
    EXPECT_EQ(field->GetMaxGrid(), child);
    EXPECT_EQ(field->GetMaxPoint(), (TPoint3D{1.5, 0.5, 1.5}));
    EXPECT_EQ(field->GetMinValue(), -1000);
    EXPECT_EQ(field->GetMinGrid(), root.get()); // the tie goes to the root
    EXPECT_EQ(field->GetMinPoint(), (TPoint3D{1, 2, 1}));

    // A root node on the child's boundary ties the child's maximum: the root keeps it.
    rootBlock.At(1, 0, 1) = 50;
    // The extremes were computed above and are cached, so the new 50 would go unseen without this.
    field->ResetExtremes();
    EXPECT_EQ(field->GetMaxGrid(), root.get());
    int node[3];
    field->GetMaxNode(node);
    EXPECT_EQ(node[0], 1);
    EXPECT_EQ(node[1], 0);
    EXPECT_EQ(node[2], 1);

    // Writing values clears the cache.
    std::vector<double> values(static_cast<std::size_t>(field->GetNodeCount()), 2.0);
    // Values run block by block, root first: 48 for the root, then 100 for the child. The last is
    // child node (4, 3, 4), the point (6, 3, 4).
    values.back() = 99; // the child's last node
    // Unlike writes through At, SetValues drops the cached extremes itself.
    ASSERT_TRUE(field->SetValues(values));
    EXPECT_EQ(field->GetMaxValue(), 99);
    EXPECT_EQ(field->GetMaxPoint(), (TPoint3D{6, 3, 4}));
}

TEST_F(CScalarFieldContainerTest, ValuesOfTheWrongCountAreRefused)
{
    const CSVarDescriptor t("T", 0);
    CScalarField* field = container->GetOrCreateField(&t);
    ASSERT_EQ(field->GetNodeCount(), 4 * 3 * 4 + 5 * 4 * 5);
    Fill(*field, [](const TPoint3D&) { return 1.0; });
    // One too few, one too many and none at all: 147, 149 and 0. None of these fits the root
    // block's 48 either, so the same vectors serve for both calls.
    for (const std::int64_t n :
         {field->GetNodeCount() - 1, field->GetNodeCount() + 1, std::int64_t(0)})
    {
        SCOPED_TRACE(n);
        const std::vector<double> values(static_cast<std::size_t>(n), 3.0);
        EGridError error = EGridError::kNone;
        EXPECT_FALSE(field->SetValues(values, &error));
        EXPECT_EQ(error, EGridError::kCountMismatch);
        EXPECT_FALSE(field->GetRootBlock().SetValues(values, &error));
        // The count is checked before copying, so a refused call leaves the old values whole.
        EXPECT_EQ(field->GetRootBlock().At(0, 0, 0), 1.0); // nothing written
    }
    // The root block alone takes just its own 4 * 3 * 4 = 48 values, without the child's.
    const std::vector<double> rootValues(48, 3.0);
    EXPECT_TRUE(field->GetRootBlock().SetValues(rootValues));
    EXPECT_EQ(field->GetRootBlock().At(3, 2, 3), 3.0);
}

TEST(CScalarFieldContainerLimitTest, GridTooLargeForAFieldIsRefused)
{
    // 2000 lines on each axis cost little to store but make 8,000,000,000 nodes, more than a
    // 32-bit integer can count.
    std::vector<double> lines(2000);
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = static_cast<double>(i);
    CGrid root;
    for (int axis = 0; axis < 3; ++axis)
        ASSERT_TRUE(root.SetAxis(axis, TArray1D(lines)));
    CScalarFieldContainer container(root);
    const CSVarDescriptor t("T", 3);
    EGridError error = EGridError::kNone;
    EXPECT_EQ(container.GetOrCreateField(&t, &error), nullptr);
    EXPECT_EQ(error, EGridError::kTooManyNodes);
    EXPECT_EQ(container.GetFieldCount(), 0);
    // Flags 3 would have used this mask. A refused field must leave neither itself nor a newly
    // made mask in the container.
    EXPECT_EQ(container.GetMask(CScalarFieldContainer::kMaskC), nullptr);
}
