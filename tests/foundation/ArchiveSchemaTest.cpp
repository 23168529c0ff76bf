// Schema rules of archive serialisation: the check of a loaded schema, the base-class part
// stored under its own tag and loaded under that tag's schema, the schema put back after the
// base part (also on errors), and the class tag written alone. Bytes are built by hand.
#include "foundation/ArchiveSchema.h"

#include "tests/platform/ArchiveBytes.h"

#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace
{
// Two serial classes, one derived from the other, go through an archive so that the base part has
// a class tag and a schema of its own. When storing, the derived class writes the tagged base part
// and then its own number; when loading, it takes its own schema, reads the base part and then its
// number. m_loadedSchema and m_ownSchema keep the schema each class was given, for the tests to
// compare. The tests work through whole objects or call the schema functions directly on an
// archive whose schema was set by hand.
class CSchemaBase : public CObject
{
    DECLARE_SERIAL(CSchemaBase)

public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_base;
        }
        else
        {
            // Call this once for each load and keep the result: the archive hands the schema out a
            // single time, and a second call would give 0xFFFFFFFF.
            m_loadedSchema = CheckArchiveSchema(ar, 1);
            ar >> m_base;
        }
    }

    std::int32_t m_base = 0;
    unsigned int m_loadedSchema = 0;
};
// The versionable flag lets data with another schema number reach Serialize, where
// CheckArchiveSchema decides; loading a base part of schema 0 depends on it. The 1 here and the 1
// in that check belong together.
IMPLEMENT_SERIAL(CSchemaBase, CObject, VERSIONABLE_SCHEMA | 1)

class CSchemaDerived : public CSchemaBase
{
    DECLARE_SERIAL(CSchemaDerived)

public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            // The qualified name calls the base version directly. A plain virtual call would come
            // back to this method and recurse without end.
            StoreBasePart(ar, RUNTIME_CLASS(CSchemaBase), [&] { CSchemaBase::Serialize(ar); });
            ar << m_own;
        }
        else
        {
            // Comes before the base part, so data of a newer derived schema is refused before its
            // contents are read.
            m_ownSchema = CheckArchiveSchema(ar, 2);
            LoadBasePart(ar, RUNTIME_CLASS(CSchemaBase), [&] { CSchemaBase::Serialize(ar); });
            ar >> m_own;
        }
    }

    std::int32_t m_own = 0;
    unsigned int m_ownSchema = 0;
};
IMPLEMENT_SERIAL(CSchemaDerived, CSchemaBase, VERSIONABLE_SCHEMA | 2)

/// A serial class unrelated to the two above.
class CSchemaOther : public CObject
{
    DECLARE_SERIAL(CSchemaOther)
};
IMPLEMENT_SERIAL(CSchemaOther, CObject, 1)

/// Loads one object from the bytes; the caller owns it.
std::unique_ptr<CObject> LoadObject(const Bytes& bytes)
{
    std::unique_ptr<CObject> object;
    // A null class asks for no particular type. If reading raises, the exception passes through to
    // the caller and no object is handed out.
    LoadBytes(bytes, [&](CArchive& ar) { object.reset(ar.ReadObject(nullptr)); });
    return object;
}

// Gives the cause of the archive exception that the action raises, or none when it ends normally.
int CauseOf(const std::function<void()>& action)
{
    return ArchiveFailure(action, kTestArchiveName);
}

TEST(ArchiveSchemaTest, CheckAcceptsKnownSchemasAndRaisesForNewerOnes)
{
    // The highest known schema is 2 in all cases, so 2 and 3 lie on either side of the limit. As
    // an unsigned number 0xFFFFFFFF is far above it and passes only because it is treated apart.
    const struct
    {
        unsigned int stored;
        int cause;
    } cases[] = {
        {0, CArchiveException::none},
        {2, CArchiveException::none},
        {3, CArchiveException::badSchema},
        {0xFFFF, CArchiveException::badSchema},
        // No schema known (a direct Serialize call): passes as -1.
        {0xFFFFFFFFu, CArchiveException::none},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        LoadBytes({},
                  [&](CArchive& ar)
                  {
                      ar.SetObjectSchema(c.stored);
                      unsigned int schema = 0;
                      EXPECT_EQ(CauseOf([&] { schema = CheckArchiveSchema(ar, 2); }), c.cause);
                      if (c.cause == CArchiveException::none)
                      {
                          EXPECT_EQ(schema, c.stored);
                      }
                  });
    }
}

TEST(ArchiveSchemaTest, SchemaIsHandedOutOnce)
{
    LoadBytes({},
              [](CArchive& ar)
              {
                  ar.SetObjectSchema(2);
                  EXPECT_EQ(CheckArchiveSchema(ar, 2), 2u);
                  // The first call used the schema up, so the second sees the value for an unknown
                  // schema, which the check lets through.
                  EXPECT_EQ(CheckArchiveSchema(ar, 2), 0xFFFFFFFFu);
              });
}

TEST(ArchiveSchemaTest, StoresTheBasePartUnderItsOwnClassTag)
{
    CSchemaDerived first;
    first.m_base = 7;
    first.m_own = 8;
    CSchemaDerived second;
    second.m_base = 9;
    second.m_own = 10;
    // The second object names both classes by reference, 0x8000 plus the index of the class:
    // 0x8001 and 0x8003 stand where the first object has whole class descriptions.
    const Bytes bytes = StoreBytes(
        [&](CArchive& ar)
        {
            ar.WriteObject(&first);
            ar.WriteObject(&second);
        });
    // Indexes: 1 class CSchemaDerived, 2 first, 3 class CSchemaBase, 4 second.
    const Bytes expected = Cat({NewClass("CSchemaDerived", 2), NewClass("CSchemaBase", 1), Int(7),
                                Int(8), Word(0x8001), Word(0x8003), Int(9), Int(10)});
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveSchemaTest, LoadsTheBasePartUnderTheSchemaOfItsTag)
{
    const std::unique_ptr<CObject> object = LoadObject(
        Cat({NewClass("CSchemaDerived", 2), NewClass("CSchemaBase", 0), Int(5), Int(6)}));
    const auto* derived = DynamicDowncast<CSchemaDerived>(object.get());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->m_ownSchema, 2u);
    // The derived class has schema 2 and its base tag schema 0, so a base part loaded under the
    // object's schema would show 2 here.
    EXPECT_EQ(derived->m_loadedSchema, 0u);
    EXPECT_EQ(derived->m_base, 5);
    EXPECT_EQ(derived->m_own, 6);
}

TEST(ArchiveSchemaTest, LoadErrorsOfTheBasePart)
{
    // In the last case the base tag has schema 2, which the derived class knows but the base
    // class, with its limit of 1, does not. The first case names a registered class, so it fails
    // for not being the expected one.
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"base tag of an unrelated class",
         Cat({NewClass("CSchemaDerived", 2), NewClass("CSchemaOther", 1), Int(5), Int(6)}),
         CArchiveException::badClass},
        {"derived schema newer than known",
         Cat({NewClass("CSchemaDerived", 3), NewClass("CSchemaBase", 1), Int(5), Int(6)}),
         CArchiveException::badSchema},
        {"base schema newer than known",
         Cat({NewClass("CSchemaDerived", 2), NewClass("CSchemaBase", 2), Int(5), Int(6)}),
         CArchiveException::badSchema},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CauseOf([&] { LoadObject(c.bytes); }), c.cause);
    }
}

TEST(ArchiveSchemaTest, BasePartPutsTheObjectSchemaBackAlsoOnErrors)
{
    const Bytes baseTag = NewClass("CSchemaBase", 0);
    // One tag for each of the two LoadBasePart calls; the callbacks read no data of their own.
    LoadBytes(Cat({baseTag, baseTag}),
              [&](CArchive& ar)
              {
                  ar.SetObjectSchema(7);
                  // A value that no schema here has, so the 0 expected below must come from the
                  // callback having run.
                  unsigned int seen = 1234;
                  LoadBasePart(ar, RUNTIME_CLASS(CSchemaBase),
                               [&] { seen = ar.GetObjectSchema(); });
                  EXPECT_EQ(seen, 0u);
                  EXPECT_EQ(ar.GetObjectSchema(), 7u);

                  // Set again because the GetObjectSchema call above used the 7 up; another number
                  // also shows that the one put back belongs to this second call.
                  ar.SetObjectSchema(5);
                  // An exception that is not the archive's own must pass through unchanged and
                  // still leave the schema put back.
                  EXPECT_THROW(LoadBasePart(ar, RUNTIME_CLASS(CSchemaBase),
                                            [] { throw std::runtime_error("base failed"); }),
                               std::runtime_error);
                  EXPECT_EQ(ar.GetObjectSchema(), 5u);
              });
}

TEST(ArchiveSchemaTest, ClassTagAloneAdvancesTheObjectNumbering)
{
    CSchemaBase object;
    const Bytes bytes = StoreBytes(
        [&](CArchive& ar)
        {
            // Each lone class tag also takes an index for a placeholder where an object would
            // count. Without the placeholders the classes would be 1 and 2 and the object 3, and
            // the last word would be 3 instead of 5.
            WriteClassTag(ar, RUNTIME_CLASS(CSchemaOther));
            WriteClassTag(ar, RUNTIME_CLASS(CSchemaOther));
            ar.WriteObject(&object);
            ar.WriteObject(&object);
        });
    // Indexes: 1 class CSchemaOther, 2 placeholder, 3 placeholder, 4 class CSchemaBase,
    // 5 the object, to which the second write refers.
    const Bytes expected = Cat(
        {NewClass("CSchemaOther", 1), Word(0x8001), NewClass("CSchemaBase", 1), Int(0), Word(5)});
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveSchemaTest, PlaceholdersRunFromOneTo65535AndStartAgain)
{
    unsigned int placeholder = NextClassTagPlaceholder();
    // The counter outlives a single test, so the start depends on earlier calls. From 1 it takes
    // 65534 steps to 0xFFFF, within the bound that ends the loop if the counter never gets there.
    for (int i = 0; i < 0x10000 && placeholder != 0xFFFF; ++i)
    {
        const unsigned int next = NextClassTagPlaceholder();
        ASSERT_EQ(next, placeholder + 1);
        placeholder = next;
    }
    ASSERT_EQ(placeholder, 0xFFFFu);
    // After 65535 the next number is 1, so 0 is not handed out.
    EXPECT_EQ(NextClassTagPlaceholder(), 1u);
    EXPECT_EQ(NextClassTagPlaceholder(), 2u);
}
} // namespace
