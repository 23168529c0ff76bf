// Profile helpers over a profile store in a temporary folder: binary values into buffers and
// blobs, objects serialised into the profile (round trip, wrong class, damaged value, and a
// failing serialisation that leaves the stored value alone) and window placement texts.
#include "foundation/ProfileHelpers.h"

#include "tests/platform/TempFolder.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CObject.h"
#include "platform/CProfileStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Number of CProfItem and CProfCounted objects alive, kept by their constructors and destructors.
// Objects local to a test body are gone before TearDown runs, so anything still counted there came
// from a read and was not deleted.
int g_liveItems = 0;

// Serialises a number and then a string. Storing and loading must keep the same order, since the
// stream holds no field names. The expected bytes in ObjectBlobHoldsClassTagAndData depend on that
// order too.
class CProfItem : public CObject
{
    DECLARE_SERIAL(CProfItem)

public:
    CProfItem() { ++g_liveItems; }
    ~CProfItem() override { --g_liveItems; }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            // Throws before any member is written, which stands for a serialisation that fails
            // after the object's class has been announced.
            if (m_failStoring)
                ar.ThrowException(CArchiveException::genericException);
            ar << m_value << m_name;
        }
        else
        {
            ar >> m_value >> m_name;
        }
    }

    std::int32_t m_value = 0;
    CString m_name;
    // Set by a test to make storing fail. It is not serialised, so a loaded object has it false.
    bool m_failStoring = false;
};
// The last argument is the schema number, which appears in the stored bytes after the new-class
// tag as 01 00.
IMPLEMENT_SERIAL(CProfItem, CObject, 1)

class CProfOther : public CObject
{
    // Has no data of its own. It serves as the required class that a stored CProfItem must fail to
    // match.
    DECLARE_SERIAL(CProfOther)
};
IMPLEMENT_SERIAL(CProfOther, CObject, 1)

/// Reads one integer. Not counted: the archive keeps an object whose data runs out to itself.
class CProfCut : public CObject
{
    DECLARE_SERIAL(CProfCut)

public:
    void Serialize(CArchive& ar) override
    {
        // Loading asks for four bytes, and the "object cut short" case supplies one, so the
        // archive runs out in the middle of the object. Storing writes nothing.
        if (ar.IsLoading())
            ar >> m_value;
    }

    std::int32_t m_value = 0;
};
IMPLEMENT_SERIAL(CProfCut, CObject, 1)

/// Reference-counted as the model's objects are, through CObject's lifetime hooks.
class CProfCounted : public CObject
{
    // The three hooks below pass the archive's calls on to m_loadMark, which decides together with
    // the reference count who frees the object. A loaded object that nobody references is deleted
    // when the archive ends its hold.
    DECLARE_SERIAL(CProfCounted)

public:
    CProfCounted() { ++g_liveItems; }
    ~CProfCounted() override { --g_liveItems; }

    bool IsRefCounted() const override { return true; }
    void MarkLoaded(std::uint32_t generation) override { m_loadMark.Mark(generation); }
    bool LeaveToArchive() override { return m_loadMark.Leave(m_nRefs); }
    void EndArchiveHold() override
    {
        // Nothing may touch the object after this, since it can delete itself here.
        if (m_loadMark.EndHold(m_nRefs))
            delete this;
    }

    // No test takes a reference, so the count stays 0 and the end of the archive's hold is what
    // frees a loaded object.
    int m_nRefs = 0;
    CLoadMark m_loadMark;
};
IMPLEMENT_SERIAL(CProfCounted, CObject, 1)

class ProfileHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_config = m_testFolder.Path();
        m_store =
            std::make_unique<CProfileStore>("Sorvik", CProfileStore::EAccess::ReadWrite, m_config);
    }
    void TearDown() override
    {
        // The store is closed first, while its folder still exists; the folder is a member and
        // outlives this method. The leak check then covers the whole test.
        m_store.reset();
        EXPECT_EQ(g_liveItems, 0) << "objects read from the profile were leaked";
    }

    CProfileStore& Store() { return *m_store; }

    // Declared before the store so that it is destroyed after it.
    TempFolder m_testFolder{"profhelp"};
    fs::path m_config;
    std::unique_ptr<CProfileStore> m_store;
};

TEST_F(ProfileHelpersTest, BinaryValueIntoTheCallersBuffer)
{
    ASSERT_TRUE(Store().WriteProfileBinary("S", "Four", std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    ASSERT_TRUE(Store().WriteProfileBinary("S", "Empty", {}));
    ASSERT_TRUE(Store().WriteProfileString("S", "Text", "abc"));
    // The buffer column shows all six bytes after the call, where 9 marks a byte that was not
    // written. A value larger than the buffer is refused whole: four bytes into three leave no
    // partial copy. An empty value fits a buffer of size 0 and counts as found, unlike a missing
    // one, and a string entry is not accepted as binary.
    const struct
    {
        const char* entry;
        std::size_t bufferSize;
        bool taken;
        std::array<std::uint8_t, 6> buffer;
    } cases[] = {
        {"Four", 6, true, {1, 2, 3, 4, 9, 9}},     {"Four", 4, true, {1, 2, 3, 4, 9, 9}},
        {"Four", 3, false, {9, 9, 9, 9, 9, 9}},    {"Empty", 0, true, {9, 9, 9, 9, 9, 9}},
        {"Missing", 6, false, {9, 9, 9, 9, 9, 9}}, {"Text", 6, false, {9, 9, 9, 9, 9, 9}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.entry) + " into " + std::to_string(c.bufferSize));
        std::array<std::uint8_t, 6> buffer;
        buffer.fill(9);
        // The span covers the first bufferSize bytes, so the array's remaining bytes reveal a
        // write past the end the caller gave.
        EXPECT_EQ(GetProfileBinaryTo(Store(), "S", c.entry,
                                     std::span<std::uint8_t>(buffer.data(), c.bufferSize)),
                  c.taken);
        EXPECT_EQ(buffer, c.buffer);
    }
}

TEST_F(ProfileHelpersTest, ProfileVersionIsTheStoredNumberOrZero)
{
    // A fresh store has no version entry, and that reads as 0 and not as an error.
    EXPECT_EQ(GetProfileVersion(Store()), 0u);
    // The whole 32 bits count: a version with the top bit set is newer than any, not negative.
    for (const std::uint32_t version : {0x15000064u, 0xFFFFFFFEu, 1u})
    {
        SCOPED_TRACE(version);
        // The store takes a signed int, so 0xFFFFFFFE goes in as -2 and must come back as the same
        // 32 bits.
        ASSERT_TRUE(
            Store().WriteProfileInt("CurrentVersion", "VersionNumber", static_cast<int>(version)));
        EXPECT_EQ(GetProfileVersion(Store()), version);
    }
    // Another section's number is not the version.
    ASSERT_TRUE(Store().DeleteEntry("CurrentVersion", "VersionNumber"));
    ASSERT_TRUE(Store().WriteProfileInt("Settings", "VersionNumber", 7));
    EXPECT_EQ(GetProfileVersion(Store()), 0u);
}

TEST_F(ProfileHelpersTest, BlobsOwnTheirBytes)
{
    // The blob is filled, freed and then used again for an entry that does not exist; it must be
    // empty after the last two.
    ASSERT_TRUE(Store().WriteProfileBinary("S", "B", std::array<std::uint8_t, 3>{7, 8, 9}));
    TProfileBlob blob;
    ASSERT_TRUE(GetProfileBlob(Store(), "S", "B", blob));
    EXPECT_EQ(blob.bytes, (std::vector<std::uint8_t>{7, 8, 9}));
    FreeProfileBlob(blob);
    EXPECT_TRUE(blob.IsEmpty());
    EXPECT_EQ(blob.GetFirst(), nullptr);
    EXPECT_FALSE(GetProfileBlob(Store(), "S", "Missing", blob));
    EXPECT_TRUE(blob.IsEmpty());
}

TEST_F(ProfileHelpersTest, ObjectBlobHoldsClassTagAndData)
{
    CProfItem item;
    item.m_value = 0x01020304;
    item.m_name = "ab";
    const TProfileBlob blob = WriteObjectToBlob(&item);
    // FF FF announces a class seen for the first time, followed by its schema 1, the name length 9
    // and the name. The object's own data comes after that: 0x01020304 with its low byte first,
    // then length 2 and "ab".
    const std::vector<std::uint8_t> expected = {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 'C', 'P',
                                                'r',  'o',  'f',  'I',  't',  'e',  'm', 0x04,
                                                0x03, 0x02, 0x01, 0x02, 'a',  'b'};
    EXPECT_EQ(blob.bytes, expected);

    CObject* read = nullptr;
    ASSERT_TRUE(ReadObjectFromBlob(blob, read));
    // The caller owns the object that was read. Without this owner it would stay counted and
    // TearDown would report a leak.
    const std::unique_ptr<CObject> owned(read);
    const auto* copy = DynamicDowncast<CProfItem>(read);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_value, item.m_value);
    EXPECT_EQ(copy->m_name, "ab");
}

TEST_F(ProfileHelpersTest, NullObjectIsTheNullTag)
{
    const TProfileBlob blob = WriteObjectToBlob(nullptr);
    EXPECT_EQ(blob.bytes, (std::vector<std::uint8_t>{0, 0}));
    // The pointer starts as a non-null value that is never dereferenced, which shows that the read
    // itself sets it to null. A null object is a successful read, so the result is true and the
    // pointer alone tells it apart.
    CObject* read = reinterpret_cast<CObject*>(1);
    EXPECT_TRUE(ReadObjectFromBlob(blob, read));
    EXPECT_EQ(read, nullptr);
}

TEST_F(ProfileHelpersTest, UnreadableBlobsGiveFalse)
{
    // The reader fails at a different point in each case: no tag at all, a class name that is not
    // registered, one byte of a four-byte integer, and an index naming an object that this archive
    // has not loaded. All must give false and a null pointer.
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown class", {0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00, 'C', 'N', 'o', 'p', 0, 0, 0, 0}},
        {"object cut short",
         {0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00, 'C', 'P', 'r', 'o', 'f', 'C', 'u', 't', 4}},
        {"reference to nothing", {0x05, 0x00}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CObject* read = reinterpret_cast<CObject*>(1);
        EXPECT_FALSE(ReadObjectFromBlob(TProfileBlob{c.bytes}, read));
        EXPECT_EQ(read, nullptr);
    }
}

TEST_F(ProfileHelpersTest, CountedObjectIsNotHandedOutBare)
{
    // The archive it was read through frees it when the read ends: it is refused, and freed.
    const CProfCounted stored;
    const TProfileBlob blob = WriteObjectToBlob(&stored);
    ASSERT_FALSE(blob.IsEmpty());
    // The count is taken after the local object was made, so it already includes that one. An
    // equal count afterwards means that the object built by the read was freed.
    const int liveBefore = g_liveItems;
    CObject* read = reinterpret_cast<CObject*>(1);
    EXPECT_FALSE(ReadObjectFromBlob(blob, read));
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(g_liveItems, liveBefore);
}

TEST_F(ProfileHelpersTest, ProfileObjectRoundTripAndClassCheck)
{
    CProfItem item;
    item.m_value = 42;
    ASSERT_TRUE(WriteProfileObject(Store(), "Units Table", "DataNew", &item));

    // A null required class accepts whatever is stored, and a base class accepts its derived ones.
    // For "another class" the object has to be read before its class can be compared, so the
    // refusal must also delete it.
    const struct
    {
        const char* name;
        const char* entry;
        const CRuntimeClass* required;
        bool found;
    } cases[] = {
        {"any class", "DataNew", nullptr, true},
        {"its own class", "DataNew", RUNTIME_CLASS(CProfItem), true},
        {"a base class", "DataNew", RUNTIME_CLASS(CObject), true},
        {"another class", "DataNew", RUNTIME_CLASS(CProfOther), false},
        {"absent value", "Data", RUNTIME_CLASS(CProfItem), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Taken inside the loop, because the object read in one case is deleted at the end of that
        // pass.
        const int liveBefore = g_liveItems;
        const std::unique_ptr<CObject> read(
            GetProfileObject(Store(), "Units Table", c.entry, c.required));
        ASSERT_EQ(read != nullptr, c.found);
        if (read)
            EXPECT_EQ(static_cast<CProfItem*>(read.get())->m_value, 42);
        else
            EXPECT_EQ(g_liveItems, liveBefore) << "the object of another class was not deleted";
    }
}

TEST_F(ProfileHelpersTest, DamagedProfileObjectReadsAsNull)
{
    // The three bytes are the new-class tag and half of the schema number, so the read fails
    // before it reaches a class name. The failure is reported as null, as for an absent value, and
    // not as an exception.
    ASSERT_TRUE(Store().WriteProfileBinary("S", "Obj", std::array<std::uint8_t, 3>{0xFF, 0xFF, 1}));
    EXPECT_EQ(GetProfileObject(Store(), "S", "Obj", nullptr), nullptr);
}

TEST_F(ProfileHelpersTest, FailedSerialisationLeavesTheStoredValueAlone)
{
    CProfItem good;
    good.m_value = 5;
    ASSERT_TRUE(WriteProfileObject(Store(), "S", "Obj", &good));
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(Store().GetProfileBinary("S", "Obj", before));

    // The object is turned into bytes before the store is touched. Its exception becomes an empty
    // blob, and writing stops there: the existing value keeps its bytes and a new entry is not
    // created.
    CProfItem failing;
    failing.m_failStoring = true;
    EXPECT_TRUE(WriteObjectToBlob(&failing).IsEmpty());
    EXPECT_FALSE(WriteProfileObject(Store(), "S", "Obj", &failing));
    EXPECT_FALSE(WriteProfileObject(Store(), "S", "New", &failing));

    std::vector<std::uint8_t> after;
    ASSERT_TRUE(Store().GetProfileBinary("S", "Obj", after));
    EXPECT_EQ(after, before);
    EXPECT_FALSE(Store().GetProfileBinary("S", "New", after));
}

// The fields other than the length all have different values, so two of them swapped in the text
// or in the parsing would show.
WINDOWPLACEMENT MakePlacement(unsigned int length)
{
    WINDOWPLACEMENT wp;
    wp.length = length;
    wp.flags = 2;
    wp.showCmd = 3;
    wp.ptMaxPosition = {-1, -2};
    wp.ptMinPosition = {4, 5};
    wp.rcNormalPosition = {10, 20, 810, 620};
    return wp;
}

TEST_F(ProfileHelpersTest, WindowPlacementText)
{
    // The text is the eleven integers in field order, separated by single spaces. 44 is the size
    // of the structure, eleven 32-bit values. With another length such as 40, the text starts with
    // 0 but still carries the other ten numbers.
    const struct
    {
        unsigned int length;
        const char* text;
    } cases[] = {
        {44, "44 2 3 -1 -2 4 5 10 20 810 620"},
        {0, "0 2 3 -1 -2 4 5 10 20 810 620"},
        {40, "0 2 3 -1 -2 4 5 10 20 810 620"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        ASSERT_TRUE(
            WriteProfileWindowPlacement(Store(), "Frame", "Placement", MakePlacement(c.length)));
        EXPECT_EQ(Store().GetProfileString("Frame", "Placement"), c.text);
        WINDOWPLACEMENT read;
        ASSERT_TRUE(GetProfileWindowPlacement(Store(), "Frame", "Placement", read));
        // What comes back has the length that was written, so a placement made with 40 reads back
        // with 0.
        EXPECT_EQ(read, MakePlacement(c.length == 44 ? 44 : 0));
    }
}

TEST_F(ProfileHelpersTest, WindowPlacementNeedsAllElevenIntegers)
{
    // Spaces and tabs may separate the numbers, a single plus sign is allowed, and text after the
    // eleventh number is ignored. Ten numbers, a word in place of a number, a value that does not
    // fit 32 bits and a double sign all fail.
    const struct
    {
        const char* text;
        bool taken;
    } cases[] = {
        {"44 2 3 -1 -2 4 5 10 20 810 620", true},
        {"  44\t2 3 -1 -2 4 5 10 20 810 620 trailing", true},
        {"+44 2 3 -1 -2 4 5 10 20 810 620", true},
        {"44 2 3 -1 -2 4 5 10 20 810", false},
        {"", false},
        {"44 2 3 -1 -2 4 5 10 20 810 x", false},
        {"44 2 3 -1 -2 4 5 10 20 810 99999999999", false},
        {"44 2 3 -1 -2 4 5 10 20 810 +-1", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Store().WriteProfileString("Frame", "Placement", c.text));
        // The structure starts filled, so a failed read has to reset it to the default; keeping
        // the numbers parsed so far, or the old ones, would fail the comparison.
        WINDOWPLACEMENT read = MakePlacement(44);
        EXPECT_EQ(GetProfileWindowPlacement(Store(), "Frame", "Placement", read), c.taken);
        EXPECT_EQ(read, c.taken ? MakePlacement(44) : WINDOWPLACEMENT());
    }
    WINDOWPLACEMENT missing = MakePlacement(44);
    EXPECT_FALSE(GetProfileWindowPlacement(Store(), "Frame", "Missing", missing));
    EXPECT_EQ(missing, WINDOWPLACEMENT());
}
} // namespace
