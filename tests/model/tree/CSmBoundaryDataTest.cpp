// Submodel boundary data: the "SBDB" form against hand-built bytes, bit-exact round trips of
// the coordinates (negative zero, NaN patterns) and the block, the versions read, the refusals
// of damaged counts, the box, and the file written for the solver.
#include "model/tree/CSmBoundaryData.h"

#include "tests/model/ModelTestSupport.h"

#include "platform/CFile.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace
{
// The float's bit pattern is handed to Int, not its numeric value: 0.5f becomes 0x3F000000, where
// a plain conversion to an integer would write 0.
Bytes FloatBytes(float value)
{
    return Int(std::bit_cast<std::int32_t>(value));
}

// Takes the pattern itself, so a signalling NaN never has to pass through a float argument, which
// can quieten it on some targets.
Bytes FloatBits(std::uint32_t bits)
{
    return Int(static_cast<std::int32_t>(bits));
}

/// x {0, 0.5}, y {0, 0.25, 0.5}, z {0, 1}, block {7, 8, 9}: the form by hand.
Bytes HandBuiltForm(std::uint32_t version = 2)
{
    // Magic and version come first, then each axis as a count followed by its floats, then the
    // block as a count followed by its bytes. The cast keeps all 32 bits of the version, so
    // 0xFFFFFFFF goes out as four 0xFF bytes.
    return Cat({Bytes{'S', 'B', 'D', 'B'}, Int(static_cast<std::int32_t>(version)), Int(2),
                FloatBytes(0), FloatBytes(0.5f), Int(3), FloatBytes(0), FloatBytes(0.25f),
                FloatBytes(0.5f), Int(2), FloatBytes(0), FloatBytes(1), Int(3), Bytes{7, 8, 9}});
}

// Adds the values HandBuiltForm spells out, in the same order; the two must be changed together.
// It appends without clearing, so it needs a new object.
void Fill(CSmBoundaryData& data)
{
    for (const float x : {0.0f, 0.5f})
        data.GetCoordinates(0).Add(x);
    for (const float y : {0.0f, 0.25f, 0.5f})
        data.GetCoordinates(1).Add(y);
    for (const float z : {0.0f, 1.0f})
        data.GetCoordinates(2).Add(z);
    for (const std::uint8_t byte : {7, 8, 9})
        data.GetData().Add(byte);
}

/// Serialize called directly, as WriteBlockFile does.
Bytes StoreForm(CSmBoundaryData& data)
{
    return StoreBytes([&](CArchive& ar) { data.Serialize(ar); });
}

void LoadForm(const Bytes& bytes, CSmBoundaryData& data)
{
    LoadBytes(bytes, [&](CArchive& ar) { data.Serialize(ar); });
}

// Gives the cause of a refused load. The object belongs to the caller, who can still look at its
// state after the failure.
int LoadFormCause(const Bytes& bytes, CSmBoundaryData& data)
{
    return ArchiveFailure([&] { LoadForm(bytes, data); });
}

TEST(CSmBoundaryDataTest, WritesTheHandBuiltForm)
{
    CSmBoundaryData data;
    Fill(data);
    const Bytes bytes = StoreForm(data);
    EXPECT_EQ(bytes, HandBuiltForm());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "SBDB");
}

TEST(CSmBoundaryDataTest, ReadsVersionsZeroToTwoAlike)
{
    // Only the version field differs between the three passes; the body has one layout for all of
    // them.
    for (const std::uint32_t version : {0u, 1u, 2u})
    {
        SCOPED_TRACE(version);
        CSmBoundaryData data;
        LoadForm(HandBuiltForm(version), data);
        TBox3D box;
        data.GetBox(box);
        EXPECT_TRUE(box == TBox3D({0, 0, 0}, {0.5, 0.5, 1}));
        EXPECT_EQ(data.GetCoordinates(1).GetCount(), 3);
        ASSERT_EQ(data.GetData().GetCount(), 3);
        EXPECT_EQ(data.GetData()[2], 9);
        // HandBuiltForm() defaults to version 2, so the passes for 0 and 1 also show that the
        // version read is not carried into the next write.
        EXPECT_EQ(StoreForm(data), HandBuiltForm()) << "written again as version 2";
    }
}

// Comparisons go through the bit patterns, because as floats a NaN differs from itself and
// negative zero equals zero.
TEST(CSmBoundaryDataTest, RoundTripIsBitForBit)
{
    // Negative zero, a quiet and a signalling NaN with payloads, infinity and the smallest
    // subnormal travel as their bit patterns.
    const std::uint32_t patterns[] = {0x80000000u, 0x7FC12345u, 0x7F800001u,
                                      0xFF800000u, 0x00000001u, 0x3F800000u};
    CSmBoundaryData data;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Adding the axis number gives every axis its own values, so swapped axes would show. On
        // axis 1 the negative infinity 0xFF800000 becomes 0xFF800001, which is a NaN.
        for (const std::uint32_t bits : patterns)
            data.GetCoordinates(axis).Add(std::bit_cast<float>(bits + axis));
    }
    // The values wrap at 256 (i = 37 gives 259, stored as 3), and a length of 300 does not fit a
    // count of one byte.
    for (int i = 0; i < 300; ++i)
        data.GetData().Add(static_cast<std::uint8_t>(i * 7));

    const Bytes bytes = StoreForm(data);
    CSmBoundaryData read;
    LoadForm(bytes, read);
    for (int axis = 0; axis < 3; ++axis)
    {
        ASSERT_EQ(read.GetCoordinates(axis).GetCount(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read.GetCoordinates(axis)[i]),
                      patterns[i] + axis);
    }
    ASSERT_EQ(read.GetData().GetCount(), 300);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(read.GetData()[i], static_cast<std::uint8_t>(i * 7));
    EXPECT_EQ(StoreForm(read), bytes);

    // The same bytes by hand for one of the patterns.
    const Bytes nanAt =
        Cat({Int(6), FloatBits(patterns[0]), FloatBits(patterns[1]), FloatBits(patterns[2])});
    // A round trip alone would also pass if writing and reading altered the bits in opposite ways.
    // Axis 0 adds nothing to the patterns, so its count and first three values must appear in the
    // stream unchanged.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), nanAt.begin(), nanAt.end()), bytes.end());
}

// Each damaged form is valid up to the field under test, so the refusal comes from that field and
// not from an earlier one.
TEST(CSmBoundaryDataTest, RefusesDamagedForms)
{
    const Bytes head = Cat({Bytes{'S', 'B', 'D', 'B'}, Int(2)});
    const Bytes goodAxis = Cat({Int(1), FloatBytes(1)});
    const struct
    {
        const char* what;
        Bytes bytes;
        // Counts that promise too much expect badSchema, not endOfFile: a z count of 3 needs 12
        // bytes and only 4 follow. The count therefore has to be checked against the remaining
        // data before the values are read. Only the form that ends inside the magic expects
        // endOfFile.
        int cause;
    } cases[] = {
        {"version 3", HandBuiltForm(3), CArchiveException::badSchema},
        {"version above 2 as unsigned", HandBuiltForm(0xFFFFFFFFu), CArchiveException::badSchema},
        {"magic", Cat({Bytes{'S', 'B', 'D', 'C'}, Int(2)}), CArchiveException::badSchema},
        {"zero x count", Cat({head, Int(0)}), CArchiveException::badSchema},
        {"negative y count", Cat({head, goodAxis, Int(-1)}), CArchiveException::badSchema},
        {"z count beyond the data", Cat({head, goodAxis, goodAxis, Int(3), FloatBytes(0)}),
         CArchiveException::badSchema},
        {"huge count", Cat({head, Int(0x7FFFFFFF)}), CArchiveException::badSchema},
        {"negative block count", Cat({head, goodAxis, goodAxis, goodAxis, Int(-5)}),
         CArchiveException::badSchema},
        {"block beyond the data", Cat({head, goodAxis, goodAxis, goodAxis, Int(4), Bytes{1}}),
         CArchiveException::badSchema},
        {"cut short", Bytes{'S', 'B'}, CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSmBoundaryData data;
        // The object starts filled so that a partial load would show. In the negative y count case
        // x has already been read as {1}; had it been stored, the box would no longer start at 0.
        Fill(data);
        EXPECT_EQ(LoadFormCause(c.bytes, data), c.cause);
        TBox3D box;
        data.GetBox(box);
        EXPECT_TRUE(box == TBox3D({0, 0, 0}, {0.5, 0.5, 1})) << "the object is left as it was";
        EXPECT_EQ(data.GetData().GetCount(), 3);
    }
}

TEST(CSmBoundaryDataTest, EmptyBlockIsFineEmptyCoordinatesAreNot)
{
    CSmBoundaryData data;
    Fill(data);
    data.GetData().RemoveAll();
    CSmBoundaryData read;
    LoadForm(StoreForm(data), read);
    EXPECT_EQ(read.GetData().GetCount(), 0);

    CSmBoundaryData empty;
    // The box starts as a unit cube, so it can only end up empty if GetBox resets it when there
    // are no coordinates.
    TBox3D box({0, 0, 0}, {1, 1, 1});
    empty.GetBox(box);
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_THROW(StoreForm(empty), CArchiveException) << "a form that could not be read back";
}

TEST(CSmBoundaryDataTest, ClassTaggedInsideAnArchive)
{
    const ObjRefHolder<CSmBoundaryData> data(new CSmBoundaryData);
    Fill(*data);
    const Bytes bytes = StoreObject(data.Get());
    EXPECT_EQ(bytes, Cat({NewClass("CSmBoundaryData", 0), HandBuiltForm()}));
    const ObjRefHolder<CSmBoundaryData> read = LoadObject<CSmBoundaryData>(bytes);
    EXPECT_EQ(read->GetCoordinates(2).GetCount(), 2);
    // The schema in the class tag is checked apart from the version in the form: here the form is
    // good and only the tag says 1.
    EXPECT_EQ(ReadFailure<CSmBoundaryData>(Cat({NewClass("CSmBoundaryData", 1), HandBuiltForm()})),
              CArchiveException::badSchema);
}

TEST(CSmBoundaryDataTest, ReadByteArrayAppends)
{
    Array<std::uint8_t> bytes;
    bytes.Add(1);
    // The leading 2 is the count. The two bytes read go behind the 1 already there, giving {1, 5,
    // 6}.
    LoadBytes(Cat({Int(2), Bytes{5, 6}}), [&](CArchive& ar) { ReadByteArray(ar, bytes); });
    ASSERT_EQ(bytes.GetCount(), 3);
    EXPECT_EQ(bytes[2], 6);
}

// Binary mode keeps the bytes free of line-end translation. A file that cannot be opened gives an
// empty vector, which then fails the comparison with the expected form.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(CSmBoundaryDataTest, SaveToFileReplacesTheFileWhole)
{
    TempFolder folder;
    const std::string path = folder / "model.sbd";
    // An existing file makes this a test of replacement; the old text must not survive anywhere in
    // the result.
    WriteTextFile(path, "old contents");
    CSmBoundaryData data;
    Fill(data);
    ASSERT_TRUE(data.WriteBlockFile(path.c_str()));
    EXPECT_EQ(ReadFile(path), HandBuiltForm());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file is left";

    // A null path is expected to report success, unlike the two failures below.
    EXPECT_TRUE(data.WriteBlockFile(nullptr));

    CSmBoundaryData empty;
    // Serialize throws for an object without coordinates; WriteBlockFile has to turn that into
    // false.
    EXPECT_FALSE(empty.WriteBlockFile(path.c_str()));
    EXPECT_EQ(ReadFile(path), HandBuiltForm()) << "a failed write leaves the old file";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // The folder in the path does not exist, and the write is expected to fail instead of creating
    // it.
    EXPECT_FALSE(data.WriteBlockFile((folder / "missing/model.sbd").c_str()));
}
} // namespace
