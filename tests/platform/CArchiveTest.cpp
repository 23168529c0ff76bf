// CArchive: the stored bytes of values, strings, counts, class tags and object references are
// checked against hand-built sequences; loading checks the same bytes, the schema and class
// rules, damaged input and the file path carried by every error.
#include "platform/CArchive.h"

#include "platform/CArchiveException.h"
#include "platform/CFile.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

/// Every test object alive, so that the fixture frees what a failed load left behind.
std::set<CObject*>& LiveObjects()
{
    static std::set<CObject*> live;
    return live;
}

class CArcItem : public CObject
{
    DECLARE_SERIAL(CArcItem)

public:
    CArcItem() { LiveObjects().insert(this); }
    explicit CArcItem(std::int32_t value) : CArcItem() { m_value = value; }
    ~CArcItem() override { LiveObjects().erase(this); }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_value;
        }
        else
        {
            m_schema = ar.GetObjectSchema();
            m_schemaAgain = ar.GetObjectSchema();
            ar >> m_value;
        }
    }

    std::int32_t m_value = 0;
    unsigned int m_schema = 0;
    unsigned int m_schemaAgain = 0;
};
IMPLEMENT_SERIAL(CArcItem, CObject, 1)

// Versionable: older schemas are handed to Serialize instead of being refused.
class CArcNode : public CObject
{
    DECLARE_SERIAL(CArcNode)

public:
    CArcNode() { LiveObjects().insert(this); }
    ~CArcNode() override { LiveObjects().erase(this); }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_pItem << m_pOther;
        }
        else
        {
            m_schema = ar.GetObjectSchema();
            ar >> m_pItem >> m_pOther;
        }
    }

    CArcItem* m_pItem = nullptr;
    CObject* m_pOther = nullptr;
    unsigned int m_schema = 0;
};
IMPLEMENT_SERIAL(CArcNode, CObject, VERSIONABLE_SCHEMA | 2)

class CArcTransient : public CObject
{
    DECLARE_DYNAMIC(CArcTransient)
};
IMPLEMENT_DYNAMIC(CArcTransient, CObject)

// Made by name, but not storable.
class CArcScratch : public CObject
{
    DECLARE_DYNCREATE(CArcScratch)
};
IMPLEMENT_DYNCREATE(CArcScratch, CObject)

/// The value a test object refuses: its data reads as damaged after the value was taken.
constexpr std::int32_t kRefusedValue = -1;

void SerializeValue(CArchive& ar, std::int32_t& value)
{
    if (ar.IsStoring())
    {
        ar << value;
        return;
    }
    ar >> value;
    if (value == kRefusedValue)
        ar.ThrowException(CArchiveException::genericException);
}

// Counted as the model's objects are (a new object counts 0; the last Release deletes it),
// through CObject's lifetime hooks, which the archive uses on every object it makes.
class CArcCounted : public CObject
{
    DECLARE_SERIAL(CArcCounted)

public:
    CArcCounted() { LiveObjects().insert(this); }
    ~CArcCounted() override { LiveObjects().erase(this); }

    void AddRef() { ++m_nRefs; }
    void Release()
    {
        if (--m_nRefs == 0 && !m_loadMark.DeferRelease(*this))
            delete this;
    }
    bool IsRefCounted() const override { return true; }
    void MarkLoaded(std::uint32_t generation) override { m_loadMark.Mark(generation); }
    bool LeaveToArchive() override { return m_loadMark.Leave(m_nRefs); }
    void EndArchiveHold() override
    {
        if (m_loadMark.EndHold(m_nRefs))
            delete this;
    }

    void Serialize(CArchive& ar) override { SerializeValue(ar, m_value); }

    int m_nRefs = 0;
    std::int32_t m_value = 0;
    CLoadMark m_loadMark;
};
IMPLEMENT_SERIAL(CArcCounted, CObject, 1)

// The same data, not counted: the object is its reader's once ReadObject returned it.
class CArcPlain : public CObject
{
    DECLARE_SERIAL(CArcPlain)

public:
    CArcPlain() { LiveObjects().insert(this); }
    ~CArcPlain() override { LiveObjects().erase(this); }

    void Serialize(CArchive& ar) override { SerializeValue(ar, m_value); }

    std::int32_t m_value = 0;
};
IMPLEMENT_SERIAL(CArcPlain, CObject, 1)

// Reads two counted objects the way value readers do: the first into a copy that is dropped
// at once (its reference given back), the second kept. A file that refers to the first
// object again gives the second read the same, still living, object.
class CArcDropper : public CObject
{
    DECLARE_SERIAL(CArcDropper)

public:
    CArcDropper() { LiveObjects().insert(this); }
    ~CArcDropper() override
    {
        LiveObjects().erase(this);
        if (m_pKept)
            m_pKept->Release();
    }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            return;
        auto* dropped = static_cast<CArcCounted*>(ar.ReadObject(RUNTIME_CLASS(CArcCounted)));
        dropped->AddRef();
        dropped->Release();
        m_pKept = static_cast<CArcCounted*>(ar.ReadObject(RUNTIME_CLASS(CArcCounted)));
        m_pKept->AddRef();
    }

    CArcCounted* m_pKept = nullptr;
};
IMPLEMENT_SERIAL(CArcDropper, CObject, 1)

// Reads an object whose data may be damaged, goes on after the error, then reads a second
// object (a reference back to the first in the tests).
class CArcTolerant : public CObject
{
    DECLARE_SERIAL(CArcTolerant)

public:
    CArcTolerant() { LiveObjects().insert(this); }
    ~CArcTolerant() override { LiveObjects().erase(this); }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            return;
        try
        {
            ar.ReadObject(nullptr);
        }
        catch (const CArchiveException&)
        {
        }
        ar.ReadObject(nullptr);
    }
};
IMPLEMENT_SERIAL(CArcTolerant, CObject, 1)

// Made by a loading factory of its own when an archive reads it: the object tells which
// factory made it.
class CArcLoadMade : public CObject
{
    DECLARE_SERIAL(CArcLoadMade)

public:
    CArcLoadMade() { LiveObjects().insert(this); }
    ~CArcLoadMade() override { LiveObjects().erase(this); }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }

    bool m_bMadeForLoading = false;
    std::int32_t m_value = 0;

private:
    static CObject* CreateObjectForLoading()
    {
        auto* object = new CArcLoadMade;
        object->m_bMadeForLoading = true;
        return object;
    }
};
IMPLEMENT_SERIAL_WITH_LOADING(CArcLoadMade, CObject, 1)

const char* const kPath = "/data/Board.hcc";

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Ascii(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Repeat(std::size_t count, std::uint8_t byte)
{
    return Bytes(count, byte);
}

/// New-class tag of CArcItem (schema 1) followed by an item's value.
Bytes NewItem(std::uint8_t value)
{
    return Cat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Ascii("CArcItem"), {value, 0, 0, 0}});
}

/// New-class tag of schema 1 for a class name of up to 254 characters.
Bytes NewClass(const std::string& name)
{
    return Cat({{0xFF, 0xFF, 0x01, 0x00, static_cast<std::uint8_t>(name.size()), 0x00},
                Ascii(name)});
}

/// A 32-bit value as stored.
Bytes Int32(std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
}

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file(64);
    CArchive ar(&file, CArchive::store, 128);
    write(ar);
    ar.Close();
    const std::uint8_t* p = file.GetBufferPtr();
    return p ? Bytes(p, p + file.GetLength()) : Bytes();
}

void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<unsigned int>(copy.size()));
    file.SetFilePath(kPath);
    CArchive ar(&file, CArchive::load, 128);
    read(ar);
}

const CObject* Placeholder(std::uintptr_t n)
{
    return reinterpret_cast<const CObject*>(n);
}

class CArchiveTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        while (!LiveObjects().empty())
            delete *LiveObjects().begin();
    }
};
} // namespace

TEST_F(CArchiveTest, ValuesAreLittleEndian)
{
    const Bytes got = Store(
        [](CArchive& ar)
        {
            ar << true << false << 'A' << static_cast<std::int8_t>(-2)
               << static_cast<std::uint8_t>(0xAB) << static_cast<std::int16_t>(-2)
               << static_cast<std::uint16_t>(0x1234) << static_cast<std::int32_t>(-2)
               << static_cast<std::uint32_t>(0x12345678) << static_cast<std::int64_t>(-2)
               << static_cast<std::uint64_t>(0x0102030405060708) << 1.0f << -2.5;
        });
    const Bytes want = {0x01, 0x00, 0x41, 0xFE, 0xAB, 0xFE, 0xFF, 0x34, 0x12, 0xFE, 0xFF, 0xFF,
                        0xFF, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                        0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80,
                        0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0};
    EXPECT_EQ(got, want);

    Load(want,
         [](CArchive& ar)
         {
             bool t = false, f = true;
             char c = 0;
             std::int8_t i8 = 0;
             std::uint8_t u8 = 0;
             std::int16_t i16 = 0;
             std::uint16_t u16 = 0;
             std::int32_t i32 = 0;
             std::uint32_t u32 = 0;
             std::int64_t i64 = 0;
             std::uint64_t u64 = 0;
             float fl = 0;
             double d = 0;
             ar >> t >> f >> c >> i8 >> u8 >> i16 >> u16 >> i32 >> u32 >> i64 >> u64 >> fl >> d;
             EXPECT_TRUE(t);
             EXPECT_FALSE(f);
             EXPECT_EQ(c, 'A');
             EXPECT_EQ(i8, -2);
             EXPECT_EQ(u8, 0xAB);
             EXPECT_EQ(i16, -2);
             EXPECT_EQ(u16, 0x1234);
             EXPECT_EQ(i32, -2);
             EXPECT_EQ(u32, 0x12345678u);
             EXPECT_EQ(i64, -2);
             EXPECT_EQ(u64, 0x0102030405060708u);
             EXPECT_EQ(fl, 1.0f);
             EXPECT_EQ(d, -2.5);
         });
}

TEST_F(CArchiveTest, ValuesAcrossTheBufferEnd)
{
    // Values of 1, 2, 4 and 8 bytes in turn, over several buffers of 128 bytes: every value
    // size meets the end of the buffer at every offset, in both directions.
    constexpr int kRounds = 60;
    Bytes want;
    const auto append = [&](std::uint64_t value, int size)
    {
        for (int k = 0; k < size; ++k)
            want.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    };
    for (int i = 0; i < kRounds; ++i)
    {
        append(static_cast<std::uint8_t>(i), 1);
        append(static_cast<std::uint16_t>(0x1234 + i), 2);
        append(static_cast<std::uint32_t>(0x89ABCDEF - i), 4);
        append(std::bit_cast<std::uint64_t>(i * 0.5), 8);
    }
    const Bytes got = Store(
        [](CArchive& ar)
        {
            for (int i = 0; i < kRounds; ++i)
                ar << static_cast<std::uint8_t>(i) << static_cast<std::uint16_t>(0x1234 + i)
                   << static_cast<std::uint32_t>(0x89ABCDEF - i) << i * 0.5;
        });
    EXPECT_EQ(got, want);
    Load(want,
         [](CArchive& ar)
         {
             for (int i = 0; i < kRounds; ++i)
             {
                 std::uint8_t a = 0;
                 std::uint16_t b = 0;
                 std::uint32_t c = 0;
                 double d = 0;
                 ar >> a >> b >> c >> d;
                 ASSERT_EQ(a, static_cast<std::uint8_t>(i));
                 ASSERT_EQ(b, static_cast<std::uint16_t>(0x1234 + i));
                 ASSERT_EQ(c, static_cast<std::uint32_t>(0x89ABCDEF - i));
                 ASSERT_EQ(d, i * 0.5);
             }
             std::uint8_t past = 0;
             EXPECT_THROW(ar >> past, CArchiveException);
         });
}

TEST_F(CArchiveTest, StringsAcrossTheBufferEnd)
{
    // Short strings of growing length, plain ASCII and with a character beyond it in turn,
    // over several buffers of 128 bytes: a string meets the buffer's end at every offset and
    // in every part (length byte, first byte, last byte), in both directions. The text is
    // UTF-8 in memory and Windows-1252 in the file ("\xC3\xA9" is 0xE9 there).
    std::vector<std::string> texts;
    Bytes want;
    for (int i = 0; i < 90; ++i)
    {
        std::string text(static_cast<std::size_t>(i % 45), static_cast<char>('a' + i % 26));
        Bytes stored(text.begin(), text.end());
        if (i % 3 == 2)
        {
            text += "\xC3\xA9";
            stored.push_back(0xE9);
        }
        want.push_back(static_cast<std::uint8_t>(stored.size()));
        want.insert(want.end(), stored.begin(), stored.end());
        texts.push_back(text);
    }
    const Bytes got = Store(
        [&](CArchive& ar)
        {
            for (const std::string& text : texts)
                ar << CString(text);
        });
    EXPECT_EQ(got, want);
    Load(want,
         [&](CArchive& ar)
         {
             CString text("left over");
             for (const std::string& expected : texts)
             {
                 ar >> text;
                 ASSERT_EQ(text.str(), expected);
             }
             EXPECT_THROW(ar >> text, CArchiveException);
         });
}

TEST_F(CArchiveTest, StringLengthPrefixes)
{
    const struct
    {
        std::size_t length;
        Bytes prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        // 0xFFFE as a 16-bit length would be the wide-string marker.
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        const CString text(std::string(c.length, 'x'));
        const Bytes got = Store([&](CArchive& ar) { ar << text; });
        EXPECT_EQ(got, Cat({c.prefix, Repeat(c.length, 'x')}));
        Load(got,
             [&](CArchive& ar)
             {
                 CString back("old");
                 ar >> back;
                 EXPECT_EQ(back, text);
             });
    }
}

TEST_F(CArchiveTest, StringsAreWindows1252InTheFile)
{
    const struct
    {
        const char* text;
        Bytes stored;
        const char* loaded;
    } cases[] = {
        {"Air(20°C)",
         Cat({{0x09},
              Ascii("Air(20\xB0"
                    "C)")}),
         "Air(20°C)"},
        {"5 €", {0x03, '5', ' ', 0x80}, "5 €"},
        // Omega has no Windows-1252 byte: the text goes in the marked 16-bit form.
        {"µΩ", {0xFF, 0xFE, 0xFF, 0x02, 0xB5, 0x00, 0xA9, 0x03}, "µΩ"},
        // Past the 16-bit plane: a surrogate pair.
        {"a🙂", {0xFF, 0xFE, 0xFF, 0x03, 'a', 0x00, 0x3D, 0xD8, 0x42, 0xDE}, "a🙂"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Bytes got = Store([&](CArchive& ar) { ar << CString(c.text); });
        EXPECT_EQ(got, c.stored);
        Load(got,
             [&](CArchive& ar)
             {
                 CString back;
                 ar >> back;
                 EXPECT_EQ(back, c.loaded);
             });
    }
    // A plain C string is written as a string too, not as a pointer turned into a bool.
    EXPECT_EQ(Store([](CArchive& ar) { ar << "ab"; }), (Bytes{0x02, 'a', 'b'}));
}

TEST_F(CArchiveTest, LoadsWideStrings)
{
    const struct
    {
        Bytes stored;
        const char* text;
    } cases[] = {
        {{0xFF, 0xFE, 0xFF, 0x00}, ""},
        {{0xFF, 0xFE, 0xFF, 0x03, 'A', 0x00, 0xB0, 0x00, 0xAC, 0x20}, "A°€"},
        {{0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"}, // a pair
        {{0xFF, 0xFE, 0xFF, 0x01, 0x00, 0xD8}, "\xEF\xBF\xBD"},                 // lone surrogate
        {Cat({{0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01}, Repeat(512, 0)}), nullptr},
    };
    for (const auto& c : cases)
    {
        Load(c.stored,
             [&](CArchive& ar)
             {
                 CString back;
                 ar >> back;
                 if (c.text)
                     EXPECT_EQ(back, c.text);
                 else
                     EXPECT_EQ(back, CString(std::string(256, '\0')));
                 EXPECT_EQ(ar.GetRemainingLength(), 0u);
             });
    }
}

TEST_F(CArchiveTest, Counts)
{
    const struct
    {
        std::uint64_t count;
        Bytes stored;
    } cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
        {0xFFFFFFFF,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        const Bytes got = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(got, c.stored);
        Load(got, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST_F(CArchiveTest, ObjectTagsNewClassKnownClassBackReferenceAndNull)
{
    CArcItem a(5);
    CArcItem b(6);
    const Bytes got = Store([&](CArchive& ar) { ar << &a << &b << &a << (CObject*)nullptr; });
    // Index 1: the class, 2: a, 3: b.
    const Bytes want =
        Cat({NewItem(5), {0x01, 0x80, 0x06, 0x00, 0x00, 0x00}, {0x02, 0x00}, {0x00, 0x00}});
    EXPECT_EQ(got, want);

    Load(want,
         [](CArchive& ar)
         {
             CArcItem* first = nullptr;
             CArcItem* second = nullptr;
             CArcItem* again = nullptr;
             CArcItem dummy;
             CObject* none = &dummy;
             ar >> first >> second >> again >> none;
             ASSERT_NE(first, nullptr);
             ASSERT_NE(second, nullptr);
             EXPECT_EQ(first->m_value, 5);
             EXPECT_EQ(second->m_value, 6);
             EXPECT_EQ(again, first);
             EXPECT_EQ(none, nullptr);
             // The schema is handed out once per object.
             EXPECT_EQ(first->m_schema, 1u);
             EXPECT_EQ(first->m_schemaAgain, 0xFFFFFFFFu);
             EXPECT_EQ(second->m_schema, 1u);
         });
}

// Each object remembers the storing archive that wrote it and its index there, so that a second
// reference costs no look-up. Other storing archives at work meanwhile (one made inside a
// Serialize, say), and copies of stored objects, must change no byte.
TEST_F(CArchiveTest, OtherArchivesAndCopiesChangeNoReference)
{
    /// A storing archive over its own memory file, kept open across the steps of a case.
    struct Open
    {
        CMemFile file{64};
        CArchive ar{&file, CArchive::store, 128};
        Bytes Close()
        {
            ar.Close();
            const std::uint8_t* p = file.GetBufferPtr();
            return Bytes(p, p + file.GetLength());
        }
    };
    CArcItem a(5);
    CArcItem b(6);
    // Index 1: the class, 2: the first item, 3: the second.
    const auto twoItems = [](std::uint8_t first, std::uint8_t second)
    { return Cat({NewItem(first), {0x01, 0x80, second, 0x00, 0x00, 0x00}}); };
    const Bytes refs23 = {0x02, 0x00, 0x03, 0x00};

    {
        SCOPED_TRACE("a newer archive stores the same objects while the older one is open");
        Open older;
        older.ar << &a << &b;
        Open newer;
        newer.ar << &b << &a << &b;
        older.ar << &a << &b;
        EXPECT_EQ(older.Close(), Cat({twoItems(5, 6), refs23}));
        EXPECT_EQ(newer.Close(), Cat({twoItems(6, 5), {0x02, 0x00}}));
    }
    {
        SCOPED_TRACE("two archives take turns");
        Open first;
        Open second;
        first.ar << &a;
        second.ar << &b;
        second.ar << &a;
        first.ar << &b << &a;
        second.ar << &b << &a;
        first.ar << &b;
        EXPECT_EQ(first.Close(), Cat({twoItems(5, 6), {0x02, 0x00, 0x03, 0x00}}));
        EXPECT_EQ(second.Close(), Cat({twoItems(6, 5), refs23}));
    }
    {
        SCOPED_TRACE("an archive made and closed while another is open");
        CArcNode node;
        node.m_pItem = &a;
        node.m_pOther = &b;
        Open outer;
        outer.ar << &a;
        EXPECT_EQ(Store([&](CArchive& inner) { inner << &node << &a; }),
                  Cat({{0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00}, Ascii("CArcNode"), NewItem(5),
                       {0x03, 0x80, 0x06, 0x00, 0x00, 0x00}, {0x04, 0x00}}));
        outer.ar << &b << &a << &b;
        EXPECT_EQ(outer.Close(), Cat({twoItems(5, 6), {0x02, 0x00, 0x03, 0x00}}));
    }
    {
        SCOPED_TRACE("a copy is an object of its own, and assignment keeps the target's index");
        Open one;
        one.ar << &a << &b;
        CArcItem copy(a);
        b = a;
        one.ar << &copy << &b << &a << &copy;
        EXPECT_EQ(one.Close(), Cat({twoItems(5, 6), {0x01, 0x80, 0x05, 0x00, 0x00, 0x00},
                                    {0x03, 0x00, 0x02, 0x00, 0x04, 0x00}}));
        b.m_value = 6;
    }
    {
        SCOPED_TRACE("threads storing the same objects at once");
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [&]
                {
                    for (int i = 0; i < 200; ++i)
                        if (Store([&](CArchive& ar) { ar << &a << &b << &a << &b; }) !=
                            Cat({twoItems(5, 6), refs23}))
                            ++wrong;
                });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(wrong.load(), 0);
    }
    {
        SCOPED_TRACE("a later archive writes everything again");
        EXPECT_EQ(Store([&](CArchive& ar) { ar << &a << &b << &a << &b; }),
                  Cat({twoItems(5, 6), refs23}));
    }
}

TEST_F(CArchiveTest, NestedObjectsReferToTheirOwner)
{
    CArcItem item(7);
    CArcNode node;
    node.m_pItem = &item;
    node.m_pOther = &node;
    const Bytes got = Store([&](CArchive& ar) { ar << &node; });
    // The versionable flag is not part of the stored schema.
    const Bytes want =
        Cat({{0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00}, Ascii("CArcNode"), NewItem(7), {0x02, 0x00}});
    EXPECT_EQ(got, want);

    Load(want,
         [](CArchive& ar)
         {
             CArcNode* back = nullptr;
             ar >> back;
             ASSERT_NE(back, nullptr);
             EXPECT_EQ(back->m_pOther, back);
             ASSERT_NE(back->m_pItem, nullptr);
             EXPECT_EQ(back->m_pItem->m_value, 7);
             EXPECT_EQ(back->m_schema, 2u);
         });
}

TEST_F(CArchiveTest, VersionableClassGetsTheStoredSchema)
{
    // A node of schema 1 holding nothing: older files load with their schema handed over,
    // for the first object and for later objects of the same class.
    const Bytes stored = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00},
                              Ascii("CArcNode"),
                              {0x00, 0x00, 0x00, 0x00},
                              {0x01, 0x80, 0x00, 0x00, 0x00, 0x00}});
    Load(stored,
         [](CArchive& ar)
         {
             CArcNode* first = nullptr;
             CArcNode* second = nullptr;
             ar >> first >> second;
             EXPECT_EQ(first->m_schema, 1u);
             EXPECT_EQ(second->m_schema, 1u);
             EXPECT_NE(first, second);
         });
}

TEST_F(CArchiveTest, BigTagsPastTheSixteenBitRange)
{
    // After `placeholders` map entries the class gets index placeholders + 1 and the first item
    // the next one; indexes from 0x7FFF on take the 32-bit forms.
    const struct
    {
        std::uint32_t placeholders;
        Bytes classTag;
        Bytes backReference;
    } cases[] = {
        {0x7FFC, {0xFD, 0xFF}, {0xFE, 0x7F}},
        {0x7FFD, {0xFE, 0xFF}, {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00}},
        {0x7FFE, {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}, {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.placeholders);
        CArcItem a(1);
        CArcItem b(2);
        const Bytes got = Store(
            [&](CArchive& ar)
            {
                for (std::uint32_t i = 1; i <= c.placeholders; ++i)
                    ar.MapObject(Placeholder(i));
                ar << &a << &b << &a;
            });
        const Bytes want = Cat({NewItem(1), c.classTag, {0x02, 0x00, 0x00, 0x00}, c.backReference});
        EXPECT_EQ(got, want);

        Load(want,
             [&](CArchive& ar)
             {
                 for (std::uint32_t i = 1; i <= c.placeholders; ++i)
                     ar.MapObject(Placeholder(i));
                 CArcItem* first = nullptr;
                 CArcItem* second = nullptr;
                 CArcItem* again = nullptr;
                 ar >> first >> second >> again;
                 EXPECT_EQ(first->m_value, 1);
                 EXPECT_EQ(second->m_value, 2);
                 EXPECT_EQ(again, first);
             });
    }
}

TEST_F(CArchiveTest, ManyObjectsReadBackUnderTheirIndexes)
{
    // Thousands of objects, then a reference back to each, last first: every index of the
    // loading map, across the places where it takes more memory, finds its own object.
    constexpr int kCount = 5000;
    std::vector<std::unique_ptr<CArcItem>> items;
    for (int i = 0; i < kCount; ++i)
        items.push_back(std::make_unique<CArcItem>(i));
    const Bytes bytes = Store(
        [&](CArchive& ar)
        {
            for (const auto& item : items)
                ar << item.get();
            for (auto it = items.rbegin(); it != items.rend(); ++it)
                ar << it->get();
        });
    Load(bytes,
         [&](CArchive& ar)
         {
             std::vector<std::unique_ptr<CObject>> read;
             for (int i = 0; i < kCount; ++i)
             {
                 read.emplace_back(ar.ReadObject(RUNTIME_CLASS(CArcItem)));
                 ASSERT_EQ(static_cast<CArcItem*>(read.back().get())->m_value, i);
             }
             for (int i = kCount - 1; i >= 0; --i)
                 ASSERT_EQ(ar.ReadObject(RUNTIME_CLASS(CArcItem)), read[i].get()) << i;
         });
}

TEST_F(CArchiveTest, ClassTagsAlone)
{
    const Bytes got = Store(
        [](CArchive& ar)
        {
            ar.WriteClass(RUNTIME_CLASS(CArcItem));
            ar.WriteClass(RUNTIME_CLASS(CArcItem));
        });
    const Bytes want = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Ascii("CArcItem"), {0x01, 0x80}});
    EXPECT_EQ(got, want);

    Load(Cat({want, {0x00, 0x00}}),
         [](CArchive& ar)
         {
             unsigned int schema = 0;
             EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CObject), &schema), RUNTIME_CLASS(CArcItem));
             EXPECT_EQ(schema, 1u);
             // Without a schema out-parameter the schema becomes the object schema.
             EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CArcItem)), RUNTIME_CLASS(CArcItem));
             EXPECT_EQ(ar.GetObjectSchema(), 1u);
             EXPECT_EQ(ar.GetObjectSchema(), 0xFFFFFFFFu);
             // An object tag is handed back when asked for.
             std::uint32_t tag = 99;
             EXPECT_EQ(ar.ReadClass(nullptr, nullptr, &tag), nullptr);
             EXPECT_EQ(tag, 0u);
         });
}

TEST_F(CArchiveTest, TextLines)
{
    const Bytes got = Store(
        [](CArchive& ar)
        {
            ar.WriteString("20°C\n");
            ar.WriteString("b\r\nc\rd\n\nlast");
        });
    EXPECT_EQ(got, Cat({{'2', '0', 0xB0, 'C', '\n'}, Ascii("b\r\nc\rd\n\nlast")}));
    Load(got,
         [](CArchive& ar)
         {
             std::vector<std::string> lines;
             CString line;
             while (ar.ReadString(line))
                 lines.push_back(line.str());
             EXPECT_EQ(lines, (std::vector<std::string>{"20°C", "b", "c", "d", "", "last"}));
             EXPECT_TRUE(line.IsEmpty());
         });
}

TEST_F(CArchiveTest, LoadErrorsCarryCauseAndPath)
{
    const Bytes oneItem = NewItem(3);
    const struct
    {
        const char* name;
        Bytes stored;
        std::function<void(CArchive&)> read;
        int cause;
    } cases[] = {
        {"unknown class", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, Ascii("CNoSuchClass")}),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::badClass},
        {"class name too long", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, Repeat(64, 'C')}),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::badClass},
        {"class that cannot be stored",
         Cat({{0xFF, 0xFF, 0xFF, 0xFF, 0x0B, 0x00}, Ascii("CArcScratch")}),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::badClass},
        {"object of another kind", oneItem,
         [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CArcNode)); }, CArchiveException::badClass},
        {"reference to an object of another kind", Cat({oneItem, {0x02, 0x00}}),
         [](CArchive& ar)
         {
             ar.ReadObject(nullptr);
             ar.ReadObject(RUNTIME_CLASS(CArcNode));
         },
         CArchiveException::badClass},
        {"newer schema", Cat({{0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00}, Ascii("CArcItem")}),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::badSchema},
        {"older schema of a fixed class",
         Cat({{0xFF, 0xFF, 0x00, 0x00, 0x08, 0x00}, Ascii("CArcItem")}),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::badSchema},
        {"object index not yet read",
         {0x05, 0x00},
         [](CArchive& ar) { ar.ReadObject(nullptr); },
         CArchiveException::badIndex},
        {"class index not yet read",
         {0x05, 0x80},
         [](CArchive& ar) { ar.ReadObject(nullptr); },
         CArchiveException::badIndex},
        {"class index 0",
         {0x00, 0x80},
         [](CArchive& ar) { ar.ReadObject(nullptr); },
         CArchiveException::badIndex},
        {"class index naming an object", Cat({oneItem, {0x02, 0x80}}),
         [](CArchive& ar)
         {
             ar.ReadObject(nullptr);
             ar.ReadObject(nullptr);
         },
         CArchiveException::badIndex},
        {"object index naming a class", Cat({oneItem, {0x01, 0x00}}),
         [](CArchive& ar)
         {
             ar.ReadObject(nullptr);
             ar.ReadObject(nullptr);
         },
         CArchiveException::badIndex},
        {"big object index not yet read",
         {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00},
         [](CArchive& ar) { ar.ReadObject(nullptr); },
         CArchiveException::badIndex},
        {"object tag where a class is expected",
         {0x00, 0x00},
         [](CArchive& ar) { ar.ReadClass(nullptr); },
         CArchiveException::badIndex},
        {"truncated class name", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Ascii("CArc")}),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::endOfFile},
        {"truncated object data",
         Cat({{0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00}, Ascii("CArcItem"), {0x01, 0x02}}),
         [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::endOfFile},
        {"empty",
         {},
         [](CArchive& ar)
         {
             std::int32_t v = 0;
             ar >> v;
         },
         CArchiveException::endOfFile},
        {"string longer than the data",
         {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 'a', 'b'},
         [](CArchive& ar)
         {
             CString s;
             ar >> s;
         },
         CArchiveException::endOfFile},
        // A damaged 64-bit length must be refused before anything is allocated for it.
        {"string of a huge length",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](CArchive& ar)
         {
             CString s;
             ar >> s;
         },
         CArchiveException::endOfFile},
        {"wide string of a huge length",
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
          0xFF, 0x7F},
         [](CArchive& ar)
         {
             CString s;
             ar >> s;
         },
         CArchiveException::endOfFile},
        {"count beyond the data",
         {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00},
         [](CArchive& ar) { ar.CheckRemaining(ar.ReadCount(), 8); },
         CArchiveException::endOfFile},
        {"writing while loading", {}, [](CArchive& ar) { ar << 1; }, CArchiveException::readOnly},
        {"writing an object while loading",
         {},
         [](CArchive& ar) { ar.WriteObject(nullptr); },
         CArchiveException::readOnly},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            Load(c.stored, c.read);
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, kPath);
            EXPECT_NE(std::string(e.what()).find(kPath), std::string::npos) << e.what();
        }
    }
}

TEST_F(CArchiveTest, StoreErrors)
{
    const struct
    {
        const char* name;
        std::function<void(CArchive&)> act;
        int cause;
    } cases[] = {
        {"reading while storing",
         [](CArchive& ar)
         {
             int v = 0;
             ar >> v;
         },
         CArchiveException::writeOnly},
        {"reading an object while storing", [](CArchive& ar) { ar.ReadObject(nullptr); },
         CArchiveException::writeOnly},
        {"reading a line while storing",
         [](CArchive& ar)
         {
             CString line;
             static_cast<void>(ar.ReadString(line));
         },
         CArchiveException::writeOnly},
        {"object whose class cannot be stored",
         [](CArchive& ar)
         {
             CArcTransient transient;
             ar << &transient;
         },
         CArchiveException::badClass},
        // Values are written inline while they fit the buffer: a closed or aborted archive
        // must still refuse them.
        {"writing after closing",
         [](CArchive& ar)
         {
             ar.Close();
             ar << 1.0;
         },
         CArchiveException::genericException},
        {"writing after aborting",
         [](CArchive& ar)
         {
             ar.Abort();
             ar << static_cast<std::uint8_t>(1);
         },
         CArchiveException::genericException},
        {"reading after closing",
         [](CArchive& ar)
         {
             ar.Close();
             int v = 0;
             ar >> v;
         },
         CArchiveException::writeOnly},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMemFile file;
        file.SetFilePath(kPath);
        CArchive ar(&file, CArchive::store);
        try
        {
            c.act(ar);
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, kPath);
        }
    }
}

TEST_F(CArchiveTest, OverARealFile)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("carchive-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "Model.hcc").string();
    const CString longText(std::string(70000, 'q'));
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 128); // small buffer: many refills
        ar.Write("Sorvik Project File ", 20);
        for (std::int32_t i = 0; i < 1000; ++i)
            ar << i;
        ar << longText << 1.5;
        ar.Close();
        // Nothing written after Close is lost or added: the file holds exactly the data.
        EXPECT_EQ(file.GetLength(), 20u + 4000u + 7u + 70000u + 8u);
    }
    {
        CFile file(path.c_str(), CFile::modeRead);
        {
            // A loading archive closed early hands the bytes it read ahead back to the file.
            CArchive ar(&file, CArchive::load);
            char magic[20];
            EXPECT_EQ(ar.Read(magic, 20), 20u);
            EXPECT_EQ(std::string(magic, 20), "Sorvik Project File ");
            ar.Close();
            EXPECT_EQ(file.GetPosition(), 20u);
        }
        CArchive ar(&file, CArchive::load, 128);
        for (std::int32_t i = 0; i < 1000; ++i)
        {
            std::int32_t v = -1;
            ar >> v;
            ASSERT_EQ(v, i);
        }
        CString text;
        double d = 0;
        ar >> text >> d;
        EXPECT_EQ(text, longText);
        EXPECT_EQ(d, 1.5);
        try
        {
            ar >> d;
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            EXPECT_EQ(e.m_strFileName, CString(path));
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(CArchiveTest, StoringArchiveDroppedWithoutCloseWritesNothing)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << 1 << 2;
    }
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST_F(CArchiveTest, CountedObjectsLiveWhileTheArchiveCanHandThemOut)
{
    // Index 1: CArcDropper, 2: the dropper, 3: CArcCounted, 4: the counted object; then a
    // reference back to it.
    const Bytes stored =
        Cat({NewClass("CArcDropper"), NewClass("CArcCounted"), Int32(7), {0x04, 0x00}});
    CArcDropper* dropper = nullptr;
    Load(stored,
         [&](CArchive& ar)
         {
             dropper = static_cast<CArcDropper*>(ar.ReadObject(RUNTIME_CLASS(CArcDropper)));
             ASSERT_NE(dropper, nullptr);
             ASSERT_NE(dropper->m_pKept, nullptr);
             // Given back by its first reader, yet alive: the archive keeps it. The keeper's
             // reference is its only one.
             ASSERT_EQ(LiveObjects().count(dropper->m_pKept), 1u);
             EXPECT_EQ(dropper->m_pKept->m_value, 7);
             EXPECT_EQ(dropper->m_pKept->m_nRefs, 1);
         });
    // The archive frees only what nobody holds when it ends; the keeper's object stays.
    ASSERT_EQ(LiveObjects().count(dropper->m_pKept), 1u);
    EXPECT_EQ(dropper->m_pKept->m_nRefs, 1);
    delete dropper;
    EXPECT_TRUE(LiveObjects().empty());
}

TEST_F(CArchiveTest, CountedObjectsNobodyTookGoWithTheArchive)
{
    const Bytes stored = Cat({NewClass("CArcCounted"), Int32(5)});
    const struct
    {
        const char* name;
        bool close;
    } cases[] = {{"archive closed", true}, {"archive destroyed", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CArcCounted* taken = nullptr;
        Load(stored,
             [&](CArchive& ar)
             {
                 ASSERT_NE(ar.ReadObject(nullptr), nullptr);
                 ASSERT_EQ(LiveObjects().size(), 1u);
                 if (c.close)
                 {
                     ar.Close();
                     EXPECT_TRUE(LiveObjects().empty());
                 }
             });
        EXPECT_TRUE(LiveObjects().empty());
        // A caller that takes its own reference before the archive ends keeps the object.
        Load(stored,
             [&](CArchive& ar)
             {
                 taken = static_cast<CArcCounted*>(ar.ReadObject(nullptr));
                 taken->AddRef();
                 if (c.close)
                     ar.Close();
             });
        ASSERT_EQ(LiveObjects().count(taken), 1u);
        EXPECT_EQ(taken->m_value, 5);
        EXPECT_EQ(taken->m_nRefs, 1);
        taken->Release();
        EXPECT_TRUE(LiveObjects().empty());
    }
}

TEST_F(CArchiveTest, ObjectsGivenBackWhileAnotherArchiveLoadsStayWithTheirOwn)
{
    // An object of the outer archive, given back while an inner archive loads, stays until the
    // outer one ends, however the inner one ends; taken again meanwhile it outlives both. One
    // released after its archive ended goes at once.
    const Bytes stored = Cat({NewClass("CArcCounted"), Int32(3)});
    for (const bool takeAgain : {false, true})
    {
        SCOPED_TRACE(takeAgain ? "taken again" : "given back");
        CArcCounted* outer = nullptr;
        Load(stored,
             [&](CArchive& ar)
             {
                 outer = static_cast<CArcCounted*>(ar.ReadObject(nullptr));
                 outer->AddRef();
                 Load(stored,
                      [&](CArchive& inner)
                      {
                          auto* own = static_cast<CArcCounted*>(inner.ReadObject(nullptr));
                          own->AddRef();
                          outer->Release();
                          own->Release();
                          EXPECT_EQ(LiveObjects().size(), 2u);
                      });
                 // The inner archive freed its own object only.
                 ASSERT_EQ(LiveObjects().size(), 1u);
                 ASSERT_EQ(LiveObjects().count(outer), 1u);
                 if (takeAgain)
                     outer->AddRef();
             });
        if (!takeAgain)
        {
            EXPECT_TRUE(LiveObjects().empty());
            continue;
        }
        ASSERT_EQ(LiveObjects().count(outer), 1u);
        EXPECT_EQ(outer->m_value, 3);
        outer->Release();
        EXPECT_TRUE(LiveObjects().empty());
    }
}

TEST_F(CArchiveTest, DamagedObjectsAreFreed)
{
    // Counted and plain objects whose data is cut short or refused, alone and inside a node
    // (a plain object the archive made for the reader's pointer members).
    const Bytes nodeTag = {0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00};
    const struct
    {
        const char* name;
        Bytes stored;
        int cause;
    } cases[] = {
        {"counted, cut short", Cat({NewClass("CArcCounted"), {0x01, 0x02}}),
         CArchiveException::endOfFile},
        {"plain, cut short", Cat({NewClass("CArcPlain"), {0x01}}), CArchiveException::endOfFile},
        {"counted, refused", Cat({NewClass("CArcCounted"), Int32(kRefusedValue)}),
         CArchiveException::genericException},
        {"plain, refused", Cat({NewClass("CArcPlain"), Int32(kRefusedValue)}),
         CArchiveException::genericException},
        {"node around a damaged counted object",
         Cat({nodeTag, Ascii("CArcNode"), {0x00, 0x00}, NewClass("CArcCounted"), {0x01}}),
         CArchiveException::endOfFile},
        {"node around a refused plain object",
         Cat({nodeTag, Ascii("CArcNode"), {0x00, 0x00}, NewClass("CArcPlain"),
              Int32(kRefusedValue)}),
         CArchiveException::genericException},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            Load(c.stored, [](CArchive& ar) { ar.ReadObject(nullptr); });
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, kPath);
        }
        EXPECT_TRUE(LiveObjects().empty()) << LiveObjects().size() << " objects left";
        // What a failure left must not be freed again by the fixture.
        LiveObjects().clear();
    }
}

TEST_F(CArchiveTest, ReferenceToAnObjectWhoseDataFailedIsRefused)
{
    // Index 1: CArcTolerant, 2: the tolerant object, 3: the damaged object's class, 4: the
    // damaged object; the tolerant reader goes on after its error and meets a reference to 4.
    for (const char* cls : {"CArcCounted", "CArcPlain"})
    {
        SCOPED_TRACE(cls);
        const Bytes stored =
            Cat({NewClass("CArcTolerant"), NewClass(cls), Int32(kRefusedValue), {0x04, 0x00}});
        try
        {
            Load(stored, [](CArchive& ar) { ar.ReadObject(nullptr); });
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            EXPECT_EQ(e.m_strFileName, kPath);
        }
        EXPECT_TRUE(LiveObjects().empty()) << LiveObjects().size() << " objects left";
        LiveObjects().clear();
    }
}

TEST_F(CArchiveTest, NestingDeeperThanTheLimitIsRefused)
{
    // A chain of nodes, each holding no item and the next node as its other object: the
    // first with its new-class tag, the others by class index 1; the last holds nothing.
    const auto chain = [](unsigned int depth)
    {
        Bytes out = Cat({{0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00}, Ascii("CArcNode"), {0x00, 0x00}});
        for (unsigned int i = 1; i < depth; ++i)
            out.insert(out.end(), {0x01, 0x80, 0x00, 0x00});
        out.insert(out.end(), {0x00, 0x00});
        return out;
    };
    Load(chain(CArchive::kMaxObjectDepth),
         [](CArchive& ar)
         {
             const CObject* node = ar.ReadObject(nullptr);
             unsigned int depth = 0;
             for (; node; node = static_cast<const CArcNode*>(node)->m_pOther)
                 ++depth;
             EXPECT_EQ(depth, CArchive::kMaxObjectDepth);
         });
    TearDown();

    try
    {
        Load(chain(CArchive::kMaxObjectDepth + 1), [](CArchive& ar) { ar.ReadObject(nullptr); });
        ADD_FAILURE() << "no exception";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        EXPECT_EQ(e.m_strFileName, kPath);
    }
    // Every level whose data failed was freed on the way out.
    EXPECT_TRUE(LiveObjects().empty()) << LiveObjects().size() << " objects left";
}

namespace
{
// A reader that owns what it reads must never be handed an object a second time: a file that
// refers back to an owned object (crafted or damaged) would otherwise free it twice.
TEST_F(CArchiveTest, OwnedReadsRefuseAReferenceBack)
{
    CArcPlain plain;
    plain.m_value = 7;
    const Bytes twice = Store(
        [&](CArchive& ar)
        {
            ar.WriteObject(&plain);
            ar.WriteObject(&plain);
            ar.WriteObject(nullptr);
        });
    int cause = CArchiveException::none;
    Load(twice,
         [&](CArchive& ar)
         {
             std::unique_ptr<CObject> first(ar.ReadOwnedObject(RUNTIME_CLASS(CArcPlain)));
             ASSERT_NE(first, nullptr);
             EXPECT_EQ(static_cast<CArcPlain*>(first.get())->m_value, 7);
             try
             {
                 std::unique_ptr<CObject> again(ar.ReadOwnedObject(RUNTIME_CLASS(CArcPlain)));
             }
             catch (const CArchiveException& e)
             {
                 cause = e.m_cause;
             }
         });
    EXPECT_EQ(cause, CArchiveException::badIndex);
    // Only the stored original is left: the owned copy went once, with its owner.
    EXPECT_EQ(LiveObjects().size(), 1u);

    // Null stays null, and a plain ReadObject still hands the same object out again.
    Load(twice,
         [&](CArchive& ar)
         {
             std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CArcPlain)));
             EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CArcPlain)), first.get());
             EXPECT_EQ(ar.ReadOwnedObject(RUNTIME_CLASS(CArcPlain)), nullptr);
         });
}

// A pointer back to an owner must name an object read before: a whole object stored there
// (damaged or crafted) would be made with nobody to free it.
TEST_F(CArchiveTest, ReferenceBackRefusesAndFreesANewObject)
{
    CArcPlain plain;
    plain.m_value = 3;
    const Bytes twice = Store(
        [&](CArchive& ar)
        {
            ar.WriteObject(&plain);
            ar.WriteObject(&plain);
            ar.WriteObject(nullptr);
        });

    // The owner first, then the pointer back to it and a null one.
    Load(twice,
         [&](CArchive& ar)
         {
             std::unique_ptr<CObject> owner(ar.ReadObject(RUNTIME_CLASS(CArcPlain)));
             EXPECT_EQ(ar.ReadReferenceBack(RUNTIME_CLASS(CArcPlain)), owner.get());
             EXPECT_EQ(ar.ReadReferenceBack(RUNTIME_CLASS(CArcPlain)), nullptr);
         });
    EXPECT_EQ(LiveObjects().size(), 1u);

    int cause = CArchiveException::none;
    try
    {
        Load(twice, [](CArchive& ar) { ar.ReadReferenceBack(RUNTIME_CLASS(CArcPlain)); });
    }
    catch (const CArchiveException& e)
    {
        cause = e.m_cause;
    }
    EXPECT_EQ(cause, CArchiveException::badIndex);
    // The object made in the owner's place went at once; only the stored original is left.
    EXPECT_EQ(LiveObjects().size(), 1u);
}

TEST_F(CArchiveTest, ReadObjectMakesObjectsWithTheLoadingFactory)
{
    // A class without a loading factory is made by its plain one in both cases.
    const std::unique_ptr<CObject> plain(RUNTIME_CLASS(CArcItem)->CreateObjectForLoading());
    EXPECT_NE(DynamicDowncast<CArcItem>(plain.get()), nullptr);

    const std::unique_ptr<CObject> made(RUNTIME_CLASS(CArcLoadMade)->CreateObject());
    EXPECT_FALSE(static_cast<CArcLoadMade*>(made.get())->m_bMadeForLoading);

    CArcLoadMade stored;
    stored.m_value = 42;
    const Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(&stored); });
    // The factory changes how the object is made, not the bytes.
    EXPECT_EQ(bytes, Cat({NewClass("CArcLoadMade"), Int32(42)}));
    Load(bytes,
         [](CArchive& ar)
         {
             std::unique_ptr<CObject> read(ar.ReadObject(RUNTIME_CLASS(CArcLoadMade)));
             const auto* object = DynamicDowncast<CArcLoadMade>(read.get());
             ASSERT_NE(object, nullptr);
             EXPECT_TRUE(object->m_bMadeForLoading);
             EXPECT_EQ(object->m_value, 42);
         });
}
} // namespace
