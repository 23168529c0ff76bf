// TQuantityDef: adding and removing units with the selection rules, copying into an emptied
// quantity, and reading the archive form: left-out units, bad selections and bad counts.
#include "foundation/TQuantityDef.h"

#include "UnitsArchiveBytes.h"
#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
// Gives the unit an empty text. Set refuses a zero, infinite or NaN factor. A refusal here fails
// the test but the default unit is still returned, so callers must pass valid scales. EXPECT_TRUE
// is used because the ASSERT macros cannot be used in a function that returns a value.
std::unique_ptr<TUnitDef> Unit(const char* name, double factor, double offset = 0.0)
{
    auto unit = std::make_unique<TUnitDef>();
    const CString text;
    EXPECT_TRUE(unit->Set(name, &text, factor, offset));
    return unit;
}

/// A quantity with units "a", "b", "c" (factors 1, 2, 3).
std::unique_ptr<TQuantityDef> ThreeUnits(int selected)
{
    auto quantity = std::make_unique<TQuantityDef>("Q");
    quantity->AddUnit(Unit("a", 1.0));
    quantity->AddUnit(Unit("b", 2.0));
    quantity->AddUnit(Unit("c", 3.0));
    // Comes after the units are added because an index at or beyond the unit count is refused.
    // Callers may therefore pass 0 to 2.
    EXPECT_TRUE(quantity->SetSelectedIndex(selected));
    return quantity;
}

// Joins the names in index order with no separator, so one string comparison checks count, order
// and identity together. One-letter names keep the result unambiguous.
std::string Names(const TQuantityDef& quantity)
{
    std::string names;
    for (int i = 0; i < quantity.GetUnitCount(); ++i)
        names += quantity.GetUnit(i)->GetName().str();
    return names;
}
} // namespace

TEST(TQuantityDefTest, AddUnitTakesUnitsInOrderAndRefusesNull)
{
    TQuantityDef quantity("Length");
    EXPECT_EQ(quantity.GetSelectedUnit(), nullptr);
    EXPECT_TRUE(quantity.AddUnit(Unit("mm", 0.001)));
    EXPECT_TRUE(quantity.AddUnit(Unit("m", 1.0)));
    // A null unit must not take a slot: Names would otherwise dereference it in the next check.
    EXPECT_FALSE(quantity.AddUnit(nullptr));
    EXPECT_EQ(Names(quantity), "mmm");
    // Nothing has called SetSelectedIndex, so the first unit added is the selected one.
    EXPECT_EQ(quantity.GetSelectedUnit()->GetName(), "mm");
    // The whole name has to match: "mm" at index 0 also begins with "m", yet the answer is 1. Case
    // counts as well, so "M" is not found and gives -1.
    EXPECT_EQ(quantity.FindUnit("m"), 1);
    EXPECT_EQ(quantity.FindUnit("M"), -1);
    // Index 2 equals the unit count, the first index past the end; it gives null, as a negative
    // one does.
    EXPECT_EQ(quantity.GetUnit(2), nullptr);
    EXPECT_EQ(quantity.GetUnit(-1), nullptr);
}

TEST(TQuantityDefTest, SelectionStaysWithinTheUnits)
{
    // Starts at 1, not 0, so that a refused call that reset the selection to the first unit would
    // be noticed.
    auto quantity = ThreeUnits(1);
    EXPECT_FALSE(quantity->SetSelectedIndex(3));
    EXPECT_FALSE(quantity->SetSelectedIndex(-1));
    EXPECT_EQ(quantity->GetSelectedIndex(), 1);
    EXPECT_TRUE(quantity->SetSelectedIndex(2));
    EXPECT_EQ(quantity->GetSelectedUnit()->GetName(), "c");
}

TEST(TQuantityDefTest, RemoveUnitMovesLaterUnitsAndClampsTheSelection)
{
    // The selection is kept as an index, not tied to a unit. With "b" selected at 1, removing
    // index 0 moves "c" down to 1, so "c" becomes selected. With "c" selected at 2, the same
    // removal leaves two units, so index 2 is lowered to 1, which is "c" again.
    struct Case
    {
        int selected;
        int remove;
        const char* names;
        int selectedAfter;
    } cases[] = {
        {0, 1, "ac", 0},  // a selection before the removed unit stays
        {1, 0, "bc", 1},  // the index stays, so the next unit is now selected
        {2, 2, "ab", 1},  // beyond the last: the last
        {2, 0, "bc", 1},  // two units left: the last
        {1, 3, "abc", 1}, // invalid indexes change nothing
        {1, -1, "abc", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " remove " << c.remove);
        // Each case needs a fresh quantity, since RemoveUnit changes both the units and the
        // selection.
        auto quantity = ThreeUnits(c.selected);
        quantity->RemoveUnit(c.remove);
        EXPECT_EQ(Names(*quantity), c.names);
        EXPECT_EQ(quantity->GetSelectedIndex(), c.selectedAfter);
    }
}

TEST(TQuantityDefTest, RemovingEveryUnitLeavesNoSelectedUnit)
{
    auto quantity = ThreeUnits(0);
    // Index 0 is removed three times because the later units move down after each removal: "a"
    // goes first, then "b", then "c".
    quantity->RemoveUnit(0);
    quantity->RemoveUnit(0);
    quantity->RemoveUnit(0);
    EXPECT_EQ(quantity->GetUnitCount(), 0);
    // With no units there is no last index to fall back to, so the selection becomes -1 and
    // GetSelectedUnit gives null.
    EXPECT_EQ(quantity->GetSelectedIndex(), -1);
    EXPECT_EQ(quantity->GetSelectedUnit(), nullptr);
}

TEST(TQuantityDefTest, BackupAndRestoreThroughCopyFrom)
{
    auto edited = ThreeUnits(2);
    TQuantityDef backup;
    // Both calls to CopyFrom in this test go into a quantity that has just been emptied.
    backup.RemoveAllUnits();
    backup.CopyFrom(*edited);
    EXPECT_EQ(backup.GetName(), "Q");
    EXPECT_EQ(Names(backup), "abc");
    EXPECT_EQ(backup.GetSelectedIndex(), 2);

    // The copies are the backup's own.
    ASSERT_TRUE(edited->GetUnit(0)->Set("z", nullptr, 9.0, 0.0));
    // Removing "b" also lowers the selection of the edited quantity from 2 to 1, so the restore
    // below has a name list, a factor and a selection to bring back.
    edited->RemoveUnit(1);
    EXPECT_EQ(Names(backup), "abc");
    EXPECT_EQ(backup.GetUnit(0)->GetFactor(), 1.0);

    edited->RemoveAllUnits();
    EXPECT_EQ(edited->GetUnitCount(), 0);
    edited->CopyFrom(backup);
    EXPECT_EQ(Names(*edited), "abc");
    // Factor 3 belongs to "c" at index 2, which shows that the selection came back along with the
    // units.
    EXPECT_EQ(edited->GetSelectedUnit()->GetFactor(), 3.0);
}

TEST(TQuantityDefTest, ArchiveFormAgainstBytes)
{
    auto quantity = ThreeUnits(1);
    // The stored order is name, selected index, unit count, then the units. The same bytes serve
    // as the expected output of Write and as the input of Read, so both directions are held to one
    // form.
    const Bytes expected = CByteBuilder()
                               .String("Q")
                               .Int(1)
                               .Int(3)
                               .Append(UnitBytes("a", "", 1.0, 0.0))
                               .Append(UnitBytes("b", "", 2.0, 0.0))
                               .Append(UnitBytes("c", "", 3.0, 0.0))
                               .Get();
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { quantity->Write(ar); }), expected);

    // Reading replaces the units held before.
    TQuantityDef read("old");
    read.AddUnit(Unit("x", 5.0));
    EXPECT_EQ(LoadBytes(expected, [&](CArchive& ar) { read.Read(ar); }), 0u);
    EXPECT_EQ(read.GetName(), "Q");
    EXPECT_EQ(Names(read), "abc");
    EXPECT_EQ(read.GetSelectedIndex(), 1);
}

TEST(TQuantityDefTest, StoredUnitsWithRefusedScalesAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each left-out unit before the stored selection lowers it by one. For factors 0, NaN, 3, 0
    // and selection 2, two units before it are dropped, so 2 becomes 0 and still names "c". When
    // the selected unit itself is dropped, or the stored index names no unit, the result is 0,
    // even if no units are left.
    struct Case
    {
        std::vector<double> factors; // units named "a", "b", ... in order
        int storedSelection;
        const char* names;
        int selected;
    } cases[] = {
        {{1, 0, 3}, 2, "ac", 1},     // the selection moves down with its unit
        {{1, 0, 3}, 0, "ac", 0},     // a selection before the gap stays
        {{1, 0, 3}, 1, "ac", 0},     // the selected unit itself is gone: the first
        {{0, nan, 3, 0}, 2, "c", 0}, // several left out
        {{0, 0}, 1, "", 0},          // none left
        {{1, 2, 3}, 7, "abc", 0},    // a selection naming no unit: the first
        {{1, 2, 3}, -4, "abc", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.names << " " << c.storedSelection);
        CByteBuilder bytes;
        // The count covers all stored units, including those that Read will drop. The bytes are
        // built by hand because Set refuses such factors, so a TUnitDef could not be made to write
        // them.
        bytes.String("Q").Int(c.storedSelection).Int(static_cast<int>(c.factors.size()));
        char name = 'a';
        // Names follow the stored position, so the surviving letters show which units were
        // dropped.
        for (const double factor : c.factors)
            bytes.Append(UnitBytes(std::string(1, name++), "", factor, 0.0));
        TQuantityDef read;
        EXPECT_EQ(LoadBytes(bytes.Get(), [&](CArchive& ar) { read.Read(ar); }), 0u);
        EXPECT_EQ(Names(read), c.names);
        EXPECT_EQ(read.GetSelectedIndex(), c.selected);
        for (int i = 0; i < read.GetUnitCount(); ++i)
            EXPECT_TRUE(TUnitDef::IsValidScale(read.GetUnit(i)->GetFactor(), 0.0));
    }
}

TEST(TQuantityDefTest, BadUnitCountsRaiseAndLeaveTheQuantityAlone)
{
    // Each case is followed by the bytes of one unit. With a count of 2 the first unit reads well
    // and the second meets the end of the data, so the units already read must not reach the
    // quantity before the whole list is in.
    struct Case
    {
        std::int32_t count;
        int cause;
    } cases[] = {
        {-1, CArchiveException::genericException},
        {0x7FFFFFFF, CArchiveException::endOfFile}, // refused before anything is allocated
        {2, CArchiveException::endOfFile},          // only one unit follows
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        const Bytes bytes = CByteBuilder()
                                .String("Q")
                                .Int(0)
                                .Int(c.count)
                                .Append(UnitBytes("a", "", 1.0, 0.0))
                                .Get();
        // Three units with selection 2 differ from the stored single unit with selection 0, so a
        // partly applied read would show in the checks below.
        auto quantity = ThreeUnits(2);
        try
        {
            LoadBytes(bytes, [&](CArchive& ar) { quantity->Read(ar); });
            // ADD_FAILURE does not return from the test, so the state checks and the remaining
            // cases still run.
            ADD_FAILURE() << "no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_EQ(Names(*quantity), "abc");
        EXPECT_EQ(quantity->GetSelectedIndex(), 2);
    }
}
