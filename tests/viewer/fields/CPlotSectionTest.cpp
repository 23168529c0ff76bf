// Tests of the section plane: coordinates, pieces, sampling of a field we know, validity masks,
// grid lines, settings and the archive record.
#include "viewer/fields/CPlotSection.h"

#include "SectionTestSupport.h"

#include "viewer/fields/CScalarValidityMask.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Returns the bytes that one run of the callback puts into a storing archive. The archive buffers
// its output, so Close has to come before the file's buffer is read; otherwise the tail of the
// record could be absent. A null buffer pointer gives an empty vector rather than a range built
// from null.
Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file(64);
    CArchive ar(&file, CArchive::store, 128);
    write(ar);
    ar.Close();
    const std::uint8_t* p = file.GetBufferPtr();
    return p ? Bytes(p, p + file.GetLength()) : Bytes();
}

// Takes the bytes by value because the memory file works directly on a mutable buffer. That copy
// outlives both the file and the archive. Whatever the callback throws passes through to the
// caller, which the schema test relies on.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CArchive ar(&file, CArchive::load, 128);
    read(ar);
}

// Registers a fresh source as the process source for each test, so that a section created by the
// archive, which gets no source argument, still finds one. The registration is withdrawn in
// TearDown, before the member it points at is destroyed.
class CPlotSectionTest : public ::testing::Test
{
protected:
    void SetUp() override { IPlotSectionSource::SetProcessSource(&source); }
    void TearDown() override { IPlotSectionSource::SetProcessSource(nullptr); }

    // The leading :: is required: inside the class this two-argument member hides the support
    // function of the same name.
    std::unique_ptr<CPlotSection> MakeSection(int normal, double position)
    {
        return ::MakeSection(source, normal, position);
    }

    TSectionSource source;
};

} // namespace

// The axis names read in the order u, v, normal. With normal 2 they are Z, Y, X, so uv (1, 2) at
// position 5 becomes world (5, 2, 1), and ToPlane has to undo exactly that permutation.
TEST_F(CPlotSectionTest, ToWorldAndToPlaneForEveryNormal)
{
    struct TCase
    {
        int normal;
        double position;
        double world[3];
        const char* names;
    };
    const TCase cases[] = {
        {0, 5.0, {1.0, 2.0, 5.0}, "XYZ"},
        {1, 5.0, {1.0, 5.0, 2.0}, "XZY"},
        {2, 5.0, {5.0, 2.0, 1.0}, "ZYX"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.normal);
        CPlotSection section(&source);
        // The mapping depends on the normal and the position alone, so neither setter is asked to
        // rebuild.
        section.SetNormal(c.normal, false);
        section.SetPosition(c.position, false);
        const double uv[2] = {1.0, 2.0};
        double xyz[3] = {0.0, 0.0, 0.0};
        section.ToWorld(uv, xyz);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(xyz[i], c.world[i]) << i;
        // Starts at values the expected result doesn't have, so a ToPlane that returned true
        // without writing would be noticed.
        double back[2] = {-1.0, -1.0};
        ASSERT_TRUE(section.ToPlane(back, xyz));
        EXPECT_EQ(back[0], 1.0);
        EXPECT_EQ(back[1], 2.0);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(section.GetAxisName(i), CString(std::string(1, c.names[i]).c_str()));

        // At position 0 the tolerance is exact: 1e-5 away lies on the plane, 2e-5 does not
        // (and leaves the output alone).
        section.SetPosition(0.0, false);
        // Index 2 gives the world axis of the normal: 2, 1 and 0 for normals 0, 1 and 2. The
        // offset below is thus perpendicular to the plane in each case.
        const int n = section.GetAxis(2);
        double near[3] = {3.0, 4.0, 6.0};
        near[n] = 1e-5;
        ASSERT_TRUE(section.ToPlane(back, near));
        // The negative side is used here so that a comparison without an absolute value would
        // wrongly accept the point.
        near[n] = -2e-5;
        back[0] = back[1] = -7.0;
        EXPECT_FALSE(section.ToPlane(back, near));
        EXPECT_EQ(back[0], -7.0);
    }
}

// Linear interpolation reproduces a linear field whatever the cell sizes, so the expected value
// comes straight from the formula and root and child pieces can share one check. The 1e-9 leaves
// room for rounding only.
TEST_F(CPlotSectionTest, SamplingReproducesAKnownFieldOnEveryPlane)
{
    struct TCase
    {
        int normal;
        double position;
        // Whether the plane at this position meets the child's box, in which case the root piece
        // must have exactly one child.
        bool childPiece;
    };
    const TCase cases[] = {
        {0, 1.5, false}, // between lines
        {0, 1.0, false}, // on an interior line: that plane alone
        {0, 4.0, true},  // on the last line: the upper plane
        {0, 2.0, true},  // the child's box ends exactly here: it still gets a piece
        {1, 0.5, true},  {1, 3.0, false}, {2, 2.5, true}, {2, 0.0, false}, {2, 6.0, true},
    };
    // The last point lies outside the box on some planes: with normal 0, v is Y, and 3.9 is beyond
    // the end at 3.
    const double points[][2] = {{0.0, 0.0}, {1.2, 0.7}, {2.5, 1.5}, {3.0, 2.0}, {4.9, 3.9}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "normal " << c.normal << " at " << c.position);
        const auto section = MakeSection(c.normal, c.position);
        const CSectionPiece* root = section->GetRootPiece();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->m_children.size(), c.childPiece ? 1u : 0u);
        for (const auto& point : points)
        {
            double world[3];
            section->ToWorld(point, world);
            // Points beyond the box are clamped onto it before the lookup.
            double clamped[3];
            for (int a = 0; a < 3; ++a)
                clamped[a] = std::clamp(world[a], source.m_root->GetBoxMin()[a],
                                        source.m_root->GetBoxMax()[a]);
            const TPoint3D p{clamped[0], clamped[1], clamped[2]};
            double scalar = -1.0;
            double vector[3] = {-1.0, -1.0, -1.0};
            section->ValueAt(point[0], point[1], &scalar, vector, nullptr);
            EXPECT_NEAR(scalar, LinearField(p), 1e-9) << point[0] << ", " << point[1];
            // The vector field's expected value is the position itself, so a swapped component or
            // axis shows up at once.
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(vector[a], p[a], 1e-9) << a;
        }
    }
}

TEST_F(CPlotSectionTest, OnlyThePlanesInUseMarkNodesInvalid)
{
    // Root node (1, 1, 1) at (1, 2, 1) is invalid.
    CScalarValidityMask* mask =
        source.m_fields->GetMask(CScalarFieldContainer::GetMaskKind(source.m_temperature));
    ASSERT_NE(mask, nullptr);
    // The node is invalidated before any section is made, so that the sampling of each one sees
    // it.
    mask->FindBlock(source.m_root.get())->SetInvalid(1, 1, 1);
    struct TCase
    {
        double position;
        bool invalid;
    };
    // z = 1 uses plane 1 alone, 0.5 and 1.5 use it with a weight, 2 uses plane 2 alone.
    const TCase cases[] = {{1.0, true}, {0.5, true}, {1.5, true}, {2.0, false}, {0.0, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.position);
        const auto section = MakeSection(0, c.position);
        const CSectionPiece* root = section->GetRootPiece();
        if (!c.invalid)
        {
            // A null validity grid stands for "all nodes valid"; callers must test the pointer
            // before they use At.
            EXPECT_EQ(root->m_validity, nullptr);
            continue;
        }
        ASSERT_NE(root->m_validity, nullptr);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(root->m_validity->At(col, r), col == 1 && r == 1 ? 0 : 1);
        // A cell with an invalid corner is no drawable cell.
        std::vector<CSectionCell> cells;
        section->CollectCells(cells);
        // The closed comparisons match the four root cells that touch (1, 2): u 0..1 or 1..3
        // combined with v 0..2 or 2..3. None of them may be in the list.
        for (const CSectionCell& cell : cells)
            EXPECT_FALSE(cell.m_u0 <= 1.0 && cell.m_u1 >= 1.0 && cell.m_v0 <= 2.0 &&
                         cell.m_v1 >= 2.0 && cell.m_u1 <= 3.0 && c.position < 2.0);
    }
}

TEST_F(CPlotSectionTest, AVariableWithoutAFieldSamplesZeros)
{
    auto section = MakeSection(0, 1.5);
    // Switching to a variable with no field counts as a change and still rebuilds. The grid keeps
    // its 4 by 3 size, so readers need no special case for it.
    EXPECT_EQ(section->SetScalarVariable(&source.m_empty, true), 1);
    const CSectionPiece* root = section->GetRootPiece();
    ASSERT_EQ(root->m_scalar.GetColumnCount(), 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(root->m_scalar.At(c, r), 0.0);
    EXPECT_EQ(root->m_validity, nullptr);
    // Starts away from 0 to prove that ValueAt writes the zero. The null arguments show that
    // outputs the caller doesn't want may be left out.
    double scalar = -1.0;
    section->ValueAt(2.0, 1.0, &scalar, nullptr, nullptr);
    EXPECT_EQ(scalar, 0.0);
}

// Only lines running through the child's inside are cut. Those on its border, x = 1 and y = 2,
// stay whole, and that is why the child adds no outline of its own.
TEST_F(CPlotSectionTest, GridLinesStopAtChildrenWhoDrawTheirOwn)
{
    // Without a child piece (z = 0.5): outline, then u lines x = 1, 3, then v line y = 2.
    const std::vector<TSegment2D> single = {
        {0, 0, 0, 3}, {6, 0, 6, 3}, {0, 0, 6, 0}, {0, 3, 6, 3}, {1, 0, 1, 3}, {3, 0, 3, 3},
        {0, 2, 6, 2}};
    // With the child (z = 3, child X 1..6 over root cells 1..2, Y 0..2 over root cell 0):
    // the root's line x = 3 stops at the child; the child draws its own interior lines.
    const std::vector<TSegment2D> nested = {
        {0, 0, 0, 3}, {6, 0, 6, 3}, {0, 0, 6, 0}, {0, 3, 6, 3}, {1, 0, 1, 3}, {3, 2, 3, 3},
        {0, 2, 6, 2}, {2, 0, 2, 2}, {3, 0, 3, 2}, {4.5, 0, 4.5, 2}, {1, 1, 6, 1}};
    // Holds pointers to the two lists above, which outlive the loop.
    const std::pair<double, const std::vector<TSegment2D>*> cases[] = {{0.5, &single},
                                                                       {3.0, &nested}};
    for (const auto& [position, expected] : cases)
    {
        SCOPED_TRACE(position);
        const auto section = MakeSection(0, position);
        // The stray segment must be gone afterwards: CollectGridLines replaces the contents of the
        // vector and doesn't append to them.
        std::vector<TSegment2D> segments = {{9, 9, 9, 9}};
        section->CollectGridLines(segments);
        // The size is asserted first because the loop indexes both lists together. The order
        // counts too, with the root's segments ahead of the child's.
        ASSERT_EQ(segments.size(), expected->size());
        for (std::size_t i = 0; i < segments.size(); ++i)
        {
            const TSegment2D& s = segments[i];
            const TSegment2D& e = (*expected)[i];
            EXPECT_EQ(s.m_u0, e.m_u0) << i;
            EXPECT_EQ(s.m_v0, e.m_v0) << i;
            EXPECT_EQ(s.m_u1, e.m_u1) << i;
            EXPECT_EQ(s.m_v1, e.m_v1) << i;
        }
    }
}

// A setter returns 1 if the value changed and 0 if not, and its flag asks for a rebuild. The two
// setters differ on an unchanged value: SetScalarVariable keeps the old samples even with the flag
// set, while SetPosition samples again and so serves as a refresh.
TEST_F(CPlotSectionTest, SettersReportChangesAndRebuildAsAsked)
{
    auto section = MakeSection(0, 1.5);
    const double before = section->GetRootPiece()->m_scalar.At(1, 1);
    // Change the field behind the section's back: only a resample shows it.
    FillBlockWith(source.m_fields->FindField(&source.m_temperature)->GetRootBlock(),
                  [](const TPoint3D&) { return 42.0; });
    EXPECT_EQ(section->SetScalarVariable(&source.m_temperature, true), 0);
    EXPECT_EQ(section->GetRootPiece()->m_scalar.At(1, 1), before);
    EXPECT_EQ(section->SetPosition(1.5, true), 0);
    EXPECT_EQ(section->GetRootPiece()->m_scalar.At(1, 1), 42.0);
    EXPECT_EQ(section->SetNormal(0, false), 0);
    EXPECT_EQ(section->SetNormal(2, false), 1);
    // Normal 2 puts Z, axis 2, on u.
    EXPECT_EQ(section->GetAxis(0), 2);
    // Extrema found on the old plane don't hold for the new one, so a changed normal must leave
    // the cache invalid.
    EXPECT_FALSE(section->IsExtremaCacheValid());
}

TEST_F(CPlotSectionTest, TheRecordStoresThePlaneAndTheVariableNames)
{
    auto section = MakeSection(2, 2.5);
    // A null variable is included to show that it is stored as an empty name, a single zero byte,
    // which keeps the three names in their places.
    section->SetVectorVariable(nullptr, true);
    section->SetVectorColorVariable(&source.m_temperature, true);
    const Bytes bytes = Store([&](CArchive& ar) { section->Serialize(ar); });
    // Numbers are little-endian: 2.5 is 1.25 * 2, exponent 1024 = 0x400 and leading fraction digit
    // 4, so the double ends in 0x04, 0x40. Each name is a length byte and its characters, in the
    // order scalar, vector, vector colour. That makes 4 + 8 + 5 = 17 bytes.
    const Bytes expected = {2, 0, 0, 0,                                      // normal
                            0, 0, 0, 0, 0, 0, 0x04, 0x40,                    // 2.5
                            1, 'T', 0, 1, 'T'};                              // names
    EXPECT_EQ(bytes, expected);

    CPlotSection loaded(&source);
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetNormal(), 2);
    EXPECT_EQ(loaded.GetPosition(), 2.5);
    // Names are resolved through the source on loading, so the same descriptor objects come back,
    // not equal copies.
    EXPECT_EQ(loaded.GetScalarVariable(), &source.m_temperature);
    EXPECT_EQ(loaded.GetVectorVariable(), nullptr);
    EXPECT_EQ(loaded.GetVectorColorVariable(), &source.m_temperature);
    // Loading also builds the pieces; no further setter call is needed.
    ASSERT_NE(loaded.GetRootPiece(), nullptr);
}

TEST_F(CPlotSectionTest, LoadingClampsThePositionAndDropsUnknownNames)
{
    CPlotSection stored(&source);
    stored.SetNormal(1, false);
    stored.SetPosition(99.0, false);
    Bytes bytes = Store([&](CArchive& ar) { stored.Serialize(ar); });
    // Hand-made names: "Nope" and "V".
    bytes.resize(12);
    // The resize kept 12 bytes, 4 for the normal and 8 for the position. The names that follow
    // take the scalar, vector and vector colour places in turn.
    for (const char* name : {"Nope", "V", ""})
    {
        bytes.push_back(static_cast<std::uint8_t>(std::strlen(name)));
        bytes.insert(bytes.end(), name, name + std::strlen(name));
    }
    CPlotSection loaded(&source);
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetNormal(), 1);
    EXPECT_EQ(loaded.GetPosition(), 3.0); // the domain's Y extent ends at 3
    // An unknown name ends as null without failing the load, and the name after it is still read
    // from the right place.
    EXPECT_EQ(loaded.GetScalarVariable(), nullptr);
    EXPECT_EQ(loaded.GetVectorVariable(), &source.m_vector);
}

TEST_F(CPlotSectionTest, ANewerSchemaIsRefusedWhenReadByClass)
{
    auto section = MakeSection(0, 1.0);
    Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(section.get()); });
    // New-class tag 0xFFFF, then the schema (1).
    ASSERT_GE(bytes.size(), 4u);
    // The low byte of the little-endian schema word, behind the two tag bytes. It is checked here
    // because the test overwrites it below.
    ASSERT_EQ(bytes[2], 1);
    // Reading the untouched record first proves that it is sound, so the later failure can only
    // come from the changed schema.
    Load(bytes, [&](CArchive& ar) {
        // ReadObject hands over a new object that the caller owns.
        std::unique_ptr<CObject> read(ar.ReadObject(RUNTIME_CLASS(CPlotSection)));
        auto* copy = dynamic_cast<CPlotSection*>(read.get());
        // A failed assertion inside the lambda leaves only the lambda; the rest of the test still
        // runs.
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetSource(), &source);
        EXPECT_EQ(copy->GetPosition(), 1.0);
    });
    bytes[2] = 2;
    // Written out as try and catch because the cause has to be checked as well as the exception's
    // type.
    try
    {
        Load(bytes, [&](CArchive& ar) {
            std::unique_ptr<CObject> read(ar.ReadObject(RUNTIME_CLASS(CPlotSection)));
        });
        FAIL() << "a schema 2 record was read";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}
