// The archive form of model objects: a small tree of counted model objects stored through the
// object map (a child written with WriteObject, a back-reference to an object already written)
// and read back as the same shape; the base part under an abstract serial base's tag; older
// schemas without the base tag or the child; and the errors of damaged or newer files.
#include "model/ModelArchive.h"

#include "model/CObjBase.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"

#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace
{

int g_liveParts = 0;

/// An abstract serial base: its part is stored under its own tag, it is never made by name.
class CTestElement : public CObjBase
{
    DECLARE_SERIAL_ABSTRACT(CTestElement)

public:
    virtual int GetKind() const = 0;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar << m_name;
        }
        else
        {
            m_baseSchema = CheckArchiveSchema(ar, 1);
            ar >> m_name;
        }
    }

    CString m_name;
    unsigned int m_baseSchema = 0;
};
IMPLEMENT_SERIAL_ABSTRACT(CTestElement, CObjBase, VERSIONABLE_SCHEMA | 1)

/// Schema 0: name and value without a base tag; 1: with the base tag; 2: also the child and
/// the owner (a back link, not a reference).
class CTestPart : public CTestElement
{
    DECLARE_SERIAL(CTestPart)

public:
    CTestPart() { ++g_liveParts; }
    ~CTestPart() override { --g_liveParts; }

    int GetKind() const override { return 1; }

    void SetChild(CTestPart* child)
    {
        m_child.Assign(child);
        if (child)
            child->m_pOwner = this;
    }

    void Serialize(CArchive& ar) override
    {
        unsigned int schema = 2;
        if (ar.IsLoading())
            schema = m_schema = CheckArchiveSchema(ar, 2);
        SerializeBasePart(ar, schema, RUNTIME_CLASS(CTestElement),
                          [&] { CTestElement::Serialize(ar); });
        if (ar.IsStoring())
        {
            ar << m_value;
            ar.WriteObject(m_child.Get());
            ar.WriteObject(m_pOwner);
        }
        else
        {
            ar >> m_value;
            if (schema >= 2)
            {
                CTestPart* child = nullptr;
                ar >> child;
                m_child.Assign(child);
                ar >> m_pOwner;
            }
        }
    }

    std::int32_t m_value = 0;
    ObjRefHolder<CTestPart> m_child;
    CTestPart* m_pOwner = nullptr;
    unsigned int m_schema = 0;
};
IMPLEMENT_SERIAL(CTestPart, CTestElement, VERSIONABLE_SCHEMA | 2)

class CTestUnrelated : public CObjBase
{
    DECLARE_SERIAL(CTestUnrelated)
};
IMPLEMENT_SERIAL(CTestUnrelated, CObjBase, VERSIONABLE_SCHEMA | 1)

Bytes Store(const CObject* object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(object);
    ar.Close();
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

/// Reads one part; the holder takes the first reference.
ObjRefHolder<CTestPart> Load(const Bytes& bytes)
{
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<unsigned int>(copy.size()));
    CArchive ar(&file, CArchive::load);
    ar.m_strFileName = "model.hcc";
    CTestPart* part = nullptr;
    ar >> part;
    return ObjRefHolder<CTestPart>(part);
}

class ModelArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { g_liveParts = 0; }
    void TearDown() override { EXPECT_EQ(g_liveParts, 0) << "parts were leaked"; }
};

ObjRefHolder<CTestPart> MakeChain()
{
    ObjRefHolder<CTestPart> root(new CTestPart);
    root->m_name = "Root";
    root->m_value = 1;
    auto* child = new CTestPart;
    child->m_name = "Child";
    child->m_value = 2;
    root->SetChild(child);
    auto* grandchild = new CTestPart;
    grandchild->m_name = "Grandchild";
    grandchild->m_value = 3;
    child->SetChild(grandchild);
    return root;
}

TEST_F(ModelArchiveTest, TreeComesBackThroughTheObjectMap)
{
    const ObjRefHolder<CTestPart> root = MakeChain();
    const Bytes bytes = Store(root.Get());
    const ObjRefHolder<CTestPart> read = Load(bytes);
    EXPECT_EQ(g_liveParts, 6);

    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_name, "Root");
    EXPECT_EQ(read->m_value, 1);
    EXPECT_EQ(read->m_pOwner, nullptr);
    EXPECT_EQ(read->GetRefCount(), 1);
    EXPECT_NE(read->GetObjectId(), root->GetObjectId());

    CTestPart* child = read->m_child.Get();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->m_name, "Child");
    EXPECT_EQ(child->m_pOwner, read.Get()) << "the back-reference is the object read before";
    EXPECT_EQ(child->GetRefCount(), 1);

    CTestPart* grandchild = child->m_child.Get();
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(grandchild->m_name, "Grandchild");
    EXPECT_EQ(grandchild->m_value, 3);
    EXPECT_EQ(grandchild->m_pOwner, child);
    EXPECT_FALSE(grandchild->m_child);
    EXPECT_EQ(grandchild->m_schema, 2u);
    EXPECT_EQ(grandchild->m_baseSchema, 1u);
}

TEST_F(ModelArchiveTest, StoredBytesOfAPartAndItsChild)
{
    const ObjRefHolder<CTestPart> root(new CTestPart);
    root->m_name = "R";
    root->m_value = 7;
    root->SetChild(new CTestPart);
    root->m_child->m_name = "C";
    root->m_child->m_value = 8;
    // Indexes: 1 class CTestPart, 2 root, 3 class CTestElement, 4 child.
    const Bytes expected = Cat({
        NewClass("CTestPart", 2), NewClass("CTestElement", 1), Text("R"), Int(7), Word(0x8001),
        Word(0x8003), Text("C"), Int(8),
        Word(0),      // the child's child: none
        Word(0x0002), // the child's owner: the root, already written
        Word(0),      // the root's owner: none
    });
    EXPECT_EQ(Store(root.Get()), expected);
}

TEST_F(ModelArchiveTest, OlderSchemasReadWhatTheyHold)
{
    const struct
    {
        const char* name;
        Bytes bytes;
        unsigned int schema;
        unsigned int baseSchema;
    } cases[] = {
        {"schema 0: the base part without its tag",
         Cat({NewClass("CTestPart", 0), Text("Old"), Int(4)}), 0, 0},
        {"schema 1: base tag, no child",
         Cat({NewClass("CTestPart", 1), NewClass("CTestElement", 0), Text("Old"), Int(4)}), 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CTestPart> part = Load(c.bytes);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->m_schema, c.schema);
        EXPECT_EQ(part->m_baseSchema, c.baseSchema);
        EXPECT_EQ(part->m_name, "Old");
        EXPECT_EQ(part->m_value, 4);
        EXPECT_FALSE(part->m_child);
    }
}

TEST_F(ModelArchiveTest, DamagedOrNewerFilesRaiseArchiveErrors)
{
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"base tag of an unrelated class",
         Cat({NewClass("CTestPart", 2), NewClass("CTestUnrelated", 1), Text("X"), Int(1), Word(0),
              Word(0)}),
         CArchiveException::badClass},
        {"newer schema of the part",
         Cat({NewClass("CTestPart", 3), NewClass("CTestElement", 1), Text("X"), Int(1), Word(0),
              Word(0)}),
         CArchiveException::badSchema},
        {"newer schema of the base",
         Cat({NewClass("CTestPart", 2), NewClass("CTestElement", 2), Text("X"), Int(1), Word(0),
              Word(0)}),
         CArchiveException::badSchema},
        {"the abstract base stored as an object", Cat({NewClass("CTestElement", 1), Text("X")}),
         CArchiveException::badClass},
        {"an object of another class where a part is expected", NewClass("CTestUnrelated", 1),
         CArchiveException::badClass},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            Load(c.bytes);
            ADD_FAILURE() << "no error";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, "model.hcc");
        }
    }
    // A part whose load failed half-way stays with the archive (the framework does not free
    // it): not counted as a leak of this test.
    g_liveParts = 0;
}

TEST_F(ModelArchiveTest, AbstractSerialBaseIsKnownByNameButNotMadeByIt)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("CTestElement");
    ASSERT_EQ(cls, RUNTIME_CLASS(CTestElement));
    EXPECT_TRUE(cls->IsSerializable());
    EXPECT_EQ(cls->GetStoredSchema(), 1u);
    EXPECT_EQ(cls->CreateObject(), nullptr);
}

TEST(ModelArchiveSchemaTest, TreeClassSchemas)
{
    EXPECT_EQ(kNodeObjSchema, 3u);
    EXPECT_EQ(kGroupObjSchema, 2u);
    EXPECT_EQ(kPackageObjSchema, 2u);
    EXPECT_EQ(kESideObjSchema, 2u);
}
} // namespace
