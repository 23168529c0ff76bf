// CProps_SMO: the submodel's file name (its default with and without a document, made unique
// by the document), its equality that ignores the name, and its archive form.
#include "model/props/CProps_SMO.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/FakeModelDocument.h"
#include "tests/model/KindTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace props_bytes;
using namespace kind_test;

// Covers two routes to the default name: the factory, which is given no document, and SetDefaults
// with a fake document that supplies a name text.
TEST(CProps_SMO, DefaultFileName)
{
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_SMO));
    ASSERT_TRUE(made);
    const auto& submodel = static_cast<const CProps_SMO&>(*made);
    EXPECT_EQ(submodel.GetTypeCode(), PROPS_SMO);
    EXPECT_EQ(submodel.GetFileName(), "submodel.hcc") << "no document";
    EXPECT_TRUE(submodel.HasPropertiesDialog());

    // An empty name text leaves the bare default, with no leading hyphen; "Board" is put in front
    // of it, joined by a hyphen.
    const struct
    {
        const char* nameText;
        const char* fileName;
    } cases[] = {{"", "submodel.hcc"}, {"Board", "Board-submodel.hcc"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nameText);
        CFakeModelDocument document;
        document.m_submodelNameText = c.nameText;
        CProps_SMO set;
        set.SetDefaults(&document);
        EXPECT_EQ(set.GetFileName(), c.fileName);
    }
}

TEST(CProps_SMO, DocumentMakesTheNameUnique)
{
    CFakeModelDocument document;
    // Both the plain name and its first numbered variant are taken, so the search has to go on to
    // submodel-2.hcc.
    document.m_submodelFileNames = {"submodel.hcc", "submodel-1.hcc"};
    CProps_SMO set;
    set.SetDefaults(nullptr);
    set.ApplyDocumentSettings(&document);
    EXPECT_EQ(set.GetFileName(), "submodel-2.hcc");
    // A name the document does not list is kept as it is, and a null document changes nothing.
    set.SetFileName("other.hcc");
    set.ApplyDocumentSettings(&document);
    EXPECT_EQ(set.GetFileName(), "other.hcc");
    set.ApplyDocumentSettings(nullptr);
    EXPECT_EQ(set.GetFileName(), "other.hcc");
}

TEST(CProps_SMO, CopiesEqualityAndArchiveForm)
{
    CProps_SMO set;
    set.SetFileName("Rack-submodel.hcc");
    const ObjRefHolder<CModelProps> clone(set.Clone());
    EXPECT_EQ(static_cast<const CProps_SMO&>(*clone).GetFileName(), "Rack-submodel.hcc");
    CProps_SMO other;
    // Because IsEqual ignores the name, it could not reveal a copy that lost it; the clone and
    // CopyFrom checks therefore compare GetFileName directly.
    other.SetFileName("else.hcc");
    EXPECT_TRUE(other.IsEqual(set)) << "the file name is not compared";
    other.CopyFrom(set);
    EXPECT_EQ(other.GetFileName(), "Rack-submodel.hcc");

    // The archive holds the class, then its base, both at schema 0, then the name as the only
    // data.
    const Bytes bytes =
        Cat({NewClass("CProps_SMO", 0), NewClass("CModelProps", 0), Text("Rack-submodel.hcc")});
    EXPECT_EQ(StoreProps(set), bytes);
    const ObjRefHolder<CProps_SMO> read = ReadProps<CProps_SMO>(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetFileName(), "Rack-submodel.hcc");
    // Schema 1 is one past the schema that is written, so reading has to fail.
    EXPECT_EQ(ReadFailure<CProps_SMO>(
                  Cat({NewClass("CProps_SMO", 1), NewClass("CModelProps", 0), Text("a")})),
              CArchiveException::badSchema);
}
} // namespace
