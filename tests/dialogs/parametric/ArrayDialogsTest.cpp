// The array dialogs on inserted arrays: the component-type table, pitch and outer dimensions
// driving each other while typed, the checks of sizes, counts, pitches and outer dimensions
// in display units, the objects array's element size from its source, and Cancel after a
// candidate's set was edited.
#include "dialogs/parametric/CCompArrayDlg.h"
#include "dialogs/parametric/CObjArrayDlg.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"

#include "objects/parametric/CCompArrayLayout.h"
#include "objects/parametric/CCompArrayObj.h"
#include "objects/parametric/CObjArrayObj.h"

#include "model/IPropsDialogs.h"
#include "model/props/CProps_SBL.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using CompDlg = CCompArrayDlg;
// Raw control ids of the dialogs' fields. The objects array test uses kSizeX and kPitchX on
// CObjArrayDlg too, so these ids have to address the same fields in both dialogs.
constexpr int kSizeX = 10368;
constexpr int kSizeZ = 10370;
constexpr int kCountX = 10416;
constexpr int kCountZ = 10420;
constexpr int kOuterX = 10354;
constexpr int kOuterZ = 10356;
constexpr int kPitchX = 10434;
constexpr int kPitchZ = 10436;
constexpr const char* kGreaterThanZero = "Please enter a number greater than 0";

// Text that does not start with a number reads as 0 here instead of failing, so a test expecting 0
// could not tell an empty field from a real zero.
double Number(CWnd& dialog, int id)
{
    return std::strtod(dialog.GetDlgItemText(id).GetString(), nullptr);
}

// Inserts one component array before a test and remembers it by name. Array() and Layout() look it
// up again at each call, so no reference is carried across Apply, Cancel or Undo.
class ArrayDialogsTest : public CParametricDialogTest
{
protected:
    void SetUp() override
    {
        CParametricDialogTest::SetUp();
        CParametricObj* object = Insert(32836);
        ASSERT_NE(object, nullptr);
        m_name = object->GetName().str();
    }
    CCompArrayObj& Array() const
    {
        return *dynamic_cast<CCompArrayObj*>(Interior(m_name.c_str()));
    }
    CCompArrayLayout& Layout() const { return *Array().GetArrayLayout(); }
    /// Selects the combo item of the text.
    static void SelectType(CompDlg& dialog, const char* text)
    {
        // The list is sorted by text, so an item's position says nothing about its index in the
        // type table; the item is searched by its whole text.
        CWnd* combo = dialog.GetDlgItem(CompDlg::IDC_TYPE);
        ASSERT_NE(combo, nullptr);
        const int count = static_cast<int>(combo->SendMessage(CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
        {
            CString item;
            static_cast<CComboBox*>(combo)->GetLBText(i, item);
            if (item == text)
            {
                ASSERT_TRUE(CHeadlessHost::Select(dialog, CompDlg::IDC_TYPE, i));
                return;
            }
        }
        // Like the ASSERTs above, FAIL leaves just this helper. The calling test runs on with the
        // type selected before, and later failures there may follow from this one.
        FAIL() << "no type " << text;
    }

    std::string m_name;
};
} // namespace

// An entry packs two numbers: the kind in the low 16 bits and the shape above them. The shift
// binds tighter than the bitwise or, so "Cutout" is 12 + 4 x 65536 = 262156, and "Plate" with
// shape 0 is plain 3.
TEST(ComponentTypeTableTest, EntriesPairKindAndShape)
{
    struct Case
    {
        int index;
        const char* text;
        int pair;
    };
    // Index 21 is the last entry; 22 and -1 lie just outside the table on either side and give -1
    // with an empty text.
    const Case cases[] = {{0, "Solid Block", 0 | 1 << 16},  {3, "Plate", 3},
                          {6, "Cutout", 12 | 4 << 16},      {14, "Baffle", 3 | 2 << 16},
                          {20, "Inclined Block", 11 << 16}, {21, "Monitor Probe", 17 | 9 << 16},
                          {22, "", -1},                     {-1, "", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        CString text;
        EXPECT_EQ(GetComponentTypeEntry(c.index, text), c.pair);
        EXPECT_EQ(text, CString(c.text));
    }
}

TEST_F(ArrayDialogsTest, TypeTableChoosesLabelsAndEnabledFields)
{
    struct Case
    {
        const char* type;
        const char* dzLabel;
        bool dzEnabled;
        bool properties;
    };
    // "Plate" and "Fan" rename the third size, and of these four "Fan" alone locks it. The row
    // after "Fan" shows that the label and the field come back, because the same dialog stays open
    // for the whole table.
    const Case cases[] = {
        {"Plate", "Thickness :", true, true},
        {"Fan", "Thickness :", false, true},
        {"Solid Block", "dz :", true, true},
        {"Cylinder", "dz :", true, true},
    };
    CompDlg* dialog = Open<CompDlg>();
    ASSERT_NE(dialog, nullptr);
    // The selected entry is an index into the type table, not a list position: entry 0 is "Solid
    // Block", while item 0 of the sorted list is "Baffle".
    EXPECT_EQ(dialog->GetSelectedEntry(), 0);
    // Group captions show the length unit in place of "%s".
    EXPECT_EQ(Text(*dialog, 10365), " Outer &Dimensions (m)");
    // Compares pointers: for the kind the array already has, the candidate is the layout's own
    // property set and not a copy.
    EXPECT_EQ(dialog->GetCandidate(0), Layout().Props.Get());
    // Sorted list: the first item is alphabetically first.
    CString first;
    static_cast<CComboBox*>(dialog->GetDlgItem(CompDlg::IDC_TYPE))->GetLBText(0, first);
    EXPECT_EQ(first, CString("Baffle"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        SelectType(*dialog, c.type);
        EXPECT_EQ(Text(*dialog, 10371), c.dzLabel);
        EXPECT_EQ(Enabled(*dialog, kSizeZ), c.dzEnabled);
        EXPECT_EQ(Enabled(*dialog, CompDlg::IDC_PROPERTIES), c.properties);
    }
    // A plate array: the outer dz counts no thickness, |pitch z| (nz - 1).
    SelectType(*dialog, "Plate");
    // Three layers at a pitch of 0.12 give 0.12 x (3 - 1) = 0.24; an element with a thickness
    // would add it to that.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kCountZ, "3"));
    EXPECT_NEAR(Number(*dialog, kOuterZ), 0.24, 1e-12);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(Messages().empty());
    // The chosen entry is split on OK: "Plate" is 3, so the shape is 0 and the kind 3.
    EXPECT_EQ(Layout().GeomCode, 0);
    EXPECT_EQ(Layout().Props->GetTypeCode(), 3);
    // The default array has four parts in one layer; three layers make 4 x 3 = 12.
    EXPECT_EQ(Array().GetGeneratedCount(), 12);
}

TEST_F(ArrayDialogsTest, PitchAndOuterDimensionFollowEachOther)
{
    CompDlg* dialog = Open<CompDlg>();
    ASSERT_NE(dialog, nullptr);
    // Defaults: two of 0.1 at 0.12: 0.22.
    EXPECT_NEAR(Number(*dialog, kOuterX), 0.22, 1e-12);
    // The values are typed one after another and the outer dimension is worked out again on the
    // way: 0.02 x (3 - 1) + 0.01 = 0.05.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kCountX, "3"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kSizeX, "0.01"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kPitchX, "0.02"));
    EXPECT_NEAR(Number(*dialog, kOuterX), 0.05, 1e-12);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kOuterX, "0.07"));
    // The reverse direction: (0.07 - 0.01) / (3 - 1) = 0.03.
    EXPECT_NEAR(Number(*dialog, kPitchX), 0.03, 1e-12);
    // An incomplete number leaves the other side as it was.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kOuterX, "-"));
    EXPECT_NEAR(Number(*dialog, kPitchX), 0.03, 1e-12);
    // A negative outer dimension gives a negative pitch, which the checks refuse.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kOuterX, "-0.07"));
    // The sign of the outer dimension is carried over to the pitch, and the element size is taken
    // off the absolute value: -(0.07 - 0.01) / 2 = -0.03.
    EXPECT_NEAR(Number(*dialog, kPitchX), -0.03, 1e-12);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(LastMessage(), kGreaterThanZero);
    // The focus goes to the pitch although the outer dimension was typed. The outer check would
    // not object, since |-0.07| is above 3 x 0.01.
    EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(kPitchX));

    // One element: the outer dimension is the element, and typing it leaves the pitch.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kCountX, "1"));
    // The pitch still holds -0.03 from the step before, so it is typed anew.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kPitchX, "0.02"));
    EXPECT_NEAR(Number(*dialog, kOuterX), 0.01, 1e-12);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kOuterX, "0.5"));
    // With one element n - 1 is 0, so no pitch can be worked out from 0.5 and the old one has to
    // stay.
    EXPECT_NEAR(Number(*dialog, kPitchX), 0.02, 1e-12);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    // The Apply above was refused, so nothing of what was typed has reached the layout.
    EXPECT_EQ(Layout().CountX, 2);
}

TEST_F(ArrayDialogsTest, ChecksInOrderWithLimitsInTheDisplayUnit)
{
    struct Case
    {
        const char* what;
        const char* type;
        const char* unit;
        std::vector<std::pair<int, const char*>> typed;
        // An empty message means OK is accepted and the focus is not looked at.
        std::string message;
        int focus;
    };
    const std::string outerX = "Absolute value of Outer Dimension, dx, must be greater or equal to ";
    // Values are in the row's unit. With two elements of 0.1 m the limit is 200 mm: 150 is refused
    // and 200 itself passes. With a count of 1, an outer dimension of 0.01 passes even though the
    // element is larger.
    const Case cases[] = {
        {"size 0", "Solid Block", "m", {{kSizeX, "0"}}, kGreaterThanZero, kSizeX},
        {"cutout of no size", "Cutout", "m", {{kSizeX, "0"}, {kSizeZ, "0"}}, "", 0},
        {"cutout of a negative size", "Cutout", "m", {{kSizeX, "-0.1"}},
         "Please specify a number greater or equal to 0", kSizeX},
        {"fan: dz not checked", "Fan", "m", {{kSizeZ, "0"}}, "", 0},
        {"count 0", "Solid Block", "m", {{kCountX, "0"}}, kGreaterThanZero, kCountX},
        {"pitch 0", "Solid Block", "m", {{kPitchZ, "0"}}, kGreaterThanZero, kPitchZ},
        {"outer below n dx", "Solid Block", "mm", {{kOuterX, "150"}}, outerX + "200.", kOuterX},
        {"outer at n dx", "Solid Block", "mm", {{kOuterX, "200"}}, "", 0},
        {"one element: no outer check", "Solid Block", "m", {{kCountX, "1"}, {kOuterX, "0.01"}},
         "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        // The unit is set before the dialog opens, so the fields and the limit in the message are
        // already in it.
        SelectLengthUnit(c.unit);
        const int generated = Array().GetGeneratedCount();
        CompDlg* dialog = Open<CompDlg>();
        ASSERT_NE(dialog, nullptr);
        // The type comes before the typed values because it decides which fields are enabled; for
        // "Fan" the third size is locked and takes the fallback below.
        SelectType(*dialog, c.type);
        // A disabled field keeps what it held: set as left there, not typed.
        for (const auto& [id, text] : c.typed)
            if (!CHeadlessHost::Type(*dialog, id, text))
                dialog->SetDlgItemText(id, text);
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            EXPECT_TRUE(Messages().empty()) << LastMessage();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            // Takes the accepted change back, so that the next row again starts from the default
            // solid blocks.
            doc.GetUndo().OnEditUndo();
            continue;
        }
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(c.focus));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
        EXPECT_EQ(Array().GetGeneratedCount(), generated);
        // A refused OK followed by Cancel leaves the kind at 0 too, also in the row that had
        // chosen "Cutout".
        EXPECT_EQ(Layout().Props->GetTypeCode(), 0);
    }
}

TEST_F(ArrayDialogsTest, CancelAfterAnotherKindsPropertiesRestoresTheArray)
{
    CDensityDialogs densities;
    // Registered for this test's scope. The dialogs object is declared first, so it outlives its
    // registration.
    TScopedRegistration<IPropsDialogs> registration(densities);
    // A copy made before the dialog opens, to compare with after Cancel.
    const CCompArrayLayout saved(Layout());
    const std::vector<const CNodeObj*> before = Parts(Array());
    CompDlg* dialog = Open<CompDlg>();
    ASSERT_NE(dialog, nullptr);
    SelectType(*dialog, "Cylinder");
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CompDlg::IDC_PROPERTIES));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_TRUE(Layout().IsEqual(saved));
    EXPECT_EQ(Layout().GeomCode, 1);
    EXPECT_EQ(Array().GetGeneratedCount(), 4);
    // The generated parts are checked as well as the layout: the first one must still carry the
    // original kind.
    EXPECT_EQ(Array().GetChild(0)->AsCompObj()->GetProps()->GetTypeCode(), 0);
    (void)before;
}

TEST_F(ArrayDialogsTest, ObjectsArrayShowsItsSourcesExtent)
{
    // Wrap the current block (0.2 on each side) into an objects array.
    ASSERT_EQ(doc.SetCurrentObject(Interior("Block"), true, true, true), 1);
    ASSERT_TRUE(doc.OnCmdMsg(32948, CN_COMMAND, nullptr, nullptr));
    auto* dialog = dynamic_cast<CObjArrayDlg*>(doc.GetEditDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_NEAR(Number(*dialog, kSizeX), 0.2, 1e-12);
    // The size belongs to the wrapped block, so the dialog shows it but does not let it be typed.
    EXPECT_NE(dialog->GetDlgItem(kSizeX)->GetStyle() & ES_READONLY, 0u);
    // Pitch 0.12 is below the block's extent: outer 0.32 < 2 x 0.2 is refused.
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(LastMessage(),
              "Absolute value of Outer Dimension, dx, must be greater or equal to 0.4.");
    // Both pitches are raised; at 0.25 the outer dimension is 0.25 + 0.2 = 0.45, above the limit
    // of 0.4.
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, kPitchX, "0.25"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, 10435, "0.25"));
    // Drops the refusal above, or the check for no messages after OK would fail.
    m_host.ClearMessageBoxes();
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_TRUE(Messages().empty()) << LastMessage();
    auto* array = dynamic_cast<CObjArrayObj*>(doc.GetCurrentObject());
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->GetGeneratedCount(), 4);
    EXPECT_NEAR(array->GetSize().x, 0.45, 1e-12);
}
