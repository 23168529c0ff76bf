// CPieceLinearFunc editors: ordered insertion with refusal of equal keys, stable sorting by
// argument or value, replacing, removing runs, and the reference the editor holds.
#include "foundation/CPieceLinearFuncEditor.h"

#include "foundation/ObjRefHolder.h"

#include "PieceLinearFuncTestTables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <vector>

namespace
{
using TPoint = CPieceLinearFunc::TPoint;
using Points = std::vector<TPoint>;
using CByArgument = CPieceLinearFunc::CEditorSortByArgument;
using CByValue = CPieceLinearFunc::CEditorSortByValue;

// NaN compares unequal even to itself, so points holding it are checked with std::isnan and not
// with ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Points PointsOf(const CPieceLinearFunc::CEditor& editor)
{
    Points out;
    for (int i = 0; i < editor.GetCount(); ++i)
        out.push_back(*editor.GetPoint(i));
    return out;
}

/// An editor of the given kind, bound to a fresh function of these points.
template <class TEditor> ObjRefHolder<TEditor> Bind(std::initializer_list<TPoint> points)
{
    // The holder returned by MakePieceLinearFunc is a temporary that ends with the SetFunc
    // statement. From then on the editor's own reference keeps the function alive, so tests need
    // to hold only the editor.
    ObjRefHolder<TEditor> editor(new TEditor);
    editor->SetFunc(MakePieceLinearFunc(points).Get());
    return editor;
}
} // namespace

TEST(CPieceLinearFuncEditor, BindingSortsStablyByTheEditorsKey)
{
    // Points {1, 3} and {3, 3} share the value 3 and must stay in that order after the sort.
    const auto byValue = Bind<CByValue>({{1, 3}, {2, 1}, {3, 3}, {4, 2}});
    EXPECT_EQ(PointsOf(*byValue), (Points{{2, 1}, {4, 2}, {1, 3}, {3, 3}}));

    // Equal keys are kept, in their order; NaN keys go last.
    const auto byArgument = Bind<CByArgument>({{5, 1}, {kNaN, 9}, {2, 2}, {5, 0}, {-1, 3}});
    const Points sorted = PointsOf(*byArgument);
    ASSERT_EQ(sorted.size(), 5u);
    // The last point is left out of the comparison because its NaN argument would never compare
    // equal; it is checked on its own below.
    EXPECT_EQ(Points(sorted.begin(), sorted.end() - 1), (Points{{-1, 3}, {2, 2}, {5, 1}, {5, 0}}));
    EXPECT_TRUE(std::isnan(sorted.back().argument));
}

TEST(CPieceLinearFuncEditor, InsertPointKeepsOrderAndRefusesEqualKeys)
{
    struct Case
    {
        const char* name;
        TPoint point;
        // Where the point ends up, or -1 when it is refused: 60 goes between 50 and 90, at index
        // 2.
        int index;
    };
    const Case byArgument[] = {
        {"equal argument", {50, 1}, -1},    {"between", {60, 1}, 2},
        {"before all", {5, 1}, 0},          {"after all", {95, 1}, 3},
        {"equal to the last", {90, 5}, -1}, {"NaN", {kNaN, 1}, -1},
    };
    for (const Case& c : byArgument)
    {
        SCOPED_TRACE(c.name);
        // Bound anew for each case, so an accepted point can't shift the indexes of the next case.
        const auto editor = Bind<CByArgument>({{10, 0}, {50, 0}, {90, 0}});
        EXPECT_EQ(editor->InsertPoint(c.point), c.index);
        EXPECT_EQ(editor->GetCount(), c.index < 0 ? 3 : 4);
        if (c.index >= 0)
        {
            EXPECT_EQ(*editor->GetPoint(c.index), c.point);
        }
    }

    // The value editor orders by value, whatever the arguments.
    const auto byValue = Bind<CByValue>({{0, 10}, {0, 50}});
    // The argument 7 is new, but the key here is the value, and 50 is already taken.
    EXPECT_EQ(byValue->InsertPoint({7, 50}), -1);
    EXPECT_EQ(byValue->InsertPoint({-3, 30}), 1);
    EXPECT_EQ(PointsOf(*byValue), (Points{{0, 10}, {-3, 30}, {0, 50}}));

    // A table whose damaged point was sorted last still takes numbers before it.
    const auto withNaN = Bind<CByArgument>({{kNaN, 0}, {1, 0}});
    // Binding has moved the NaN point to index 1, so 2 is placed after 1 and before the NaN.
    EXPECT_EQ(withNaN->InsertPoint({2, 0}), 1);
    EXPECT_EQ(withNaN->InsertPoint({0, 0}), 0);
}

TEST(CPieceLinearFuncEditor, ReplacePoint)
{
    const auto editor = Bind<CByArgument>({{10, 1}, {20, 2}, {30, 3}});
    // The old point is taken out first, and the result is an index in the table as it then stands:
    // without 10, the key 25 falls between 20 and 30, at index 1.
    EXPECT_EQ(editor->ReplacePoint(0, {25, 9}), 1);
    EXPECT_EQ(PointsOf(*editor), (Points{{20, 2}, {25, 9}, {30, 3}}));
    // Its own key is free again once the point is out.
    EXPECT_EQ(editor->ReplacePoint(1, {25, 8}), 1);
    // A refused point puts the old one back at its index.
    EXPECT_EQ(editor->ReplacePoint(1, {30, 7}), -1);
    // A NaN key is refused here just as in InsertPoint, and {20, 2} stays at index 0.
    EXPECT_EQ(editor->ReplacePoint(0, {kNaN, 7}), -1);
    EXPECT_EQ(PointsOf(*editor), (Points{{20, 2}, {25, 8}, {30, 3}}));

    // A bad index throws, unlike a refused key, which returns -1. The table keeps its three points
    // either way.
    EXPECT_THROW(editor->ReplacePoint(3, {1, 1}), std::out_of_range);
    EXPECT_THROW(editor->ReplacePoint(-1, {1, 1}), std::out_of_range);
    EXPECT_EQ(editor->GetCount(), 3);
}

TEST(CPieceLinearFuncEditor, RemovePoints)
{
    struct Case
    {
        // The run covers indexes start to start + n - 1, and only the part inside the table is
        // removed. Start -2 with n 3 covers -2, -1 and 0, so just the first point goes; start -3
        // with n 3 ends before index 0 and removes nothing.
        int start, n;
        Points left;
    };
    // The INT_MAX rows hold the clipping to its result where start + n does not fit in an int: 1 +
    // INT_MAX must still mean "everything from index 1 on".
    const Case cases[] = {
        {-2, 3, {{2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {2, 10, {{1, 0}, {2, 0}}},
        {1, 2, {{1, 0}, {4, 0}, {5, 0}}},
        {0, 5, {}},
        {0, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {2, -1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {-3, 3, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {5, 1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {1, INT_MAX, {{1, 0}}},
        {INT_MAX, INT_MAX, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {INT_MIN, INT_MAX, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", n " << c.n);
        const auto editor = Bind<CByArgument>({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
        editor->RemovePoints(c.start, c.n);
        EXPECT_EQ(PointsOf(*editor), c.left);
    }
}

TEST(CPieceLinearFuncEditor, SetArgumentDoesNotSort)
{
    const auto editor = Bind<CByArgument>({{1, 5}, {2, 6}});
    // Only the argument changes and the point keeps its index, so the table is now out of the
    // editor's order, with 10 before 2.
    editor->SetArgument(0, 10);
    EXPECT_EQ(PointsOf(*editor), (Points{{10, 5}, {2, 6}}));
    // Past the end, the setter throws while GetPoint returns null.
    EXPECT_THROW(editor->SetArgument(2, 0), std::out_of_range);
    EXPECT_EQ(editor->GetPoint(2), nullptr);
    EXPECT_EQ(editor->GetPoint(-1), nullptr);
}

TEST(CPieceLinearFuncEditor, HoldsOneReferenceToItsFunction)
{
    // Given in descending order, so that the sort done by binding can be seen through this holder
    // as well.
    const auto first = MakePieceLinearFunc({{2, 0}, {1, 0}});
    const auto second = MakePieceLinearFunc({{3, 0}});
    {
        const ObjRefHolder<CByArgument> editor(new CByArgument);
        editor->SetFunc(first.Get());
        // One reference is the local holder's, the other the editor's.
        EXPECT_EQ(first->GetRefCount(), 2);
        EXPECT_EQ(first->GetPoints()[0].argument, 1); // sorted in place, for every holder
        // Binding the same function again must leave the count at 2: an extra reference would leak
        // it, and one too few would free it early.
        editor->SetFunc(first.Get());
        EXPECT_EQ(first->GetRefCount(), 2);
        editor->SetFunc(second.Get());
        // Binding another function gives up the reference to the old one; the end of the scope
        // does the same for the second.
        EXPECT_EQ(first->GetRefCount(), 1);
        EXPECT_EQ(second->GetRefCount(), 2);
    }
    EXPECT_EQ(second->GetRefCount(), 1);

    // The editor may keep the last reference: the function lives as long as it does.
    const ObjRefHolder<CByValue> editor(new CByValue);
    // The temporary holder is gone after this statement, which leaves the editor's reference as
    // the only one.
    editor->SetFunc(MakePieceLinearFunc({{1, 1}}).Get());
    ASSERT_EQ(editor->GetFunc()->GetRefCount(), 1);
    EXPECT_EQ(editor->GetCount(), 1);
}

TEST(CPieceLinearFuncEditor, UnboundEditorChangesNothing)
{
    const ObjRefHolder<CByArgument> editor(new CByArgument);
    EXPECT_EQ(editor->GetCount(), 0);
    EXPECT_EQ(editor->GetPoint(0), nullptr);
    EXPECT_EQ(editor->InsertPoint({1, 1}), -1);
    // Neither this call nor Sort returns a result, so the test is that they run without a function
    // to work on.
    editor->RemovePoints(0, 3);
    editor->Sort();
    editor->SetFunc(MakePieceLinearFunc({{1, 1}}).Get());
    // Passing null unbinds the editor, which then answers as it did before it was first bound.
    editor->SetFunc(nullptr);
    EXPECT_EQ(editor->GetFunc(), nullptr);
    EXPECT_EQ(editor->GetCount(), 0);
}
