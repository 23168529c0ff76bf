// Archive forms of points, boxes and bytes: the stored bytes against hand-built sequences, the
// sign extension of bytes, single values and stored counts read from hand-built bytes, and the
// errors of an archive used in the wrong direction.
#include "foundation/ArchiveValues.h"

#include "foundation/TBox2D.h"
#include "foundation/TBox3D.h"
#include "tests/platform/ArchiveBytes.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>

namespace
{
// Small archive functions for points, boxes, bytes and counts are run against bytes put together
// by hand, in both directions. The writing cases form a table in which a function stores one value
// and the result is compared as a whole. Reading starts from such bytes or from what the write
// functions have just stored, and then looks at the value, at the number of bytes left over or at
// the cause of the exception. The data holds no marks between values, so reads must follow the
// order of the writes.
struct TWriteCase
{
    const char* name;
    std::function<void(CArchive&)> write;
    Bytes expected;
};

TEST(ArchiveValuesTest, WritesLittleEndianCoordinatesAndBytes)
{
    // An empty box is stored as it stands, with its minimum at DBL_MAX above its maximum at
    // -DBL_MAX; no flag says that it is empty.
    const TWriteCase cases[] = {
        {"point 2D",
         [](CArchive& ar) {
             WritePoint2D(ar, {1.5, -2.0});
         },
         Cat({Dbl(1.5), Dbl(-2.0)})},
        {"point 3D",
         [](CArchive& ar) {
             WritePoint3D(ar, {1.0, 2.0, 3.0});
         },
         Cat({Dbl(1.0), Dbl(2.0), Dbl(3.0)})},
        {"box 2D minimum then maximum",
         [](CArchive& ar) {
             WriteBox2D(ar, TBox2D({1, 2}, {3, 4}));
         },
         Cat({Dbl(1), Dbl(2), Dbl(3), Dbl(4)})},
        {"empty box 3D keeps its extremes", [](CArchive& ar) { WriteBox3D(ar, TBox3D()); },
         Cat({Dbl(DBL_MAX), Dbl(DBL_MAX), Dbl(DBL_MAX), Dbl(-DBL_MAX), Dbl(-DBL_MAX),
              Dbl(-DBL_MAX)})},
        {"byte from 127", [](CArchive& ar) { WriteIntAsByte(ar, 127); }, {0x7F}},
        {"byte from -1", [](CArchive& ar) { WriteIntAsByte(ar, -1); }, {0xFF}},
        {"byte keeps the low 8 bits of 0x1234",
         [](CArchive& ar) { WriteIntAsByte(ar, 0x1234); },
         {0x34}},
    };
    for (const TWriteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StoreBytes(c.write), c.expected);
    }
}

TEST(ArchiveValuesTest, BytesReadBackSignExtended)
{
    // Bytes from 0x80 up come back as the value minus 256: 0x80 is 128 - 256 = -128. Only integers
    // from -128 to 127 therefore survive a write and a read; 200 is stored as 0xC8 and returns as
    // -56.
    const struct
    {
        std::uint8_t byte;
        int value;
    } cases[] = {{0x00, 0}, {0x7F, 127}, {0x80, -128}, {0xFF, -1}, {0x34, 0x34}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.byte);
        // None of the expected values is 99, so a read that left its target alone would fail.
        int value = 99;
        LoadBytes({c.byte}, [&](CArchive& ar) { ReadByteAsInt(ar, value); });
        EXPECT_EQ(value, c.value);
    }
}

TEST(ArchiveValuesTest, PointsAndBoxesReadBackExactly)
{
    // 1e300 is beyond the range of a float and 5e-324 becomes the smallest double above zero, so
    // passing through a narrower type would change them.
    const TPoint2D p2{-0.1, 1e300};
    const TPoint3D p3{1.0 / 3.0, -0.0, 5e-324};
    const TBox2D b2({-1, -2}, {3, 4});
    const TBox3D b3({0.1, 0.2, 0.3}, {1.1, 1.2, 1.3});
    const TBox3D empty;
    const Bytes bytes = StoreBytes(
        [&](CArchive& ar)
        {
            WritePoint2D(ar, p2);
            WritePoint3D(ar, p3);
            WriteBox2D(ar, b2);
            WriteBox3D(ar, b3);
            WriteBox3D(ar, empty);
        });
    TPoint2D q2;
    TPoint3D q3;
    TBox2D c2;
    TBox3D c3({9, 9, 9}, {9, 9, 9});
    // Filled on purpose: a new TBox3D is already the empty box and would match even if nothing had
    // been read into it.
    TBox3D cEmpty({9, 9, 9}, {9, 9, 9});
    LoadBytes(bytes,
              [&](CArchive& ar)
              {
                  ReadPoint2D(ar, q2);
                  ReadPoint3D(ar, q3);
                  ReadBox2D(ar, c2);
                  ReadBox3D(ar, c3);
                  ReadBox3D(ar, cEmpty);
              });
    EXPECT_EQ(q2, p2);
    EXPECT_EQ(q3, p3);
    EXPECT_EQ(c2, b2);
    EXPECT_EQ(c3, b3);
    EXPECT_EQ(cEmpty, empty);
}

TEST(ArchiveValuesTest, ShortDataLeavesTheTargetUnchanged)
{
    TBox3D box({1, 2, 3}, {4, 5, 6});
    const TBox3D before = box;
    // 40 of the 48 bytes a box needs. The minimum is complete, so a reader that assigned each
    // corner as it came would leave 7, 7, 7 in the box before failing.
    const Bytes fiveDoubles = Cat({Dbl(7), Dbl(7), Dbl(7), Dbl(7), Dbl(7)});
    try
    {
        LoadBytes(fiveDoubles, [&](CArchive& ar) { ReadBox3D(ar, box); });
        // Reached only when no exception came. FAIL leaves the test at once, so the check of the
        // box below is not run.
        FAIL() << "a box of five doubles was read";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(box, before);
}

TEST(ArchiveValuesTest, ReadValueTakesLittleEndianBytesAndStopsAtTheEnd)
{
    std::int32_t number = 0;
    double real = 0.0;
    const std::uint64_t left = LoadBytes(Cat({Int(-2), Dbl(0.25), Byte(7)}),
                                         [&](CArchive& ar)
                                         {
                                             number = ReadValue<std::int32_t>(ar);
                                             real = ReadValue<double>(ar);
                                         });
    EXPECT_EQ(number, -2);
    EXPECT_EQ(real, 0.25);
    // 4 + 8 of the 13 bytes are taken, so each read consumes exactly the size of its type.
    EXPECT_EQ(left, 1u);

    // Three bytes are one short of an int, and the read must raise instead of returning a partly
    // filled number.
    EXPECT_EQ(ArchiveFailure([] { LoadBytes({1, 2, 3}, [](CArchive& ar) { ReadValue<int>(ar); }); },
                             kTestArchiveName),
              CArchiveException::endOfFile);
}

TEST(ArchiveValuesTest, StoredCountIsCheckedAgainstTheBytesLeft)
{
    const struct
    {
        const char* name;
        Bytes bytes;
        // The count multiplied by this size must not exceed the bytes left after the count: 2 * 8
        // = 16 fits the two doubles exactly, 3 * 8 = 24 does not. A negative count is refused with
        // a cause of its own, not as missing data.
        std::uint64_t itemSize;
        int cause;
    } cases[] = {
        {"empty list", Int(0), 8, CArchiveException::none},
        {"items that fit exactly", Cat({Int(2), Dbl(1), Dbl(2)}), 8, CArchiveException::none},
        {"one item short", Cat({Int(3), Dbl(1), Dbl(2)}), 8, CArchiveException::endOfFile},
        {"negative", Int(-1), 1, CArchiveException::genericException},
        {"huge", Int(0x7FFFFFFF), 1, CArchiveException::endOfFile},
        {"cut short", {1, 0}, 1, CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArchiveFailure([&]
                                 { LoadBytes(c.bytes, [&](CArchive& ar)
                                             { ReadStoredCount(ar, c.itemSize); }); }),
                  c.cause);
    }
}

TEST(ArchiveValuesTest, WrongDirectionRaisesTheArchiveError)
{
    try
    {
        StoreBytes(
            [](CArchive& ar)
            {
                TPoint3D p;
                ReadPoint3D(ar, p);
            });
        FAIL() << "read from a storing archive";
    }
    catch (const CArchiveException& e)
    {
        // The cause names what the archive can do, not what was tried: reading from a storing
        // archive gives writeOnly, and writing to a loading one gives readOnly.
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
        EXPECT_EQ(e.m_strFileName, "test.bin");
    }
    try
    {
        LoadBytes({}, [](CArchive& ar) { WriteIntAsByte(ar, 1); });
        FAIL() << "wrote to a loading archive";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
        EXPECT_EQ(e.m_strFileName, "test.bin");
    }
}
} // namespace
