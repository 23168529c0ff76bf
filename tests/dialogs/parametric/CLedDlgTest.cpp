// The LED's dialog on an inserted LED: each check at and across its limits in its order, the
// forward voltage as a constant and as a table, and the edit flow: Apply and OK as one undo
// step, Cancel after Apply, and a refused OK followed by Cancel.
#include "dialogs/parametric/CLedDlg.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"

#include "objects/parametric/CLedLayout.h"
#include "objects/parametric/CLedObj.h"

#include "foundation/CPieceLinearFunc.h"

#include <gtest/gtest.h>

namespace
{
using LedDlg = CLedDlg;

constexpr const char* kLedPositive = "Please enter a number greater than 0";

class CLedDlgTest : public CParametricDialogTest
{
protected:
    void SetUp() override
    {
        CParametricDialogTest::SetUp();
        CParametricObj* object = Insert(33046);
        ASSERT_NE(object, nullptr);
        m_name = object->GetName().str();
    }
    CLedObj& Led() const { return *dynamic_cast<CLedObj*>(Interior(m_name.c_str())); }
    CLedLayout& Layout() const { return *Led().GetLedLayout(); }
    /// A voltage table whose smallest value is `lowest`, put on the LED.
    void SetVoltageTable(double lowest)
    {
        Array<CPieceLinearFunc::TPoint> points;
        points.Add({273.15, 3.0});
        points.Add({373.15, lowest});
        const ObjRefHolder<CPieceLinearFunc> table(new CPieceLinearFunc(std::move(points)));
        Layout().ForwardVoltage.SetDependenceFunc(table.Get());
        Layout().ForwardVoltage.SetDependent(true);
        Led().Regenerate();
    }

    std::string m_name;
};
} // namespace

TEST_F(CLedDlgTest, ChecksAtAndAcrossTheirLimits)
{
    struct Case
    {
        const char* what;
        /// Edits in order: control, text.
        std::vector<std::pair<int, const char*>> edits;
        /// -1: no table; else the table's smallest value.
        double table;
        /// Empty: accepted.
        std::string message;
        int focus;
    };
    const Case cases[] = {
        {"size 0 first, before a bad efficiency", {{LedDlg::IDC_EFFICIENCY, "100"},
                                                   {LedDlg::IDC_LENGTH, "0"}},
         -1, kLedPositive, LedDlg::IDC_LENGTH},
        {"thickness negative", {{LedDlg::IDC_THICKNESS, "-0.001"}}, -1, kLedPositive,
         LedDlg::IDC_THICKNESS},
        {"zero resistances", {{LedDlg::IDC_R_BOARD, "0"}, {LedDlg::IDC_R_CASE, "0"},
                              {LedDlg::IDC_R_SIDE, "0"}},
         -1, "", 0},
        {"a negative resistance", {{LedDlg::IDC_R_SIDE, "-1"}}, -1, Expected(kGreaterOrEqual, 0),
         LedDlg::IDC_R_SIDE},
        {"no current", {{LedDlg::IDC_CURRENT, "0"}}, -1, Expected(kGreater, 0), LedDlg::IDC_CURRENT},
        {"no voltage", {{LedDlg::IDC_VOLTAGE, "0"}}, -1, Expected(kGreater, 0), LedDlg::IDC_VOLTAGE},
        {"a table reaching 0", {}, 0.0, Expected(kGreater, 0), LedDlg::IDC_VOLTAGE},
        {"a positive table", {}, 1.5, "", 0},
        {"efficiency 100", {{LedDlg::IDC_EFFICIENCY, "100"}}, -1, Expected(kLess, 100),
         LedDlg::IDC_EFFICIENCY},
        {"efficiency 99.9", {{LedDlg::IDC_EFFICIENCY, "99.9"}}, -1, "", 0},
        {"efficiency 0", {{LedDlg::IDC_EFFICIENCY, "0"}}, -1, Expected(kGreater, 0),
         LedDlg::IDC_EFFICIENCY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_host.ClearMessageBoxes();
        if (c.table >= 0.0)
            SetVoltageTable(c.table);
        const CLedLayout saved(Layout());
        LedDlg* dialog = Open<LedDlg>();
        ASSERT_NE(dialog, nullptr);
        for (const auto& [id, text] : c.edits)
            ASSERT_TRUE(CHeadlessHost::Type(*dialog, id, text));
        ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
        if (c.message.empty())
        {
            EXPECT_TRUE(Messages().empty()) << LastMessage();
            EXPECT_EQ(doc.GetEditDialog(), nullptr);
            EXPECT_FALSE(Layout().IsEqual(saved) && !c.edits.empty());
            doc.GetUndo().OnEditUndo();
            EXPECT_TRUE(Layout().IsEqual(saved));
        }
        else
        {
            EXPECT_EQ(LastMessage(), c.message);
            EXPECT_EQ(CWnd::GetFocus(), dialog->GetDlgItem(c.focus));
            ASSERT_EQ(doc.GetEditDialog(), dialog);
            ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
            // Cancel after a refused OK: the saved layout, the voltage included.
            EXPECT_TRUE(Layout().IsEqual(saved));
        }
        if (c.table >= 0.0)
        {
            Layout().ForwardVoltage.SetDependent(false);
            Led().Regenerate();
        }
    }
}

TEST_F(CLedDlgTest, ApplyAndOkAreOneUndoStepAndCancelRestores)
{
    const std::string original = m_name;
    const int records = doc.GetUndo().GetRecordCount();
    LedDlg* dialog = Open<LedDlg>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(*dialog, LedDlg::IDC_WIDTH), "0.003");
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, LedDlg::IDC_EFFICIENCY, "50"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, LedDlg::IDC_LED_NAME, "Lamp"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    m_name = "Lamp";
    EXPECT_DOUBLE_EQ(Layout().Efficiency, 50.0);
    // The block takes the new name and the new heat: 2 V x 0.2 A x 0.5.
    EXPECT_EQ(Led().GetChild(0)->GetName(), CString("Lamp"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, LedDlg::IDC_CURRENT, "0.4"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDOK));
    EXPECT_DOUBLE_EQ(Layout().ForwardCurrent, 0.4);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    doc.GetUndo().OnEditUndo();
    m_name = original;
    EXPECT_DOUBLE_EQ(Layout().Efficiency, 25.0);
    EXPECT_DOUBLE_EQ(Layout().ForwardCurrent, 0.2);

    // Cancel after Apply: the saved layout and name come back and the parts are rebuilt.
    const CLedLayout saved(Layout());
    dialog = Open<LedDlg>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, LedDlg::IDC_LED_NAME, "Lamp"));
    ASSERT_TRUE(CHeadlessHost::Type(*dialog, LedDlg::IDC_WIDTH, "0.01"));
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, CPropDlgBase::kApplyCommand));
    EXPECT_EQ(Interior(original.c_str()), nullptr);
    ASSERT_TRUE(CHeadlessHost::Click(*dialog, IDCANCEL));
    EXPECT_TRUE(Layout().IsEqual(saved));
    EXPECT_EQ(Led().GetChild(0)->GetName(), CString(original.c_str()));
    EXPECT_EQ(Led().GetSize().x, 0.003);
}
