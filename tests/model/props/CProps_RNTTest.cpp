// CProps_RNT: a new network and its power accessor, copies of the resistor list, equality
// over the power alone, the archive forms of every schema (hand-built bytes) with damaged
// counts, and the set that a package layout generates.
#include "model/props/CProps_RNT.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CGroupObj.h"

#include "tests/model/FakeModelDocument.h"
#include "tests/model/KindTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace props_bytes;
using namespace kind_test;

// Builds records from the index alone, so a second call with the same count gives an equal list
// and expected values can be rebuilt anywhere in the tests. Index 5 gives nodes 5 and 1 and a
// resistance of 3.0. The two nodes of a record differ, since 3 is not a multiple of 7, and no two
// resistances repeat, so a swapped or lost record shows up.
Array<TResistorRecord> MakeResistors(int count)
{
    Array<TResistorRecord> resistors;
    for (int i = 0; i < count; ++i)
        resistors.Add({i % 7, (i + 3) % 7, 0.5 * (i + 1)});
    return resistors;
}

// Copies the list into a std::vector so that one EXPECT_EQ compares both count and records.
// Capacity is lost on the way, which is why tests that care about storage read GetCapacity
// themselves.
std::vector<TResistorRecord> RecordsOf(const CProps_RNT& network)
{
    return {network.GetResistors().begin(), network.GetResistors().end()};
}

TEST(CProps_RNTTest, NewSet)
{
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_RNT));
    auto* network = DynamicDowncast<CProps_RNT>(made.Get());
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(network->GetPower().IsZero());
    EXPECT_FALSE(network->GetPower().IsDependent());
    EXPECT_TRUE(network->GetResistors().IsEmpty());
    EXPECT_EQ(network->GetBoundValue().GetIndependentValue(), 0.0);
    EXPECT_EQ(network->GetBoundValue().GetBoundNode(0), nullptr);
    EXPECT_FALSE(network->IsBoundValueInForce());
    EXPECT_FALSE(network->HasPropertiesDialog());
    EXPECT_FALSE(network->IsConducting());
    EXPECT_FALSE(network->IsConductivityZero());
    EXPECT_EQ(network->GetMaxTableSize(), 1);
    EXPECT_FALSE(network->IsParamSupported(7));
    EXPECT_FALSE(network->IsObjFuncSupported(7));
    EXPECT_FALSE(network->EditPropertiesDialog(nullptr, nullptr, nullptr));

    // The accessor is the power itself: writing through it changes the set.
    TObjRef<IDependentProp> power;
    ASSERT_TRUE(network->GetHeatPowerProp(power));
    EXPECT_EQ(power.Get(), &network->GetPower());
    power->SetIndependentValue(2.5);
    EXPECT_EQ(network->GetPower().GetIndependentValue(), 2.5);

    // Gives the list and the flag values other than their defaults, and the power still holds the
    // 2.5 written through the accessor, so SetDefaults has three things to undo.
    network->SetResistors(MakeResistors(3));
    network->SetBoundValueInForce(true);
    network->SetDefaults(nullptr);
    // Capacity is checked rather than count, because a list that was emptied but kept its storage
    // would also have a count of 0.
    EXPECT_EQ(network->GetResistors().GetCapacity(), 0) << "storage freed";
    EXPECT_FALSE(network->IsBoundValueInForce());
    EXPECT_TRUE(network->GetPower().IsZero());
}

TEST(CProps_RNTTest, CopiesOfTheResistorList)
{
    // The pairs cover a list that must grow, one that already has room, and an empty list on
    // either side. Copying 0 into 4 must leave no old record behind.
    const struct
    {
        int sourceCount;
        int targetCount;
    } cases[] = {{20, 5}, {5, 20}, {0, 4}, {4, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.sourceCount << " into " << c.targetCount);
        CProps_RNT source;
        source.SetResistors(MakeResistors(c.sourceCount));
        source.GetPower().SetIndependentValue(4.0);
        source.SetBoundValueInForce(true);
        CProps_RNT target;
        target.SetResistors(MakeResistors(c.targetCount));
        // Read before the copy, because the expected capacity is the larger of this one and the
        // source's count: 20 into 5 must end at exactly 20, while 5 into 20 keeps what the target
        // had.
        const int capacityBefore = target.GetResistors().GetCapacity();
        target.CopyFrom(source);
        EXPECT_EQ(RecordsOf(target), RecordsOf(source));
        // Grown to exactly the count when too small, kept otherwise.
        EXPECT_EQ(target.GetResistors().GetCapacity(), std::max(capacityBefore, c.sourceCount));
        EXPECT_EQ(target.GetPower().GetIndependentValue(), 4.0);
        EXPECT_TRUE(target.IsBoundValueInForce());

        const ObjRefHolder<CModelProps> clone(source.Clone());
        EXPECT_EQ(RecordsOf(static_cast<CProps_RNT&>(*clone)), RecordsOf(source));
    }

    CProps_RNT target;
    target.SetResistors(MakeResistors(2));
    // A plain CModelProps is not a resistor network, so the copy has nothing to take and the two
    // records stay.
    target.CopyFrom(CModelProps());
    EXPECT_EQ(target.GetResistors().GetCount(), 2) << "another class copies nothing";
}

TEST(CProps_RNTTest, EqualityComparesThePowerOnly)
{
    CProps_RNT a;
    CProps_RNT b;
    a.SetResistors(MakeResistors(3));
    b.SetBoundValueInForce(true);
    b.GetBoundValue().SetIndependentValue(9.0);
    EXPECT_TRUE(a.IsEqual(b));
    b.GetPower().SetIndependentValue(1.0);
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_FALSE(b.IsEqual(a));
}

// Stored form of a resistor list: the count, then both nodes and the resistance of each record.
// RecordBytes(2) is 2, then 0, 3, 0.5, then 1, 4, 1.0. An empty list is still stored, as a count
// of 0.
Bytes RecordBytes(int count)
{
    Bytes bytes = Int(count);
    for (const TResistorRecord& r : MakeResistors(count))
        bytes = Cat({bytes, Int(r.nodeA), Int(r.nodeB), Dbl(r.resistance)});
    return bytes;
}

// Schema-2 form of the network that ArchiveForms builds: constant power 3.0, two records, a bound
// value of 5.0 and the in-force byte. The two parameters replace the schema number or the base
// class while the fields stay valid, so a refusal can be pinned on that one tag.
Bytes NewestBytes(std::uint16_t schema = 2, const char* base = "CModelProps")
{
    return Cat({NewClass("CProps_RNT", schema), NewClass(base, 0), ConstantDependent(3.0),
                RecordBytes(2), Byte(2), Byte(0), Dbl(5.0), Null(), Null(), Null(), Dbl(5.0),
                Int(0), Byte(1)});
}

TEST(CProps_RNTTest, ArchiveForms)
{
    CProps_RNT network;
    network.GetPower().SetIndependentValue(3.0);
    network.SetResistors(MakeResistors(2));
    network.GetBoundValue().Assign(CDependentPropObjImpl(5.0));
    network.SetBoundValueInForce(true);
    // Compares with hand-built bytes before reading anything back. A store and a load that were
    // wrong in the same way would still pass a plain round trip.
    EXPECT_EQ(StoreProps(network), NewestBytes());

    const ObjRefHolder<CProps_RNT> newest = ReadProps<CProps_RNT>(NewestBytes());
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->GetPower().GetIndependentValue(), 3.0);
    EXPECT_EQ(RecordsOf(*newest), RecordsOf(network));
    EXPECT_EQ(newest->GetBoundValue().GetIndependentValue(), 5.0);
    EXPECT_TRUE(newest->IsBoundValueInForce());

    // A power whose first byte marks it dependent: constant 6.0 plus a two-point table, as opposed
    // to the constant form used by the other rows.
    const Bytes table =
        Cat({Byte(1), Dbl(6.0), NewClass("CPieceLinearFunc", 0), PointBytes({{0, 1}, {5, 2}})});
    const struct
    {
        const char* name;
        Bytes bytes;
        double power;
        bool powerDependent;
        int count;
        // Schema 1 has no stored flag, so the expected value follows the power: true for the row
        // with a table, false for the constant one. Schema 2 reads it from the last byte.
        bool inForce;
        // False where the form holds no bound value of its own, which turns on the checks of the
        // value derived from the power.
        bool boundStored;
    } cases[] = {
        {"schema 0: no power",
         Cat({NewClass("CProps_RNT", 0), NewClass("CModelProps", 0), RecordBytes(4)}), 0.0, false,
         4, false, false},
        {"schema 1: constant power",
         Cat({NewClass("CProps_RNT", 1), NewClass("CModelProps", 0), ConstantDependent(2.0),
              RecordBytes(1)}),
         2.0, false, 1, false, false},
        {"schema 1: power table",
         Cat({NewClass("CProps_RNT", 1), NewClass("CModelProps", 0), table, RecordBytes(0)}), 6.0,
         true, 0, true, false},
        {"schema 2: any non-zero flag byte",
         Cat({NewClass("CProps_RNT", 2), NewClass("CModelProps", 0), ConstantDependent(2.0),
              RecordBytes(1), Byte(2), Byte(0), Dbl(1.0), Null(), Null(), Null(), Dbl(0.0), Int(0),
              Byte(0x80)}),
         2.0, false, 1, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CProps_RNT> read = ReadProps<CProps_RNT>(c.bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetPower().GetIndependentValue(), c.power);
        EXPECT_EQ(read->GetPower().IsDependent(), c.powerDependent);
        EXPECT_EQ(read->GetResistors().GetCount(), c.count);
        EXPECT_EQ(read->GetResistors().GetCapacity(), c.count) << "exactly the stored count";
        const Array<TResistorRecord> stored = MakeResistors(c.count);
        EXPECT_EQ(RecordsOf(*read), std::vector<TResistorRecord>(stored.begin(), stored.end()));
        EXPECT_EQ(read->IsBoundValueInForce(), c.inForce);
        if (!c.boundStored)
        {
            // Older forms build the bound value from the power's constant.
            EXPECT_EQ(read->GetBoundValue().GetIndependentValue(), c.power);
            // The table is not carried over: the schema-1 row with a power table ends with a bound
            // value of plain 6.0.
            EXPECT_FALSE(read->GetBoundValue().IsDependent());
        }
    }
}

TEST(CProps_RNTTest, DamagedOrNewerArchives)
{
    // One complete record follows whatever count is given, so 1 is a valid archive and any other
    // count contradicts the data.
    const auto withCount = [](std::int32_t count)
    {
        return Cat({NewClass("CProps_RNT", 1), NewClass("CModelProps", 0), ConstantDependent(1.0),
                    Int(count), Int(1), Int(2), Dbl(3.0)});
    };
    EXPECT_EQ(ReadFailure<CProps_RNT>(NewestBytes(3)), CArchiveException::badSchema);
    EXPECT_EQ(ReadFailure<CProps_RNT>(NewestBytes(2, "CProps_TEC")), CArchiveException::badClass);
    // A negative count has its own cause, so the loader must recognise it as a bad count and not
    // just run out of data.
    EXPECT_EQ(ReadFailure<CProps_RNT>(withCount(-1)), CArchiveException::genericException);
    // The largest 32-bit count must also end as endOfFile. A loader that set aside room for
    // 2147483647 records before reading them could fail on memory instead.
    EXPECT_EQ(ReadFailure<CProps_RNT>(withCount(0x7FFFFFFF)), CArchiveException::endOfFile);
    EXPECT_EQ(ReadFailure<CProps_RNT>(withCount(2)), CArchiveException::endOfFile);
    EXPECT_EQ(ReadFailure<CProps_RNT>(withCount(1)), CArchiveException::none);

    // A direct load that fails leaves the set as it was.
    CProps_RNT network;
    network.SetResistors(MakeResistors(3));
    // The data ends inside the first record, after the power of 1.0 has been read. Three old
    // records and a zero power afterwards show that Serialize takes values over once the whole
    // form has been read. Keep that order when adding fields.
    EXPECT_THROW(Load(
                     Cat({NewClass("CModelProps", 0), ConstantDependent(1.0), Int(2), Int(1)}),
                     [&](CArchive& ar) { network.Serialize(ar); }, false),
                 CArchiveException);
    EXPECT_EQ(network.GetResistors().GetCount(), 3);
    EXPECT_TRUE(network.GetPower().IsZero());
}

TEST(CProps_RNTTest, SetGeneratedByAPackageLayout)
{
    const ObjRefHolder<CGroupObj> junction(new CGroupObj);
    junction->SetName("Junction");
    CDependentPropImpl power(1.5);
    power.SetDependenceFunc(MakeFunc({{0, 1}, {10, 2}}).Get());
    CDependentPropObjImpl bound(1.5);
    bound.SetBoundNode(0, junction.Get());
    const Array<TResistorRecord> resistors = MakeResistors(6);
    CFakeModelDocument document;

    const ObjRefHolder<CProps_RNT> network =
        CreateResistorsNetworkProps(&document, power, bound, true, resistors);
    ASSERT_TRUE(network);
    // The caller's holder has the single reference to the new set, so the network goes away with
    // it.
    EXPECT_EQ(network->GetRefCount(), 1);
    EXPECT_EQ(network->GetTypeCode(), PROPS_RNT);
    EXPECT_TRUE(network->GetPower().IsEqual(power));
    EXPECT_NE(network->GetPower().GetFunc(), power.GetFunc()) << "a copy of the table";
    // The node is shared by pointer, unlike the power's table, which is copied. The bound value
    // must point at the very group object it was given.
    EXPECT_EQ(network->GetBoundValue().GetBoundNode(0), junction.Get());
    EXPECT_TRUE(network->IsBoundValueInForce());
    EXPECT_EQ(RecordsOf(*network),
              std::vector<TResistorRecord>(resistors.begin(), resistors.end()));
}
} // namespace
