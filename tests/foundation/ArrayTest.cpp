// Array: the growth rule, exact reservation, clamped insertion, string slots, removal and
// the array left unchanged when new storage cannot be had.
#include "foundation/Array.h"

#include "platform/CString.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace
{

// The tests fill arrays with consecutive numbers, change them through one operation and compare
// the elements as a plain vector, together with the count and the capacity. Growth on demand takes
// the largest of 16, twice the capacity and the need, while Reserve and Assign take exact sizes.
// Further tests insert an array or an element into its own array, where the source lies in the
// storage being shifted or replaced. The last ones make the construction of new slots fail and
// check that the array is as before.
Array<int> Iota(int n, int first = 0)
{
    Array<int> a;
    for (int i = 0; i < n; ++i)
        a.Add(first + i);
    return a;
}

// Takes the elements up to the count, not the capacity, so unused slots have no part in the
// comparison.
std::vector<int> Values(const Array<int>& a)
{
    return std::vector<int>(a.begin(), a.end());
}

} // namespace

TEST(ArrayTest, AddGrowsByTheGrowthRule)
{
    struct Case
    {
        int adds;
        int capacity;
    } cases[] = {{0, 0}, {1, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 64}, {65, 128}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.adds);
        // Builds the array in a lambda so that the checks below read it through a const object.
        // Add returns the element, not its index: the second call gives 3, not 1.
        const Array<int> a = [&]
        {
            Array<int> r;
            for (int i = 0; i < c.adds; ++i)
                EXPECT_EQ(r.Add(i * 3), i * 3);
            return r;
        }();
        EXPECT_EQ(a.GetCount(), c.adds);
        EXPECT_EQ(a.GetSize(), c.adds);
        EXPECT_EQ(a.GetCapacity(), c.capacity);
        // An array allocates nothing before its first element, so null data and a capacity of 0 go
        // together.
        EXPECT_EQ(a.GetData() == nullptr, c.capacity == 0);
        for (int i = 0; i < c.adds; ++i)
            ASSERT_EQ(a[i], i * 3);
    }
}

TEST(ArrayTest, EnsureCapacityAppliesTheGrowthRule)
{
    struct Case
    {
        int before; // capacity reached by adding one element (0: untouched array)
        int ensure;
        int capacity;
    } cases[] = {
        {16, 100, 100},             // needs more than twice: exactly the need
        {16, 20, 32},               // twice the capacity
        {16, 16, 16},               // enough already
        {16, -1, 16},   {0, 5, 16}, // the first allocation holds at least 16
        {0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.before << " ensure " << c.ensure);
        Array<int> a;
        if (c.before)
            a.Add(7);
        // With a capacity of 16, a need of 20 gives 2 * 16 = 32, and a need of 100 is above 32 and
        // is taken as it is. A negative need changes nothing.
        a.EnsureCapacity(c.ensure);
        EXPECT_EQ(a.GetCapacity(), c.capacity);
        EXPECT_EQ(a.GetCount(), c.before ? 1 : 0);
        if (c.before)
        {
            EXPECT_EQ(a[0], 7);
        }
    }
}

TEST(ArrayTest, ReserveGivesExactlyWhatIsAskedAboveTheCapacity)
{
    struct Case
    {
        int elements;
        int reserve;
        int capacity;
    } cases[] = {{10, 16, 16}, {10, 3, 16}, {10, 20, 20}, {10, 1000, 1000}, {0, 5, 5}, {0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.elements << " reserve " << c.reserve);
        Array<int> a = Iota(c.elements);
        // Neither the doubling nor the minimum of 16 applies: 20 gives 20 where EnsureCapacity
        // would give 32, and 5 on an untouched array gives 5. A smaller number does not shrink the
        // storage.
        a.Reserve(c.reserve);
        EXPECT_EQ(a.GetCapacity(), c.capacity);
        EXPECT_EQ(Values(a), Values(Iota(c.elements)));
    }
}

TEST(ArrayTest, AssignCopiesIntoTheCapacityOrExactlyNewStorage)
{
    struct Case
    {
        int target;
        int source;
        int capacity;
    } cases[] = {
        // The target's capacity (16 for up to 16 elements) holds the source: it stays.
        {10, 3, 16}, {3, 16, 16}, {10, 0, 16},
        // Too small: new storage of exactly the source's count.
        {3, 17, 17}, {0, 5, 5}, {0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.target << " from " << c.source);
        // Starts at 100 so that no old element equals a new one and a leftover would show.
        Array<int> a = Iota(c.target, 100);
        const Array<int> source = Iota(c.source);
        a.Assign(source);
        EXPECT_EQ(a.GetCapacity(), c.capacity);
        EXPECT_EQ(Values(a), Values(source));
    }
    Array<int> self = Iota(5);
    // The source is also the target, so its elements must not be cleared before they are copied.
    self.Assign(self);
    EXPECT_EQ(Values(self), Values(Iota(5)));
    EXPECT_EQ(self.GetCapacity(), 16);
}

TEST(ArrayTest, InsertAtClampsTheIndex)
{
    struct Case
    {
        int index;
        std::vector<int> want;
    } cases[] = {
        {-5, {9, 0, 1, 2}}, {0, {9, 0, 1, 2}},  {1, {0, 9, 1, 2}},
        {3, {0, 1, 2, 9}},  {99, {0, 1, 2, 9}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        Array<int> a = Iota(3);
        // An index below 0 becomes 0, and one above the count becomes the count: 99 acts as 3 and
        // appends.
        a.InsertAt(c.index, 9);
        EXPECT_EQ(Values(a), c.want);
    }
}

TEST(ArrayTest, InsertAtGrowsWhenFull)
{
    Array<int> a = Iota(16);
    ASSERT_EQ(a.GetCapacity(), 16);
    // Elements 4 to 15 move up by one while the storage is replaced, so both sides of the gap are
    // checked, down to the old last element at 16.
    a.InsertAt(4, -1);
    EXPECT_EQ(a.GetCapacity(), 32);
    EXPECT_EQ(a.GetCount(), 17);
    EXPECT_EQ(a[3], 3);
    EXPECT_EQ(a[4], -1);
    EXPECT_EQ(a[5], 4);
    EXPECT_EQ(a[16], 15);
}

TEST(ArrayTest, InsertArrayKeepsOrderAndClampsTheIndex)
{
    struct Case
    {
        int index;
        std::vector<int> want;
    } cases[] = {
        {-5, {7, 8, 0, 1, 2}},
        {1, {0, 7, 8, 1, 2}},
        {3, {0, 1, 2, 7, 8}},
        {50, {0, 1, 2, 7, 8}},
    };
    const Array<int> other = Iota(2, 7);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        Array<int> a = Iota(3);
        a.InsertAt(c.index, other);
        EXPECT_EQ(Values(a), c.want);
    }
}

TEST(ArrayTest, InsertArrayGrowsOnceToTheNeed)
{
    Array<int> a = Iota(10);
    // The gap takes slots 5 to 34, so 129, the last inserted value, is at 34 and the old element 5
    // at 35.
    a.InsertAt(5, Iota(30, 100));
    EXPECT_EQ(a.GetCapacity(), 40); // 10 + 30 is more than twice 16
    ASSERT_EQ(a.GetCount(), 40);
    EXPECT_EQ(a[4], 4);
    EXPECT_EQ(a[5], 100);
    EXPECT_EQ(a[34], 129);
    EXPECT_EQ(a[35], 5);

    Array<int> b = Iota(2);
    // An array without storage as the source: nothing is inserted and its null data must not be
    // read.
    b.InsertAt(0, Array<int>());
    EXPECT_EQ(Values(b), (std::vector<int>{0, 1}));
}

TEST(ArrayTest, InsertingTheArrayIntoItselfDoublesIt)
{
    Array<int> a = Iota(16);
    // 16 + 16 needs new storage. The result is 0 to 7, then the whole old array 0 to 15, then 8 to
    // 15.
    a.InsertAt(8, a);
    ASSERT_EQ(a.GetCount(), 32);
    EXPECT_EQ(a[7], 7);
    EXPECT_EQ(a[8], 0);
    EXPECT_EQ(a[23], 15);
    EXPECT_EQ(a[24], 8);

    Array<CString> s;
    s.Add("x");
    s.Add("y");
    // Two elements fit the capacity of 16, so this happens in place. Opening the gap moves "y"
    // from slot 1 to slot 3, and the copy must take it from there or from a copy made before; slot
    // 1 no longer holds the source.
    s.InsertAt(1, s);
    ASSERT_EQ(s.GetCount(), 4);
    EXPECT_EQ(s[0], "x");
    EXPECT_EQ(s[1], "x");
    EXPECT_EQ(s[2], "y");
    EXPECT_EQ(s[3], "y");
}

TEST(ArrayTest, AddingOwnElementWhileGrowing)
{
    // The element added is itself in the storage that the growth frees.
    Array<CString> s;
    for (int i = 0; i < 16; ++i)
        s.Add(FormatString("long enough to live on the heap %d", i));
    // The 16 slots are full, so the argument refers to the storage being replaced and must be
    // copied before that storage goes.
    s.Add(s[3]);
    // No growth this time, but the shift moves slot 16 to 17, so the reference would then see
    // another string. The value must be taken before the shift.
    s.InsertAt(0, s[16]);
    ASSERT_EQ(s.GetCount(), 18);
    EXPECT_EQ(s[0], "long enough to live on the heap 3");
    EXPECT_EQ(s[17], "long enough to live on the heap 3");
}

TEST(ArrayTest, StringArrayKeepsStringsAndEmptySlots)
{
    Array<CString> s;
    for (int i = 0; i < 40; ++i)
        s.Add(FormatString("name %d", i));
    ASSERT_EQ(s.GetCapacity(), 64);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(s[i], FormatString("name %d", i));
    // Slots above the count are constructed as well and must hold empty strings. The pointer stays
    // usable after RemoveAt, which keeps the storage.
    const CString* slots = s.GetData();
    for (int i = s.GetCount(); i < s.GetCapacity(); ++i)
        ASSERT_TRUE(slots[i].IsEmpty()) << i;

    s.RemoveAt(10, 5);
    EXPECT_EQ(s.GetCount(), 35);
    EXPECT_EQ(s[10], "name 15");
    // The last five slots are vacated when the elements close up, and must not keep their old
    // strings.
    for (int i = s.GetCount(); i < 40; ++i)
        EXPECT_TRUE(slots[i].IsEmpty()) << "freed slot " << i;
}

TEST(ArrayTest, RemoveAtClipsToTheElementsPresent)
{
    struct Case
    {
        int index;
        int n;
        std::vector<int> want;
    } cases[] = {
        {0, 1, {1, 2, 3, 4}},    {2, 2, {0, 1, 4}},        {4, 1, {0, 1, 2, 3}},
        {3, 99, {0, 1, 2}},      {5, 1, {0, 1, 2, 3, 4}},  {-2, 3, {1, 2, 3, 4}},
        {1, 0, {0, 1, 2, 3, 4}}, {1, -3, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.index << ", " << c.n);
        Array<int> a = Iota(5);
        // The range is cut to the elements present instead of being moved: -2 with 3 covers -2, -1
        // and 0, so only element 0 goes. A count of 0 or less removes nothing.
        a.RemoveAt(c.index, c.n);
        EXPECT_EQ(Values(a), c.want);
        EXPECT_EQ(a.GetCapacity(), 16);
    }
}

TEST(ArrayTest, RemoveAllKeepsTheStorage)
{
    Array<int> a = Iota(20);
    const int* storage = a.GetData();
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetCapacity(), 32);
    a.Add(5);
    // The same address shows that the emptied array filled its old slots again.
    EXPECT_EQ(a.GetData(), storage);
}

TEST(ArrayTest, CopyAndMove)
{
    Array<CString> a;
    a.Add("one");
    a.Add("two");
    Array<CString> copy(a);
    // Changing the copy must leave the source alone, so the two cannot share storage.
    copy[0] = "changed";
    EXPECT_EQ(a[0], "one");
    EXPECT_EQ(copy.GetCount(), 2);

    copy = a;
    EXPECT_EQ(copy[0], "one");

    Array<CString> moved(std::move(copy));
    EXPECT_EQ(moved.GetCount(), 2);
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(copy.GetData(), nullptr);
    copy.Add("usable"); // a moved-from array starts again from nothing
    EXPECT_EQ(copy.GetCapacity(), 16);
}

namespace
{

/// An element whose default construction fails on demand, standing in for storage that
/// cannot be allocated.
struct Fragile
{
    // Shared by all elements and not reset by a throw: while it is true, each default construction
    // fails until the test sets it back.
    static inline bool failNext = false;
    Fragile()
    {
        if (failNext)
            throw std::bad_alloc();
    }
    // Does not look at failNext, so building the argument Fragile(99) succeeds and the exception
    // comes from the slots of the new storage.
    Fragile(int v) : value(v) {}
    int value = 0;
};

} // namespace

TEST(ArrayTest, FailedGrowthLeavesTheArrayUnchanged)
{
    Array<Fragile> a;
    // Fills the 16 slots exactly, so any further element needs new storage. The cases share this
    // array, each starting from what the failure before it left.
    for (int i = 0; i < 16; ++i)
        a.Add(Fragile(i));
    struct Case
    {
        const char* what;
        void (*grow)(Array<Fragile>&);
    } cases[] = {
        {"Add", [](Array<Fragile>& x) { x.Add(Fragile(99)); }},
        {"InsertAt", [](Array<Fragile>& x) { x.InsertAt(0, Fragile(99)); }},
        {"EnsureCapacity", [](Array<Fragile>& x) { x.EnsureCapacity(17); }},
        {"Reserve", [](Array<Fragile>& x) { x.Reserve(17); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Fragile::failNext = true;
        EXPECT_THROW(c.grow(a), std::bad_alloc);
        // Cleared before the checks and the next case. EXPECT_THROW does not leave the loop when
        // it fails, so this line runs in that case too.
        Fragile::failNext = false;
        EXPECT_EQ(a.GetCount(), 16);
        EXPECT_EQ(a.GetCapacity(), 16);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(a[i].value, i);
    }
}
