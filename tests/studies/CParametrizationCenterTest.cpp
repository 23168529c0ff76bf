// The parametric study: its stored form against hand-built bytes, the row edits, the case
// map made from the rows' values, the undo history and the rows that leave with a node.
#include "studies/CParametrizationCenter.h"

#include "model/IModelDocument.h"
#include "model/tree/CNodeObj.h"

#include "tests/document/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace settings_bytes;

// The row comes from an append at -1, so it has a parameter of its own and the values written here
// reach no other row.
COptCaseInstance* AddRow(CParametrizationCenter& study, CNodeObj* object, int property,
                         std::vector<double> values)
{
    COptCaseInstance* row = study.InsertRow(-1, nullptr);
    row->SetObject(object);
    row->SetProperty(property);
    row->GetParameter()->values = std::move(values);
    return row;
}

// Gives one value per part, in part order. A row without values adds no part, so a position here
// can differ from the row's index.
std::vector<double> ValuesOfCase(const COptCenterCase& item)
{
    std::vector<double> values;
    for (const auto& part : item.parts)
        values.push_back(part->value);
    return values;
}

TEST(CParametrizationCenterTest, StoredFormByteForByte)
{
    CParametrizationCenter study;
    AddRow(study, nullptr, 3, {0.5, 1.5});
    study.BuildCases("box");
    // Makes the two stored cases differ in state as well as value: in the bytes below, the integer
    // just before the name is 1 for box-1.hcc and 0 for box-2.hcc.
    study.GetCase(1)->status = COptCenterCase::kNotRunnable;
    study.GetColumnWidths() = {1440, 720};

    // Int(2) is the value count and must match the two doubles after it.
    const Bytes parameter = Cat({NewClass("CCmdParameter", 0), Text(""), Int(-1), Int(2),
                                 Dbl(0.5), Dbl(1.5), Int(0), Int(0), Text(""), Int(0)});
    // Class and object indices: study 1-2, row 3-4, parameter 5-6, case 7-8, part 9-10.
    const Bytes expected = Cat(
        {NewClass("CParametrizationCenter", 0), Int(1), NewClass("COptCaseInstance", 0), Null(),
         Int(3), parameter, Int(2), NewClass("COptCenterCase", 3), Int(1),
         NewClass("COptCenterCasePart", 0), Null(), Int(3), Dbl(0.5), Int(0), Int(1),
         Text("box-1.hcc"), Int(0), Dbl(std::numeric_limits<double>::max()), Dbl(0.0), Int(0),
         OldClass(7), Int(1), OldClass(9), Null(), Int(3), Dbl(1.5), Int(0), Int(0),
         Text("box-2.hcc"), Int(0), Dbl(std::numeric_limits<double>::max()), Dbl(0.0), Int(0),
         Int(2), Int(1440), Int(720)});
    EXPECT_EQ(StoreObject(&study), expected);

    // Loads from the hand-built bytes, not from the writer's output, so a mistake shared by reader
    // and writer can't cancel itself out.
    const auto back = LoadObject<CParametrizationCenter>(expected);
    EXPECT_EQ(StoreObject(back.get()), expected);
    ASSERT_EQ(back->GetRowCount(), 1);
    EXPECT_EQ(back->GetRow(0)->GetParameter()->values, (std::vector<double>{0.5, 1.5}));
    // Two cases are loaded but the second was stored as not runnable, which leaves one.
    EXPECT_EQ(back->CountCasesToWrite(), 1);
    EXPECT_EQ(back->GetColumnWidths(), (std::vector<int>{1440, 720}));
}

TEST(CParametrizationCenterTest, DamagedFilesAreRefused)
{
    const Bytes head = NewClass("CParametrizationCenter", 0);
    struct Case
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // With no rows, the body is row count, case count, width count, then the widths. The second
    // entry announces three widths and supplies two. A count too large for the data ends as
    // endOfFile, while a negative one is refused as genericException.
    const Case cases[] = {
        {"row count beyond the bytes", Cat({head, Int(40000)}), CArchiveException::endOfFile},
        {"width count beyond the bytes", Cat({head, Int(0), Int(0), Int(3), Int(1), Int(2)}),
         CArchiveException::endOfFile},
        {"negative width count", Cat({head, Int(0), Int(0), Int(-1)}),
         CArchiveException::genericException},
        {"null case", Cat({head, Int(0), Int(1), Null()}), CArchiveException::genericException},
        {"another schema", Cat({NewClass("CParametrizationCenter", 2), Int(0)}),
         CArchiveException::badSchema},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFailure<CParametrizationCenter>(c.bytes), c.cause);
    }
}

TEST(CParametrizationCenterTest, InsertRowPositionsAndTemplate)
{
    // Declared before the study so that it is destroyed after it: the rows refer to this node.
    ObjRefHolder<CNodeObj> node(new CNodeObj);
    CParametrizationCenter study;
    COptCaseInstance* first = AddRow(study, node.Get(), 2, {1.0, 2.0});

    // -1 appends an empty row with a private parameter, whatever the template.
    COptCaseInstance* empty = study.InsertRow(-1, first);
    ASSERT_NE(empty->GetParameter(), nullptr);
    EXPECT_TRUE(empty->GetParameter()->values.empty());
    EXPECT_EQ(empty->GetProperty(), -1);

    // A negative index counts as 0; the copy takes values and property, not the object, and
    // its parameter is its own.
    COptCaseInstance* copy = study.InsertRow(-3, first);
    EXPECT_EQ(study.GetRow(0), copy);
    EXPECT_EQ(copy->GetProperty(), 2);
    EXPECT_EQ(copy->GetObject(), nullptr);
    EXPECT_NE(copy->GetParameter(), first->GetParameter());
    EXPECT_EQ(copy->GetParameter()->values, (std::vector<double>{1.0, 2.0}));
    // Past the end appends.
    COptCaseInstance* last = study.InsertRow(99, first);
    EXPECT_EQ(study.GetRow(3), last);
    EXPECT_EQ(last->GetProperty(), 2);

    // Four rows occupy 0 to 3, so 4 is the first index past the end. Unlike InsertRow, RemoveRow
    // refuses an index outside the range instead of adjusting it.
    EXPECT_FALSE(study.RemoveRow(4));
    EXPECT_FALSE(study.RemoveRow(-1));
    EXPECT_TRUE(study.RemoveRow(0));
    EXPECT_EQ(study.GetRow(0), first);
    study.RemoveAllRows();
    EXPECT_EQ(study.GetRowCount(), 0);
}

TEST(CParametrizationCenterTest, CasesCombineTheValuesLastRowFastest)
{
    ObjRefHolder<CNodeObj> a(new CNodeObj);
    ObjRefHolder<CNodeObj> b(new CNodeObj);
    CParametrizationCenter study;
    AddRow(study, a.Get(), 0, {1.0, 2.0, 3.0});
    // A row without values is skipped, not multiplied in as zero: 3 * 2 gives the six cases below.
    AddRow(study, nullptr, 1, {});
    AddRow(study, b.Get(), 1, {10.0, 20.0});
    study.BuildCases("Untitled");
    ASSERT_EQ(study.GetCaseCount(), 6);
    // Case i takes value i / 2 of the first row and i % 2 of the last: case 3 is {2.0, 20.0}.
    const std::vector<std::vector<double>> expected = {{1.0, 10.0}, {1.0, 20.0}, {2.0, 10.0},
                                                       {2.0, 20.0}, {3.0, 10.0}, {3.0, 20.0}};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const COptCenterCase& item = *study.GetCase(i);
        EXPECT_EQ(ValuesOfCase(item), expected[static_cast<std::size_t>(i)]);
        // Part 1 belongs to the third row, because the empty second row left no part.
        EXPECT_EQ(item.parts[1]->object, b.Get());
        EXPECT_EQ(item.status, COptCenterCase::kWaiting);
    }
    EXPECT_EQ(study.GetCase(5)->name, "Untitled-6.hcc");

    // A repeated value gives repeated combinations: only the first stays, numbered without
    // gaps.
    study.GetRow(0)->GetParameter()->values = {1.0, 1.0, 3.0};
    study.BuildCases("p");
    ASSERT_EQ(study.GetCaseCount(), 4);
    EXPECT_EQ(ValuesOfCase(*study.GetCase(2)), (std::vector<double>{3.0, 10.0}));
    EXPECT_EQ(study.GetCase(2)->name, "p-3.hcc");

    // No rows means no cases, not a single case without parts.
    study.RemoveAllRows();
    study.BuildCases("p");
    EXPECT_EQ(study.GetCaseCount(), 0);
}

TEST(CParametrizationCenterTest, HistoryKeepsTenSnapshots)
{
    CParametrizationCenter study;
    EXPECT_FALSE(study.CanUndo());
    EXPECT_FALSE(study.Undo());
    EXPECT_FALSE(study.Redo());
    // Each push follows its edit, so the snapshot of pass i holds i + 1 rows and the width i. The
    // eleventh push drops the oldest snapshot, and the position stays on the last index, 9.
    for (int i = 0; i < 11; ++i)
    {
        AddRow(study, nullptr, i, {static_cast<double>(i)});
        study.GetColumnWidths() = {i};
        study.PushHistory();
    }
    EXPECT_EQ(study.GetHistoryCount(), CParametrizationCenter::kMaxHistory);
    EXPECT_EQ(study.GetHistoryPosition(), 9);
    int undone = 0;
    // Undo returns false at position 0, which ends the loop after the steps from 9 down to 0.
    while (study.Undo())
        ++undone;
    EXPECT_EQ(undone, 9);
    // The oldest snapshot left is the second push: two rows.
    EXPECT_EQ(study.GetRowCount(), 2);
    EXPECT_EQ(study.GetColumnWidths(), std::vector<int>{1});
    EXPECT_TRUE(study.Redo());
    EXPECT_EQ(study.GetRowCount(), 3);
    EXPECT_EQ(study.GetRow(2)->GetParameter()->values, std::vector<double>{2.0});

    // A push after an undo drops the snapshots after the position.
    study.PushHistory();
    // The position was 1, so the snapshots at 2 to 9 go and the new one takes index 2. It is
    // stored even though nothing changed since the redo.
    EXPECT_EQ(study.GetHistoryCount(), 3);
    EXPECT_FALSE(study.CanRedo());
    study.ClearHistory();
    // -1 is the position of an empty history.
    EXPECT_EQ(study.GetHistoryPosition(), -1);
    EXPECT_FALSE(study.CanUndo());
}

TEST(CParametrizationCenterTest, DeletedNodeTakesItsRowsAndTheCases)
{
    ObjRefHolder<CNodeObj> a(new CNodeObj);
    ObjRefHolder<CNodeObj> b(new CNodeObj);
    CParametrizationCenter study;
    AddRow(study, a.Get(), 0, {1.0});
    AddRow(study, b.Get(), 0, {2.0});
    study.BuildCases("p");
    // Only the row of the deleted node goes, but the whole case map is cleared, since each case
    // had a part for that node.
    study.OnUpdate(nullptr, kHintNodeDeleted, a.Get());
    ASSERT_EQ(study.GetRowCount(), 1);
    EXPECT_EQ(study.GetRow(0)->GetObject(), b.Get());
    EXPECT_EQ(study.GetCaseCount(), 0);

    // A map that still names a node no row uses goes too.
    study.BuildCases("p");
    // The cases must be built before the rows are removed. In the other order the map would
    // already be empty and the check below would prove nothing.
    study.RemoveAllRows();
    study.OnUpdate(nullptr, kHintNodeDeleted, b.Get());
    EXPECT_EQ(study.GetCaseCount(), 0);

    // A plain node supports no property: a model change drops its row.
    AddRow(study, a.Get(), 0, {1.0});
    // Gives the map a case to lose, so the zero count at the end shows that the update cleared it.
    study.BuildCases("p");
    study.OnUpdate(nullptr, 0x1000, nullptr);
    EXPECT_EQ(study.GetRowCount(), 0);
    EXPECT_EQ(study.GetCaseCount(), 0);
}
} // namespace
