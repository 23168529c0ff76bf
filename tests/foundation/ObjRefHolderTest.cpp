// ObjRefHolder: references to counted CObject-based objects, alone and in arrays.
#include "foundation/ObjRefHolder.h"

#include "foundation/Array.h"
#include "foundation/ObjRefCounterImpl.h"
#include "platform/CObject.h"

#include <gtest/gtest.h>

namespace
{

// Notes constructed minus notes destroyed; zero at the end of a test means that none leaked.
int g_alive = 0;

class CNote : public ObjRefCounterImpl<CObject, DefCounterTraits>
{
public:
    CNote() { ++g_alive; }
    ~CNote() override { --g_alive; }
};

class CFancyNote : public CNote
{
};

} // namespace

// TearDown runs after the test body has returned and its local holders have let go, so a test may
// end while holders still own notes.
class ObjRefHolderTest : public testing::Test
{
protected:
    void SetUp() override { g_alive = 0; }
    void TearDown() override { EXPECT_EQ(g_alive, 0) << "objects leaked"; }
};

TEST_F(ObjRefHolderTest, DefaultIsNullAndReleasingNullDoesNothing)
{
    ObjRefHolder<CNote> h;
    EXPECT_FALSE(h);
    ReleaseObjRef(h);
    // InitNullRef hands back the very holder it was given.
    EXPECT_EQ(&InitNullRef(h), &h);
    EXPECT_EQ(h.Get(), nullptr);
}

TEST_F(ObjRefHolderTest, LastReleaseDeletes)
{
    auto* note = new CNote;
    ObjRefHolder<CNote> a(note);
    ObjRefHolder<CNote> b = a;
    EXPECT_EQ(note->GetRefCount(), 2);
    ReleaseObjRef(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(g_alive, 1);
    // Reading through the raw pointer is valid here only because b still holds the note.
    EXPECT_EQ(note->GetRefCount(), 1);
    ReleaseObjRef(b);
    EXPECT_EQ(g_alive, 0);
}

TEST_F(ObjRefHolderTest, SelfAssignmentKeepsTheObject)
{
    ObjRefHolder<CNote> h(new CNote);
    CNote* note = h.Get();
    // The holder owns the only reference, so releasing the old pointer before securing the new one
    // would delete the note. Copying, assigning the raw pointer and moving must each leave the
    // count at 1.
    h = h;
    h.Assign(h.Get());
    h = std::move(h);
    EXPECT_EQ(h.Get(), note);
    EXPECT_EQ(note->GetRefCount(), 1);
    EXPECT_EQ(g_alive, 1);
}

TEST_F(ObjRefHolderTest, ReplacingAndConverting)
{
    ObjRefHolder<CFancyNote> fancy(new CFancyNote);
    ObjRefHolder<CNote> h(new CNote);
    // The plain note loses its only reference and dies, taking g_alive from 2 to 1. The temporary
    // is gone by the end of the statement, so the two references left are those of fancy and h.
    h = ObjRefHolder<CNote>(fancy);
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(fancy->GetRefCount(), 2);
    EXPECT_TRUE(h == fancy.Get());
    h = nullptr;
    EXPECT_EQ(fancy->GetRefCount(), 1);

    // Detach gives up the pointer without releasing it and Attach takes it without adding a
    // reference, so the count stays 1 and again becomes the owner.
    CFancyNote* raw = fancy.Detach();
    ObjRefHolder<CFancyNote> again;
    again.Attach(raw);
    EXPECT_EQ(raw->GetRefCount(), 1);
}

TEST_F(ObjRefHolderTest, ArrayOfHoldersKeepsCountsOverGrowth)
{
    // The raw pointer holds no reference; once the list is filled, its elements alone keep the
    // note alive.
    auto* note = new CNote;
    {
        Array<ObjRefHolder<CNote>> list;
        for (int i = 0; i < 40; ++i)
            list.Add(ObjRefHolder<CNote>(note));
        // Each temporary has released its reference by now, and moving the elements to larger
        // storage must neither add nor lose one.
        EXPECT_EQ(note->GetRefCount(), 40);
        // Slots beyond the count are null holders.
        for (int i = list.GetCount(); i < list.GetCapacity(); ++i)
            ASSERT_FALSE(list.GetData()[i]);
        list.RemoveAt(0, 10);
        EXPECT_EQ(note->GetRefCount(), 30);
        // Drops the remaining 30 references and so deletes the note while the list still exists;
        // note dangles from here on.
        list.RemoveAll();
        EXPECT_EQ(g_alive, 0);
    }
}
