// Tests of snap points and the distance measure: short names, container indices, and the
// first point that stays while the measure is locked.
#include "viewer/fields/CDistanceMeasure.h"

#include "SectionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The source owns the new part and the caller gets a plain pointer, valid as long as the source
// keeps it.
const CPlotComponent* NamedPart(TSectionSource& source, const char* name)
{
    const int box[6] = {0, 1, 0, 1, 0, 1};
    auto part = std::make_unique<CPlotComponent>();
    EXPECT_TRUE(part->Initialise(&source.m_context, CPlotComponent::kSolidBlock, 0, name, box,
                                 *source.m_root));
    source.m_parts.push_back(std::move(part));
    return source.m_parts.back().get();
}

} // namespace

TEST(CDistanceMeasureTest, VerticesTakeTheNameAfterTheLastSlashAndTheirIndex)
{
    TSectionSource source;
    // A name without a slash gives an empty short name and does not fall back to the full one; a
    // trailing slash leaves nothing after it either.
    const struct
    {
        const char* name;
        const char* shortName;
    } cases[] = {{"Board/U1", "U1"}, {"Rack/Board/U2", "U2"}, {"Plain", ""}, {"Trailing/", ""}};
    CVerticeContainer vertices;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto vertex = std::make_unique<CVertex>(NamedPart(source, c.name), TPoint3D{1, 2, 3}, 7);
        EXPECT_EQ(vertex->m_fullName, CString(c.name));
        EXPECT_EQ(vertex->m_shortName, CString(c.shortName));
        vertices.Add(std::move(vertex));
    }
    ASSERT_EQ(vertices.GetCount(), 4);
    // Add numbers the vertices by position, so the third one reports 2 and not the 7 passed to its
    // constructor.
    EXPECT_EQ(vertices.GetAt(2)->m_index, 2);
    EXPECT_EQ(vertices.GetAt(4), nullptr);
    EXPECT_EQ(vertices.GetAt(-1), nullptr);
}

TEST(CDistanceMeasureTest, ALockedMeasureKeepsItsFirstPoint)
{
    TSectionSource source;
    const CPlotComponent* part = NamedPart(source, "Board/U1");
    const CVertex p(part, {1, 2, 2}, 0);
    const CVertex q(part, {4, 6, 2}, 1);
    CDistanceMeasure measure(&source);
    EXPECT_TRUE(measure.IsLocked());
    // While the measure is locked, each pick replaces only the second point: p is set and then
    // overwritten by q.
    measure.SetPoint(p);
    measure.SetPoint(q);
    TPoint3D vector;
    double length = 0.0;
    // Locked from the start: measured from the origin.
    EXPECT_DOUBLE_EQ(measure.GetDistance(vector, &length), std::sqrt(16.0 + 36.0 + 4.0));
    // The vector runs from the first point to the second, here from the origin to q.
    EXPECT_EQ(vector.x, 4.0);
    // Once unlocked, the last two picks are measured: from p to q is (3, 4, 0), length 5. Changing
    // the lock sends no hint; the four hints expected at the end come from the four SetPoint
    // calls.
    measure.SetLocked(false);
    measure.SetPoint(p);
    measure.SetPoint(q);
    EXPECT_DOUBLE_EQ(measure.GetDistance(vector, &length), 5.0);
    EXPECT_DOUBLE_EQ(length, 5.0);
    EXPECT_EQ(measure.GetShortName(), CString("U1"));
    // Every pick told the views.
    EXPECT_EQ(source.m_hints, std::vector<std::uint32_t>(4, 0x8000000u));
}
