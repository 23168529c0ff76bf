// Tests of probes: values from the current section's variables, what stays when they cannot
// be computed, and the record that holds the position only.
#include "viewer/fields/CProbe.h"

#include "SectionTestSupport.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Packs each double as its 8 bytes in memory, one after another, with no count or separator, so
// three values give the 24 bytes of a position.
Bytes DoubleBytes(std::initializer_list<double> values)
{
    Bytes bytes;
    for (const double v : values)
    {
        std::uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        bytes.insert(bytes.end(), raw, raw + 8);
    }
    return bytes;
}

class CProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ReadProbe is given only an archive, so a probe read from one has no source passed to it.
        // The process-wide source set here is there for its UpdateValues.
        IPlotSectionSource::SetProcessSource(&source);
        section = MakeSection(source, 1, 0.5);
        source.m_current = section.get();
    }
    // The process-wide pointer refers to a member of the fixture and must be cleared before that
    // member is destroyed.
    void TearDown() override { IPlotSectionSource::SetProcessSource(nullptr); }

    TSectionSource source;
    std::unique_ptr<CPlotSection> section;
};

} // namespace

TEST_F(CProbeTest, AProbeAndTheSectionThroughItAgree)
{
    // A grid node, a point inside the child grid and one between root lines.
    const TPoint3D points[] = {{3.0, 0.5, 2.0}, {2.5, 0.5, 3.3}, {0.4, 0.5, 0.7}, {6.0, 0.5, 4.0}};
    // Each point has y 0.5, the value given to MakeSection, so it lies in the section's plane and
    // both ways of getting a value can be compared.
    for (const TPoint3D& p : points)
    {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        const CProbe probe(p, &source);
        double scalar = 0.0;
        double vector[3];
        probe.GetValues(scalar, vector);
        EXPECT_NEAR(scalar, LinearField(p), 1e-9);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(vector[a], p[a], 1e-9);
        double world[3] = {p.x, p.y, p.z};
        double uv[2];
        // Stops the test on failure, because uv would otherwise be used without having been set.
        ASSERT_TRUE(section->ToPlane(uv, world));
        double sectionScalar = 0.0;
        double sectionVector[3];
        section->ValueAt(uv[0], uv[1], &sectionScalar, sectionVector, nullptr);
        EXPECT_NEAR(scalar, sectionScalar, 1e-9);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(vector[a], sectionVector[a], 1e-9);
    }
}

TEST_F(CProbeTest, ValuesStayWhenTheyCannotBeComputed)
{
    CProbe probe(TPoint3D{1.0, 1.0, 1.0}, &source);
    double scalar = 0.0;
    double vector[3];
    probe.GetValues(scalar, vector);
    const double before = scalar;
    EXPECT_EQ(before, LinearField({1.0, 1.0, 1.0}));
    // Outside the domain (no clamping).
    probe.SetPosition({7.0, 1.0, 1.0});
    probe.GetValues(scalar, vector);
    // x = 7 lies outside the domain, so the scalar computed at (1, 1, 1) is kept rather than
    // zeroed or taken from the nearest point.
    EXPECT_EQ(scalar, before);
    // No current section.
    source.m_current = nullptr;
    probe.SetPosition({2.0, 2.0, 2.0});
    probe.GetValues(scalar, vector);
    EXPECT_EQ(scalar, before);
    // The move itself is accepted even though no new values could be computed for it.
    EXPECT_EQ(probe.GetPosition().x, 2.0);
}

TEST_F(CProbeTest, TheRecordHoldsThePositionAndAReadProbeHasZerosUntilComputed)
{
    const CProbe probe(TPoint3D{1.5, -2.0, 0.25}, &source);
    CMemFile out(64);
    {
        CArchive ar(&out, CArchive::store, 128);
        const_cast<CProbe&>(probe).Serialize(ar);
        // Closing flushes the archive's buffer, so this must come before the file's bytes are
        // examined.
        ar.Close();
    }
    const Bytes stored(out.GetBufferPtr(), out.GetBufferPtr() + out.GetLength());
    EXPECT_EQ(stored, DoubleBytes({1.5, -2.0, 0.25}));

    // Read by class: the values are not in the record and read as 0 until computed.
    Bytes bytes = {0xFF, 0xFF, 0, 0, 6, 0, 'C', 'P', 'r', 'o', 'b', 'e'};
    const Bytes position = DoubleBytes({1.0, 1.0, 1.0});
    // The header is 12 bytes: a new-class tag, the schema at bytes 2 and 3, the name length 6 and
    // the name. The position brings the record to 36 bytes.
    bytes.insert(bytes.end(), position.begin(), position.end());
    {
        CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
        CArchive ar(&file, CArchive::load, 128);
        const std::unique_ptr<CProbe> read(ReadProbe(ar));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetPosition().z, 1.0);
        double scalar = -1.0;
        double vector[3] = {-1.0, -1.0, -1.0};
        read->GetValues(scalar, vector);
        // The -1 set beforehand shows that GetValues really wrote the zeros.
        EXPECT_EQ(scalar, 0.0);
        EXPECT_EQ(vector[0], 0.0);
        read->UpdateValues();
        read->GetValues(scalar, vector);
        EXPECT_EQ(scalar, LinearField({1.0, 1.0, 1.0}));
        const std::unique_ptr<CProbe> copy(read->Clone());
        double copied = 0.0;
        // The clone is not updated first, so its scalar must have been copied along with the
        // position.
        copy->GetValues(copied, vector);
        EXPECT_EQ(copied, scalar);
        TPoint3D lower{9, 9, 9};
        TPoint3D upper{9, 9, 9};
        EXPECT_TRUE(copy->GetBoundingBox(lower, upper, true));
        // With true the call succeeds but leaves the caller's box alone, here still 9. With false
        // the box takes the probe's position.
        EXPECT_EQ(lower.x, 9.0);
        EXPECT_TRUE(copy->GetBoundingBox(lower, upper, false));
        EXPECT_EQ(lower.x, 1.0);
        EXPECT_EQ(copy->GetImageIndex(), 63);
    }
    // A newer schema is refused.
    bytes[2] = 1;
    CMemFile file(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CArchive ar(&file, CArchive::load, 128);
    // Caught by hand rather than with a throw assertion, so that the cause can be checked too.
    try
    {
        const std::unique_ptr<CProbe> read(ReadProbe(ar));
        FAIL() << "a schema 1 probe was read";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    }
}
