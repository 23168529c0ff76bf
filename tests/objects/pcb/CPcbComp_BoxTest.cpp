// Component types of the older board: their archive schemas against hand-built bytes, their
// comparison, the container's insertion and name rules, and the merge of a pasted
// placement's type into a project's types.
#include "objects/pcb/CPcbComp_Box.h"

#include "objects/pcb/CPcbCompInstance.h"
#include "objects/pcb/CPcbCompsContainer.h"

#include "model/looks/CVisualProps.h"
#include "model/looks/VisualPropsFactory.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"

#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The holder is filled inside the callback and stays empty if nothing is read, so callers test it
// first. An exception from the archive passes through to the caller, which the newer-schema test
// relies on.
ObjRefHolder<CPcbComp_Box> LoadType(const Bytes& bytes)
{
    ObjRefHolder<CPcbComp_Box> result;
    LoadBytes(bytes, [&](CArchive& ar)
              { result.Assign(static_cast<CPcbComp_Box*>(ar.ReadObject(RUNTIME_CLASS(CPcbComp_Box)))); });
    return result;
}

// The returned holder owns one reference, the 1 that the reference counts in the tests below start
// from. Fields other than name and power keep their defaults, so two calls with the same arguments
// give equal types.
ObjRefHolder<CPcbComp_Box> NewType(const char* name, double power = 1.0)
{
    ObjRefHolder<CPcbComp_Box> type(new CPcbComp_Box);
    type->Name = name;
    type->Power = power;
    return type;
}

/// The fields of a type up to the resistances: "U1", a heat source, box (1..4 mm, 2..5 mm,
/// 0..3 mm), 0.5 W, conductivity 20 (isotropic) or 20, 30, 40.
CByteBuilder TypeHead(std::uint16_t schema, bool isotropic)
{
    CByteBuilder b;
    b.NewClass("CPcbComp_Box", schema).String("U1").Int(2);
    // The lower corner, then the upper corner, then the power: Max[1] is the fifth value, 0.005.
    b.Doubles({0.001, 0.002, 0.0, 0.004, 0.005, 0.003, 0.5});
    // The isotropic flag decides how much follows: one conductivity when set, three when not. A
    // reader that ignored it would take the resistances for conductivities.
    b.Int(isotropic ? 1 : 0).Double(20.0);
    if (!isotropic)
        b.Doubles({30.0, 40.0});
    b.Doubles({1.5, 2.5});
    return b;
}

TEST(CPcbComp_BoxTest, EveryStoredSchemaFromBytes)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        double emissivity;
        int emissivityEnabled;
        /// The stored look (colour 0x123456) is kept.
        bool keepsLook;
    };
    // The same stored look serves schemas 1 to 3, so whether colour 0x123456 survives depends on
    // the schema alone.
    const Bytes look = Cat({NewClass("CVisualProps", 0), Int(0x123456)});
    // Emissivity is stored from schema 2 on; the earlier rows expect the defaults 0.9 and 1. The
    // stored values 0.7 with 0 and 0.6 with 1 differ from those defaults, so a skipped field
    // shows.
    const Case cases[] = {
        {"schema 0: nothing after the resistances", TypeHead(0, false).Get(), 0.9, 1, false},
        {"schema 1: an older look, dropped", Cat({TypeHead(1, false).Get(), look}), 0.9, 1, false},
        {"schema 2: older look and emissivity",
         Cat({TypeHead(2, false).Get(), look, Dbl(0.7), Int(0)}), 0.7, 0, false},
        {"schema 3", Cat({TypeHead(3, false).Get(), look, Dbl(0.6), Int(1)}), 0.6, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CPcbComp_Box> type = LoadType(c.bytes);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->Name, CString("U1"));
        EXPECT_EQ(type->Type, CPcbComp_Box::kHeatSource);
        EXPECT_DOUBLE_EQ(type->Max[1], 0.005);
        EXPECT_DOUBLE_EQ(type->Power, 0.5);
        EXPECT_DOUBLE_EQ(type->K[1], 30.0);
        EXPECT_DOUBLE_EQ(type->K[2], 40.0);
        EXPECT_DOUBLE_EQ(type->CaseToBoard, 2.5);
        EXPECT_DOUBLE_EQ(type->Emissivity, c.emissivity);
        EXPECT_EQ(type->EmissivityEnabled, c.emissivityEnabled);
        ASSERT_NE(type->GetVisualProps(), nullptr);
        if (c.keepsLook)
        {
            EXPECT_EQ(type->GetVisualProps()->GetColor(), 0x123456u);
        }
        else
        {
            // A type without a kept look must get the one the factory makes for its geometry and
            // property codes. The class is compared for that, and the colour shows that the stored
            // look was not used after all.
            const ObjRefHolder<CVisualProps> fresh(
                CreateVisualProps(type->GetGeomCode(), type->GetPropsCode(), nullptr));
            EXPECT_EQ(type->GetVisualProps()->GetRuntimeClass(), fresh->GetRuntimeClass());
            EXPECT_NE(type->GetVisualProps()->GetColor(), 0x123456u);
        }
    }
}

TEST(CPcbComp_BoxTest, IsotropicTypeStoresOneConductivity)
{
    const ObjRefHolder<CPcbComp_Box> type = NewType("R1");
    type->K[0] = type->K[1] = type->K[2] = 12.5;
    // Writing takes no schema argument: new files carry schema 3, as the expected head below says.
    const Bytes stored = StoreBytes([&](CArchive& ar) { ar.WriteObject(type.Get()); });
    CByteBuilder expected;
    expected.NewClass("CPcbComp_Box", 3).String("R1").Int(0);
    // The defaults of a new type: box 0 to 0.005 on each axis, power 1, both resistances 0. After
    // the flag 1 only a single 12.5 is stored for the three equal conductivities.
    expected.Doubles({0, 0, 0, 0.005, 0.005, 0.005, 1.0}).Int(1).Double(12.5).Doubles({0, 0});
    const Bytes head = expected.Get();
    // Guards the slice on the next line, which would run past the end of a shorter result. Only
    // the head is compared; the look and the emissivity follow it.
    ASSERT_GT(stored.size(), head.size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + head.size()), head);

    // The other direction: the one stored 20 must spread to all three axes. The null look is
    // accepted as well.
    const ObjRefHolder<CPcbComp_Box> read =
        LoadType(Cat({TypeHead(3, true).Get(), Null(), Dbl(0.9), Int(1)}));
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->K[0], 20.0);
    EXPECT_DOUBLE_EQ(read->K[1], 20.0);
    EXPECT_DOUBLE_EQ(read->K[2], 20.0);
}

TEST(CPcbComp_BoxTest, NewerSchemaIsRefused)
{
    // The bytes after the number are laid out as for schema 3, so the schema number itself, one
    // above the highest known, has to cause the refusal.
    EXPECT_THROW(LoadType(Cat({TypeHead(4, true).Get(), Null(), Dbl(0.9), Int(1)})),
                 CArchiveException);
}

TEST(CPcbComp_BoxTest, EqualityIgnoresLookAndIsotropicSwitchOnly)
{
    struct Case
    {
        const char* name;
        void (*change)(CPcbComp_Box&);
        bool equal;
    };
    // Each row changes one field of a fresh copy. The isotropic switch may differ because the
    // three conductivities are compared themselves, as the kz row shows; names are compared with
    // their case.
    const Case cases[] = {
        {"another look", [](CPcbComp_Box& t) { t.SetVisualProps(new CVisualProps); }, true},
        {"isotropic switch", [](CPcbComp_Box& t) { t.Isotropic = 0; }, true},
        {"name in another case", [](CPcbComp_Box& t) { t.Name = "so-8"; }, false},
        {"power", [](CPcbComp_Box& t) { t.Power = 2.0; }, false},
        {"box corner", [](CPcbComp_Box& t) { t.Min[2] = 0.001; }, false},
        {"kz", [](CPcbComp_Box& t) { t.K[2] = 1.0; }, false},
        {"case-to-board resistance", [](CPcbComp_Box& t) { t.CaseToBoard = 3.0; }, false},
        {"emissivity switch", [](CPcbComp_Box& t) { t.EmissivityEnabled = 0; }, false},
    };
    const ObjRefHolder<CPcbComp_Box> base = NewType("SO-8");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ObjRefHolder<CPcbComp_Box> other(base->Clone());
        // The copy has a look object of its own, so changing the look of one type cannot change
        // the other.
        EXPECT_NE(other->GetVisualProps(), base->GetVisualProps());
        c.change(*other);
        EXPECT_EQ(base->IsEqual(*other), c.equal);
    }
}

TEST(CPcbComp_BoxTest, ContainerInsertsAroundKeys)
{
    CPcbCompsContainer container;
    const ObjRefHolder<CPcbComp_Box> a = NewType("A"), b = NewType("B"), c = NewType("C"),
                                     d = NewType("D"), e = NewType("E");
    // The third argument picks the side of the key: 1 puts the new type before it and 0 after it.
    // With a null key, 1 means the front of the list. The result is 1 for a type that went in.
    EXPECT_EQ(container.Insert(b.Get(), nullptr, 0), 1); // B
    EXPECT_EQ(container.Insert(a.Get(), nullptr, 1), 1); // A B
    EXPECT_EQ(container.Insert(d.Get(), a.Get(), 0), 1); // A D B
    EXPECT_EQ(container.Insert(c.Get(), d.Get(), 1), 1); // A C D B
    std::string order;
    for (int i = 0; i < container.GetCount(); ++i)
        order += container.GetAt(i)->Name.GetString();
    EXPECT_EQ(order, "ACDB");
    // One reference is the test's holder, the other the container's.
    EXPECT_EQ(a->GetRefCount(), 2);

    const ObjRefHolder<CPcbComp_Box> absent = NewType("X");
    // A key that is not in the container refuses the insertion: the result is 0, no reference is
    // taken and the count stays at 4.
    EXPECT_EQ(container.Insert(e.Get(), absent.Get(), 0), 0);
    EXPECT_EQ(e->GetRefCount(), 1);
    EXPECT_EQ(container.GetCount(), 4);

    // The search goes by value, not by address: a new type equal to D finds index 2 in A C D B. A
    // small d differs in name and gives -1.
    EXPECT_EQ(container.FindEqual(*NewType("D")), 2);
    EXPECT_EQ(container.FindEqual(*NewType("d")), -1);
    EXPECT_TRUE(container.Remove(d.Get()));
    EXPECT_FALSE(container.Remove(e.Get()));
    // Remove gives up the container's reference and leaves the object to its other holders; Clear
    // below does the same for all that remain.
    EXPECT_EQ(d->GetRefCount(), 1);
    container.Clear();
    EXPECT_EQ(a->GetRefCount(), 1);
}

TEST(CPcbComp_BoxTest, NameCheckerRules)
{
    CPcbCompsContainer container;
    const ObjRefHolder<CPcbComp_Box> so8 = NewType("SO-8");
    container.Add(so8.Get());
    const CPcbCompNameChecker checker(&container, nullptr);
    // The second argument names the type being edited, whose own name must not count as a clash.
    const CPcbCompNameChecker editing(&container, so8.Get());
    const CPcbCompNameChecker noContainer(nullptr, nullptr);
    struct Case
    {
        const char* name;
        bool valid;
        bool unique;
    };
    // Validity and uniqueness are separate questions: the empty name is invalid and still unique.
    // Slashes of both kinds and a leading bracket are refused, but a bracket later on, as in
    // U1[2], is allowed. "so-8" is unique beside "SO-8" because case counts.
    const Case cases[] = {
        {"", false, true},       {"[U1]", false, true}, {"a/b", false, true},
        {"a\\b", false, true},   {"U1[2]", true, true}, {"SO-8", true, false},
        {"so-8", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checker.IsValid(c.name), c.valid);
        EXPECT_EQ(checker.IsUnique(c.name), c.unique);
        EXPECT_TRUE(editing.IsUnique(c.name));
        // Without a container there is nothing to clash with, so every name is unique.
        EXPECT_TRUE(noContainer.IsUnique(c.name));
    }
}

TEST(CPcbComp_BoxTest, MergeSharesEqualTypesAndRenamesClashingOnes)
{
    // Shared by all cases on purpose: the third can only become Relay-2 because the second has
    // already left Relay-1 in the project.
    CPcbCompsContainer project;
    const ObjRefHolder<CPcbComp_Box> relay = NewType("Relay");
    project.Add(relay.Get());

    struct Case
    {
        const char* name;
        double power;
        /// The name the placement's type ends with; empty: the project's own type is shared.
        const char* merged;
    };
    const Case cases[] = {
        {"equal by value", 1.0, ""},
        {"same name, other power", 2.0, "Relay-1"},
        {"same name, yet another power", 3.0, "Relay-2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPcbCompInstance placement;
        // The temporary holder ends with this statement, leaving the placement as the only owner
        // of the type.
        placement.SetCompType(NewType("Relay", c.power).Get());
        const int before = project.GetCount();
        placement.MergeCompType(project);
        if (*c.merged == 0)
        {
            // The placement drops its own equal type and points at the project's object, and the
            // project gains nothing.
            EXPECT_EQ(placement.GetCompType(), relay.Get());
            EXPECT_EQ(project.GetCount(), before);
        }
        else
        {
            EXPECT_EQ(placement.GetCompType()->Name, CString(c.merged));
            ASSERT_EQ(project.GetCount(), before + 1);
            // A renamed type is appended to the end of the project, as the same object the
            // placement uses and not as a copy.
            EXPECT_EQ(project.GetAt(before), placement.GetCompType());
            // One reference from the placement and one from the project.
            EXPECT_EQ(placement.GetCompType()->GetRefCount(), 2);
        }
    }
}

TEST(CPcbComp_BoxTest, TypeSharedWithPlacementsIsOneObjectAgain)
{
    CPcbCompsContainer project;
    const ObjRefHolder<CPcbComp_Box> type = NewType("QFP-44");
    project.Add(type.Get());
    CPcbCompInstance first, second;
    first.SetCompType(type.Get());
    second.SetCompType(type.Get());
    // All three go into one archive, which stores an object once and refers back to it afterwards.
    // In separate archives the type would be written, and read back, three times.
    const Bytes bytes = StoreBytes(
        [&](CArchive& ar)
        {
            ar.WriteObject(&project);
            ar.WriteObject(&first);
            ar.WriteObject(&second);
        });
    std::unique_ptr<CPcbCompsContainer> readProject;
    std::unique_ptr<CPcbCompInstance> readFirst, readSecond;
    LoadBytes(bytes,
              [&](CArchive& ar)
              {
                  // Objects are read in the order they were written: the container first, then the
                  // two placements.
                  readProject.reset(static_cast<CPcbCompsContainer*>(
                      ar.ReadObject(RUNTIME_CLASS(CPcbCompsContainer))));
                  readFirst.reset(static_cast<CPcbCompInstance*>(
                      ar.ReadObject(RUNTIME_CLASS(CPcbCompInstance))));
                  readSecond.reset(static_cast<CPcbCompInstance*>(
                      ar.ReadObject(RUNTIME_CLASS(CPcbCompInstance))));
              });
    ASSERT_EQ(readProject->GetCount(), 1);
    EXPECT_EQ(readFirst->GetCompType(), readProject->GetAt(0));
    EXPECT_EQ(readSecond->GetCompType(), readProject->GetAt(0));
    // The container and the two placements hold one reference each; no holder of the test is
    // involved on the reading side.
    EXPECT_EQ(readProject->GetAt(0)->GetRefCount(), 3);
}
} // namespace
