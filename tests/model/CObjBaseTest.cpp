// CObjBase: process-unique ids starting at 2 (checked in a fresh process), new ids for copies,
// identity kept by assignment, and the reference count that deletes at zero.
#include "model/CObjBase.h"

#include "foundation/ObjRefHolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Shared by all tests in this file and raised by each destroyed object, so a test that reads it
// must reset it first.
int g_destroyed = 0;

// The copy operations are defaulted, so what the tests see of ids and reference counts is the base
// class's own behaviour.
class CCountedThing : public CObjBase
{
public:
    CCountedThing() = default;
    CCountedThing(const CCountedThing&) = default;
    CCountedThing& operator=(const CCountedThing&) = default;
    ~CCountedThing() override { ++g_destroyed; }

    int m_value = 0;
};

TEST(CObjBaseTest, FirstIdsOfAProcessAreTwoThreeFour)
{
    // A fresh process: the counter of this one has moved on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In this style the test program is started again for the statement, so the id counter begins
    // afresh. The result travels as the exit code, because the child's state is not visible here.
    EXPECT_EXIT(
        {
            const CCountedThing a;
            const CCountedThing b;
            const CCountedThing c;
            std::exit(a.GetObjectId() == 2 && b.GetObjectId() == 3 && c.GetObjectId() == 4 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CObjBaseTest, IdsAreNeverReusedOrShared)
{
    // This call uses up an id itself, so the next object gets first + 1 and its copy first + 2.
    // Another CObjBase created in between would break these numbers.
    const int first = NewObjectId();
    EXPECT_GE(first, 2);
    CCountedThing original;
    original.m_value = 5;
    EXPECT_EQ(original.GetObjectId(), first + 1);

    const CCountedThing copy(original);
    EXPECT_EQ(copy.m_value, 5);
    EXPECT_EQ(copy.GetObjectId(), first + 2);

    CCountedThing assigned;
    const int assignedId = assigned.GetObjectId();
    assigned = original;
    EXPECT_EQ(assigned.m_value, 5);
    EXPECT_EQ(assigned.GetObjectId(), assignedId);
}

TEST(CObjBaseTest, CopyStartsWithoutReferencesAndLastReleaseDeletes)
{
    g_destroyed = 0;
    ObjRefHolder<CCountedThing> holder(new CCountedThing);
    EXPECT_EQ(holder->GetRefCount(), 1);
    ObjRefHolder<CCountedThing> second(holder);
    EXPECT_EQ(holder->GetRefCount(), 2);

    // Held by no ObjRefHolder, so its count stays 0 and it has to be deleted directly.
    auto* copy = new CCountedThing(*holder);
    EXPECT_EQ(copy->GetRefCount(), 0);
    delete copy;
    EXPECT_EQ(g_destroyed, 1);

    // Takes the count from 2 to 1 and deletes nothing. The second destruction comes with the last
    // holder; the first was the copy's.
    second.Clear();
    EXPECT_EQ(g_destroyed, 1);
    holder.Clear();
    EXPECT_EQ(g_destroyed, 2);
}

// CCountedThing declares no run-time class of its own, so it answers through the one it inherits.
TEST(CObjBaseTest, RunTimeClassIsKnownButNotCreatableByName)
{
    const CCountedThing thing;
    EXPECT_TRUE(thing.IsKindOf(RUNTIME_CLASS(CObjBase)));
    EXPECT_STREQ(RUNTIME_CLASS(CObjBase)->m_lpszClassName, "CObjBase");
    EXPECT_FALSE(RUNTIME_CLASS(CObjBase)->IsSerializable());
    EXPECT_EQ(CRuntimeClass::FromName("CObjBase"), nullptr);
}
} // namespace
