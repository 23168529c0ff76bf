// Identifiers: the 16-byte archive form field by field, little-endian, and fresh identifiers
// that are version-4 values and never repeat.
#include "model/GuidValues.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace
{
TEST(GuidValuesTest, ArchiveFormFieldByField)
{
    // Each byte of the expected form has its own value, 1 to 16, so a swapped byte or field would
    // show: 0x04030201 must come out as 1, 2, 3, 4.
    const GUID guid = {0x04030201, 0x0605, 0x0807, {9, 10, 11, 12, 13, 14, 15, 16}};
    const Bytes bytes = StoreBytes([&](CArchive& ar) { WriteGuid(ar, guid); });
    EXPECT_EQ(bytes, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    GUID read;
    LoadBytes(bytes, [&](CArchive& ar) { ReadGuid(ar, read); });
    EXPECT_TRUE(read == guid);

    GUID kept = MakeGuid(3);
    // One byte short of the 16 needed, so the read fails only at the very end.
    EXPECT_THROW(LoadBytes(Bytes(15, 0), [&](CArchive& ar) { ReadGuid(ar, kept); }),
                 CArchiveException);
    EXPECT_TRUE(kept == MakeGuid(3)) << "a short read leaves the identifier";
}

TEST(GuidValuesTest, FreshIdentifiersAreVersionFourAndDistinct)
{
    // The set needs an ordering, so each identifier becomes a tuple of numbers.
    std::set<std::tuple<std::uint32_t, std::uint16_t, std::uint16_t, std::uint64_t>> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const GUID guid = CreateNewGuid();
        // The version is the top four bits of Data3; the variant, binary 10, is the top two bits
        // of Data4[0].
        EXPECT_EQ(guid.Data3 >> 12, 4);
        EXPECT_EQ(guid.Data4[0] >> 6, 2);
        std::uint64_t tail = 0;
        // Eight shifts of 8 bits fill the 64-bit value exactly, so no byte is lost.
        for (const std::uint8_t byte : guid.Data4)
            tail = tail << 8 | byte;
        EXPECT_TRUE(seen.insert({guid.Data1, guid.Data2, guid.Data3, tail}).second);
    }
}
} // namespace
