// The int and string array forms against hand-built bytes: counts, the string length prefixes
// at 254/255, partial values that keep what decoded, and damaged counts that allocate nothing.
#include "foundation/ProfileArrays.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The count is a 32-bit little-endian number written even for an empty array, so no values still
// give four zero bytes. Each value follows as four little-endian bytes in two's complement: -2
// becomes FE FF FF FF.
TEST(ProfileArraysTest, IntArrayBytes)
{
    EXPECT_EQ(EncodeIntArray(std::vector<int>{}), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(EncodeIntArray(std::vector<int>{1, -2}),
              (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(ProfileArraysTest, StringArrayBytesUseTheArchiveLengthPrefix)
{
    // The empty string is not skipped: it is stored as the single length byte 0, so the count and
    // the number of stored strings agree.
    EXPECT_EQ(EncodeStringArray(std::vector<CString>{"ab", ""}),
              (Bytes{2, 0, 0, 0, 2, 'a', 'b', 0}));
    // 254 characters take a one-byte length; 255 the escape and a 16-bit length.
    const std::vector<CString> lengths = {CString(std::string(254, 'x')),
                                          CString(std::string(255, 'y'))};
    const Bytes bytes = EncodeStringArray(lengths);
    // The size is asserted, not just expected, because the fixed offsets below index into the
    // bytes. The first length byte is at 4 and its 254 characters fill 5 to 258, so the escape
    // lands at 259 and the 16-bit length at 260 and 261.
    ASSERT_EQ(bytes.size(), 4u + 1 + 254 + 3 + 255);
    EXPECT_EQ(bytes[4], 254);
    EXPECT_EQ(bytes[4 + 1 + 254], 0xFF);
    EXPECT_EQ(bytes[4 + 1 + 254 + 1], 255);
    EXPECT_EQ(bytes[4 + 1 + 254 + 2], 0);
    std::vector<CString> back;
    EXPECT_TRUE(DecodeStringArray(bytes, back));
    EXPECT_EQ(back, lengths);
}

TEST(ProfileArraysTest, TextOutsideWindows1252KeepsItsCharacters)
{
    // "é" fits the 8-bit form; a Cyrillic and a non-BMP name take the marked 16-bit form.
    const std::vector<CString> names = {"/home/ren\xC3\xA9/lib", "/home/\xD0\xB8\xD0\xB2/a",
                                        "\xF0\x9F\x98\x80"};
    const Bytes bytes = EncodeStringArray(names);
    // The length counts stored units, not UTF-8 bytes. The first name is 15 bytes in UTF-8 but 14
    // single-byte characters. After the mark FF FE FF the length counts UTF-16 units: 10 for the
    // Cyrillic path, 2 for the surrogate pair D83D DE00 of the last name.
    const Bytes expected = {
        3,    0,    0,    0,                                                                // count
        14,   '/',  'h',  'o',  'm', 'e', '/', 'r', 'e',  'n',  0xE9, '/', 'l',  'i',  'b', // 8-bit
        0xFF, 0xFE, 0xFF, 10,   '/', 0,   'h', 0,   'o',  0,    'm',  0,   'e',  0,    '/',  0,
        0x38, 0x04, 0x32, 0x04, '/', 0,   'a', 0,   0xFF, 0xFE, 0xFF, 2,   0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(bytes, expected);
    std::vector<CString> back;
    EXPECT_TRUE(DecodeStringArray(bytes, back));
    EXPECT_EQ(back, names);
}

TEST(ProfileArraysTest, DecodingKeepsWhatWasReadBeforeAFault)
{
    // Each case gives the input bytes, whether the whole array was there, and the values that must
    // be decoded even when it was not.
    const struct
    {
        const char* name;
        Bytes bytes;
        bool complete;
        std::vector<int> ints;
    } intCases[] = {
        {"whole", {2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}, true, {7, 8}},
        {"one value short", {3, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}, false, {7, 8}},
        {"half a value", {2, 0, 0, 0, 7, 0, 0, 0, 8, 0}, false, {7}},
        {"no count", {2, 0}, false, {}},
        {"empty", {}, false, {}},
        // A count near 2^32 with nothing behind it reads nothing and allocates nothing big.
        {"huge count", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}, false, {1}},
    };
    for (const auto& c : intCases)
    {
        SCOPED_TRACE(c.name);
        // The vector starts with one value so that the test sees decoding append to it and not
        // clear it, on success and on failure alike.
        std::vector<int> values = {99};
        EXPECT_EQ(DecodeIntArray(c.bytes, values), c.complete);
        std::vector<int> expected = {99};
        expected.insert(expected.end(), c.ints.begin(), c.ints.end());
        EXPECT_EQ(values, expected);
        // The bound on the capacity catches a decoder that reserves room for the stored count
        // before it knows that the data is there.
        EXPECT_LT(values.capacity(), 64u);
    }

    std::vector<CString> strings;
    // The count promises three strings. The first is whole; the second announces five characters
    // but two follow, so it is dropped and not kept as "bc".
    EXPECT_FALSE(DecodeStringArray(Bytes{3, 0, 0, 0, 1, 'a', 5, 'b', 'c'}, strings));
    EXPECT_EQ(strings, (std::vector<CString>{"a"}));
    strings.clear();
    // This count is the largest positive 32-bit signed number, so a check for negative counts
    // alone would not stop a large allocation.
    EXPECT_FALSE(DecodeStringArray(Bytes{0xFF, 0xFF, 0xFF, 0x7F}, strings));
    EXPECT_TRUE(strings.empty());
    EXPECT_LT(strings.capacity(), 64u);
}

TEST(ProfileArraysTest, ArchiveOfTheWrongDirectionIsRefused)
{
    // A storing archive refuses the read with the cause writeOnly; the loading archive further
    // down refuses the write with readOnly.
    CMemFile file;
    CArchive store(&file, CArchive::store);
    std::vector<int> values;
    try
    {
        ReadIntArray(store, values);
        FAIL() << "reading from a storing archive";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    store.Close();

    Bytes bytes = {1, 0, 0, 0, 5, 0, 0, 0};
    CMemFile in(bytes.data(), static_cast<unsigned int>(bytes.size()));
    CArchive load(&in, CArchive::load);
    try
    {
        WriteIntArray(load, values);
        FAIL() << "writing to a loading archive";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
    // Reading appends.
    values = {4};
    // The refused write has not moved the archive's position, so the count 1 and the value 5 are
    // still there to be read.
    ReadIntArray(load, values);
    EXPECT_EQ(values, (std::vector<int>{4, 5}));
}
} // namespace
