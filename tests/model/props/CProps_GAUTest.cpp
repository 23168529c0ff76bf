// CProps_GAU: a kind without values: the gauge's type code, its equality with any set of its
// kind, and its archive form with and without the base's tag.
#include "model/props/CProps_GAU.h"

#include "model/props/PropsKindTable.h"

#include "tests/model/KindTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace props_bytes;
using namespace kind_test;

TEST(CProps_GAU, KindAndEquality)
{
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_GAU));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CProps_GAU));
    EXPECT_EQ(made->GetTypeCode(), PROPS_GAU);
    EXPECT_FALSE(made->HasPropertiesDialog());
    EXPECT_EQ(made->GetMaxTableSize(), 1);
    TObjRef<IDependentPropConst> power;
    EXPECT_FALSE(static_cast<const CModelProps&>(*made).GetHeatPowerProp(power));

    const ObjRefHolder<CModelProps> clone(made->Clone());
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CProps_GAU));
    EXPECT_TRUE(clone->IsEqual(*made));
    const ObjRefHolder<CModelProps> other(CreateModelProps(PROPS_CUT));
    ASSERT_TRUE(other);
    // A set of another kind must differ even though the gauge has no values of its own that could
    // tell the two apart.
    EXPECT_FALSE(other->IsEqual(*made));
}

TEST(CProps_GAU, ArchiveForms)
{
    // A gauge stores nothing after its tags: schema 1 is its own class tag followed by the base's,
    // with no payload.
    const Bytes newest = Cat({NewClass("CProps_GAU", 1), NewClass("CModelProps", 0)});
    EXPECT_EQ(StoreProps(CProps_GAU()), newest);
    // Schema 0 ends after the first tag, so a reader that insisted on the base's tag would run out
    // of bytes here.
    const Bytes forms[] = {newest, NewClass("CProps_GAU", 0)};
    for (const Bytes& bytes : forms)
    {
        SCOPED_TRACE(bytes.size());
        const ObjRefHolder<CProps_GAU> read = ReadProps<CProps_GAU>(bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetTypeCode(), PROPS_GAU);
    }
    // Schema 2 is one past the newest; the stream after it keeps a valid schema but puts another
    // class where the base's tag belongs, so each failure has a single cause.
    EXPECT_EQ(ReadFailure<CProps_GAU>(Cat({NewClass("CProps_GAU", 2), NewClass("CModelProps", 0)})),
              CArchiveException::badSchema);
    EXPECT_EQ(ReadFailure<CProps_GAU>(Cat({NewClass("CProps_GAU", 1), NewClass("CProps_FANx", 8)})),
              CArchiveException::badClass);
}
} // namespace
