// CProps_NUL: the empty kind's power (offered, compared, copied, not counted as a table size)
// and its archive forms, the oldest of which store a node that is read and dropped.
#include "model/props/CProps_NUL.h"

#include "model/tree/CNodeObj.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/KindTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace props_bytes;
using namespace kind_test;

TEST(CProps_NUL, Power)
{
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_NUL));
    ASSERT_TRUE(made);
    auto& empty = static_cast<CProps_NUL&>(*made);
    EXPECT_EQ(empty.GetTypeCode(), PROPS_NUL);
    EXPECT_TRUE(empty.GetPower().IsZero());
    EXPECT_FALSE(empty.HasPropertiesDialog());
    EXPECT_FALSE(empty.IsParamSupported(7));

    // Three points would make the size 3 if the power were counted; the result stays 1.
    empty.GetPower().SetDependenceFunc(MakeFunc({{0, 1}, {10, 2}, {20, 3}}).Get());
    EXPECT_EQ(empty.GetMaxTableSize(), 1) << "the power's table is not counted";
    // Setting a plain value also ends the dependence on the table installed above.
    empty.SetPower(12.0);
    EXPECT_FALSE(empty.GetPower().IsDependent());
    TObjRef<IDependentPropConst> power;
    // The cast selects the const accessor, which hands out the read-only interface; its value
    // shows that it refers to the 12.0 just set.
    ASSERT_TRUE(static_cast<const CProps_NUL&>(empty).GetHeatPowerProp(power));
    EXPECT_EQ(power->GetIndependentValue(), 12.0);

    const ObjRefHolder<CModelProps> clone(empty.Clone());
    EXPECT_TRUE(clone->IsEqual(empty));
    CProps_NUL other;
    EXPECT_FALSE(other.IsEqual(empty)) << "the power is compared";
    other.CopyFrom(empty);
    EXPECT_TRUE(other.IsEqual(empty));
}

TEST(CProps_NUL, ArchiveForms)
{
    const Bytes tag = NewClass("CModelProps", 0);
    CProps_NUL empty;
    empty.SetPower(4.0);
    // Schema 2 is the form that is written: the base class tag, then the power as a constant
    // without a table.
    const Bytes newest = Cat({NewClass("CProps_NUL", 2), tag, ConstantDependent(4.0)});
    EXPECT_EQ(StoreProps(empty), newest);

    const ObjRefHolder<CNodeObj> node(new CNodeObj);
    node->SetName("Rack");
    // Written through an archive of its own and then spliced in after the set's tags. This works
    // while the node's bytes hold no index references, since those would count from the start of
    // the other archive.
    const Bytes nodeBytes = Store([&](CArchive& ar) { ar.WriteObject(node.Get()); });
    // Schemas 0 and 1 hold no power, so it must come out as 0.0, whether a node, a null object or
    // nothing follows the tag.
    const struct
    {
        const char* name;
        Bytes bytes;
        double power;
    } cases[] = {
        {"schema 2", newest, 4.0},
        {"schema 1: a node to drop", Cat({NewClass("CProps_NUL", 1), tag, nodeBytes}), 0.0},
        {"schema 1: no node", Cat({NewClass("CProps_NUL", 1), tag, Null()}), 0.0},
        {"schema 0: the tag alone", Cat({NewClass("CProps_NUL", 0), tag}), 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CProps_NUL> read = ReadProps<CProps_NUL>(c.bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetPower().GetIndependentValue(), c.power);
        EXPECT_FALSE(read->GetPower().IsDependent());
    }

    EXPECT_EQ(ReadFailure<CProps_NUL>(Cat({NewClass("CProps_NUL", 3), tag})),
              CArchiveException::badSchema);
    // The bytes end where the base tag is due, and that is an error, not an empty set with default
    // values.
    EXPECT_EQ(ReadFailure<CProps_NUL>(NewClass("CProps_NUL", 0)), CArchiveException::endOfFile)
        << "even the earliest form has the tag";
    EXPECT_EQ(ReadFailure<CProps_NUL>(Cat({NewClass("CProps_NUL", 2), NewClass("CProps_FAN", 2)})),
              CArchiveException::badClass);
}

// A later part of the same file may refer to the dropped node again (here right after the set:
// classes and objects share one index map, in which the node is entry 5).
TEST(CProps_NUL, DroppedNodeStaysValidForLaterReferences)
{
    const ObjRefHolder<CNodeObj> node(new CNodeObj);
    node->SetName("Rack");
    // Entries are numbered as they are read: 1 the class CProps_NUL, 2 the set, 3 the class
    // CModelProps, 4 the class CNodeObj, 5 the node. A change in the tags before the node changes
    // the number needed in Word.
    const Bytes bytes = Cat({NewClass("CProps_NUL", 1), NewClass("CModelProps", 0),
                             Store([&](CArchive& ar) { ar.WriteObject(node.Get()); }), Word(5)});
    ObjRefHolder<CProps_NUL> empty;
    ObjRefHolder<CNodeObj> again;
    Load(bytes,
         [&](CArchive& ar)
         {
             // Both reads must go through the same archive, because the index map that resolves
             // entry 5 belongs to it.
             empty.Assign(static_cast<CProps_NUL*>(ar.ReadObject(RUNTIME_CLASS(CProps_NUL))));
             again.Assign(ReadNodeObj(ar));
         });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetName(), "Rack");
    // The set drops the node as data but keeps a reference to it. If it released the node while
    // reading, entry 5 would point to a destroyed object by the time of the second read.
    EXPECT_EQ(again->GetRefCount(), 2) << "held by the set and by this test";
}
} // namespace
