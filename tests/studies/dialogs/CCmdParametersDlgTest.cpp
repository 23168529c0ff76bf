// The user parameters dialog on the headless host: an empty library, the uniform distribution,
// parameters added with typed values in display units, names refused or made unique, renames
// that rewrite formulas, links and formulas with each of their messages, Remove and Remove All
// with what they keep, the select mode's type check, unapplied changes, and the document's
// command reaching the dialog through the studies' dialogs.
#include "studies/dialogs/CCmdParametersDlg.h"
#include "studies/dialogs/CStudyDialogs.h"

#include "studies/CCmdParameter.h"

#include "dialogs/editing/CNameConflictDlg.h"

#include "document/CSorvikDoc.h"
#include "document/IStudyDialogs.h"

#include "tests/dialogs/properties/DialogTestSupport.h"
#include "tests/document/DocCommandTestSupport.h"
#include "tests/model/FakeDocumentSource.h"

#include "foundation/CommandIds.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TQuantityDef.h"

#include "platform/window/CComboBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// A quantity number, the same kind of value that SetType takes and that the units table is asked
// for by GetQuantity.
constexpr int kLengthType = 9;
using ParamsDlg = CCmdParametersDlg;

class CCmdParametersDlgTest : public CDialogTest
{
protected:
    // The base class goes first because the units table and the host used here come from it. The
    // modified flag is cleared after the document is set up, so a test that finds it set knows
    // that something later did it. Temperature unit 1 is the one the dialog shows as C, which the
    // typed values rely on.
    void SetUp() override
    {
        CDialogTest::SetUp();
        doc.InitNewDocument();
        doc.SetUnitsTable(m_units);
        library = dynamic_cast<CCmdParametersLib*>(doc.GetParametersLib());
        ASSERT_NE(library, nullptr);
        doc.SetModifiedFlag(FALSE);
        SelectTemperatureUnit(1);
    }

    // Puts a parameter straight into the library, past the dialog's checks. Values are in internal
    // units, and neither the kind nor the formula creates a link, so a test that needs one calls
    // Link too. The pointer returned stays usable because the library holds the parameter after
    // the local holder has gone; it ends when the parameter is removed and nobody else holds it.
    CCmdParameter* Add(const char* name, int type, std::vector<double> values,
                       int kind = CCmdParameter::kIndependent, const char* formula = "")
    {
        const ObjRefHolder<CCmdParameter> parameter(new CCmdParameter());
        parameter->SetName(name);
        parameter->SetType(type);
        parameter->values = std::move(values);
        parameter->SetDependencyKind(kind);
        parameter->SetFormula(formula);
        library->Add(parameter.Get());
        return parameter.Get();
    }
    // A dependency is stored at both ends and both must be set: the master's list of dependents is
    // what blocks its removal or a change of its kind, and the dependent's list names its masters.
    static void Link(CCmdParameter& dependent, CCmdParameter& master)
    {
        master.AddDependent(&dependent);
        dependent.AddMaster(&master);
    }
    /// Runs the dialog with the script; the dialog closes afterwards. The dialog's result.
    int Run(std::function<void(ParamsDlg&)> script, int selectMode = 0, int requiredType = -1,
            CCmdParameter* current = nullptr)
    {
        ParamsDlg dialog(current, doc, selectMode, nullptr, requiredType);
        // A dialog still open after the script is closed with Close.
        m_host.OnModal([&](CDialog& d) { script(static_cast<ParamsDlg&>(d)); });
        // DoModal returns after the dialog has closed, so the script must be registered before it.
        // The script is captured by reference, which holds because it runs inside this call.
        const int result = static_cast<int>(dialog.DoModal());
        // Copied into the fixture because the dialog is destroyed when Run returns. It is null
        // after Close, even if a parameter was selected.
        chosen = dialog.GetCurrentParameter();
        return result;
    }
    // The cast is unchecked, so the id must belong to a combo box that exists in the dialog.
    static CComboBox& Combo(ParamsDlg& d, int id) { return *static_cast<CComboBox*>(d.GetDlgItem(id)); }
    // Finds the entry by the quantity stored as its item data, so the tests depend neither on the
    // order of the list nor on the names shown. A failed assertion here ends this helper and not
    // the test that called it.
    static void SelectType(ParamsDlg& d, int quantity)
    {
        CComboBox& types = Combo(d, ParamsDlg::IDC_TYPE);
        // Item data is unsigned; the step through INT_PTR brings the dimensionless entry back as
        // -1 instead of a huge number.
        for (int i = 0; i < types.GetCount(); ++i)
            if (static_cast<int>(static_cast<INT_PTR>(types.GetItemData(i))) == quantity)
            {
                ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_TYPE, i));
                return;
            }
        FAIL() << "no type " << quantity;
    }
    // Gives -2 when nothing is selected, because -1 is already the item data of the dimensionless
    // type.
    static int SelectedType(ParamsDlg& d)
    {
        CComboBox& types = Combo(d, ParamsDlg::IDC_TYPE);
        const int item = types.GetCurSel();
        return item < 0 ? -2 : static_cast<int>(static_cast<INT_PTR>(types.GetItemData(item)));
    }
    static void SelectLink(ParamsDlg& d, const char* name)
    {
        CComboBox& links = Combo(d, ParamsDlg::IDC_LINK);
        // An absent name makes FindStringExact return -1, which is then what Select is given, so
        // the name must be in the list. Only independent parameters are there.
        ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LINK, links.FindStringExact(-1, name)));
    }
    /// Types into the current value cell through the in-place editor and ends with Enter.
    void TypeCell(ParamsDlg& d, const char* text)
    {
        // The first character opens the in-place editor as a key press would, so the text must not
        // be empty. The cast to unsigned char keeps characters above 127 from turning into huge
        // key codes.
        UINT key = static_cast<unsigned char>(text[0]);
        d.OnCharDown(&key);
        CWnd* editor = d.GetDlgItem(ParamsDlg::kEditorId);
        ASSERT_NE(editor, nullptr);
        // Replaces the whole content, so the character that opened the editor does not appear
        // twice. The focus is set next because the host's Enter key has to reach the editor.
        editor->SetWindowText(text);
        editor->SetFocus();
        EXPECT_TRUE(m_host.KeyDown(VK_RETURN));
    }
    // Reads column 0 of each row, including the open empty row at the end, which is why the
    // expected lists finish with an empty text.
    static std::vector<std::string> GridTexts(ParamsDlg& d)
    {
        std::vector<std::string> texts;
        for (int r = 0; r < d.GetGrid().GetNumberRows(); ++r)
            texts.emplace_back(d.GetGrid().QuickGetText(0, r).GetString());
        return texts;
    }
    static bool Enabled(ParamsDlg& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // Takes the names from the library and not from the dialog's list, so it shows what was really
    // stored, in library order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < library->GetCount(); ++i)
            names.emplace_back(library->GetAt(i)->GetName().GetString());
        return names;
    }
    // Messages add up during a test. An old one can therefore still be the last, and tests that
    // expect the same text again or no message at all clear them first.
    std::string LastMessage() const
    {
        const std::vector<std::string> all = Messages();
        return all.empty() ? std::string() : all.back();
    }

    // The order of these three members matters: the registration refers to the source and the
    // source to the document, and members are destroyed in reverse order, so neither is left
    // pointing at something already gone.
    CQuietDoc doc;
    CFakeDocumentSource source{&doc};
    TScopedRegistration<IActiveDocumentSource> sourceRegistration{source};
    // Belongs to the document; SetUp looks it up once the document has been initialised.
    CCmdParametersLib* library = nullptr;
    CCmdParameter* chosen = nullptr;
};
} // namespace

TEST_F(CCmdParametersDlgTest, AnEmptyLibraryShowsANewParameterAndRemovesNothing)
{
    Run(
        [&](ParamsDlg& d)
        {
            EXPECT_EQ(d.GetList().GetItemCount(), 0);
            // OK is hidden as well as disabled here; select mode is the one that shows it.
            EXPECT_EQ(d.GetDlgItem(IDOK)->GetStyle() & WS_VISIBLE, 0u) << "library mode has no OK";
            EXPECT_FALSE(Enabled(d, IDOK));
            EXPECT_FALSE(Enabled(d, ParamsDlg::IDC_UPDATE));
            EXPECT_EQ(d.GetDlgItemText(ParamsDlg::IDC_NAME), "");
            // No unit for the dimensionless type: the frame's parentheses are cut off.
            EXPECT_EQ(d.GetDlgItemText(ParamsDlg::IDC_VALUES_FRAME), "Values ");
            // The single empty text is the open row, where the first value is typed.
            EXPECT_EQ(GridTexts(d), std::vector<std::string>{""});
            // With nothing in the library both buttons do nothing, and do so without a question or
            // a message.
            CHeadlessHost::Click(d, ParamsDlg::IDC_REMOVE);
            CHeadlessHost::Click(d, ParamsDlg::IDC_REMOVE_ALL);
            EXPECT_TRUE(Messages().empty()) << LastMessage();
            // Only quantities some study property has are offered, the dimensionless first.
            CComboBox& types = Combo(d, ParamsDlg::IDC_TYPE);
            ASSERT_GT(types.GetCount(), 2);
            EXPECT_EQ(static_cast<int>(static_cast<INT_PTR>(types.GetItemData(0))), -1);
            SelectType(d, kQuantityTemperature);
            EXPECT_EQ(d.GetDlgItemText(ParamsDlg::IDC_VALUES_FRAME), "Values (C)");
        });
    // Looking around and choosing a type must not mark the project; a change to the library does
    // that.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CCmdParametersDlgTest, UniformDistributionValuesAndRefusals)
{
    struct TCase
    {
        // The message is a string number, with 0 for an accepted distribution. The number of steps
        // is a double because the field may hold a fraction, as the 1.5 below does.
        const char* what;
        int mode;
        double min, max, step, steps;
        unsigned int message;
        std::vector<double> values;
    };
    // In the first mode values are added while they do not pass Max: from 1 by 0.4 come 1, 1.4 and
    // 1.8, and 2.2 would be past 2. In the other mode Max is ignored, so 1 to 0 is accepted, and
    // the steps are counted up to the first count not below N: 1.5 gives the counts 0, 1 and 2.
    const TCase cases[] = {
        {"up to Max", ParamsDlg::kUpToMax, 0, 1, 0.25, 2, 0, {0, 0.25, 0.5, 0.75, 1}},
        {"Max not reached exactly", ParamsDlg::kUpToMax, 1, 2, 0.4, 2, 0, {1, 1.4, 1.8}},
        {"Min not below Max", ParamsDlg::kUpToMax, 1, 1, 0.25, 2, 1229, {}},
        {"step zero", ParamsDlg::kUpToMax, 0, 1, 0, 2, 1230, {}},
        {"steps of a whole N", ParamsDlg::kNumberOfSteps, 1, 0, 0.5, 2, 0, {1, 1.5, 2}},
        {"steps up to the first not below N", ParamsDlg::kNumberOfSteps, 0, 0, 1, 1.5, 0, {0, 1, 2}},
        {"no steps", ParamsDlg::kNumberOfSteps, 0, 1, 1, 0, 1231, {}},
        // No more values than the spin's steps allow, instead of exhausting memory.
        {"a tiny step up to Max", ParamsDlg::kUpToMax, 0, 1, 1e-12, 2, 1270, {}},
        {"too many steps", ParamsDlg::kNumberOfSteps, 0, 1, 1, 1001, 1270, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        unsigned int message = 0;
        // The message starts at 0 in each turn, so an accepted case shows that the call left it
        // alone.
        EXPECT_EQ(ParamsDlg::MakeDistribution(c.mode, c.min, c.max, c.step, c.steps, message),
                  c.values);
        EXPECT_EQ(message, c.message);
    }
    unsigned int message = 0;
    // The limit counts steps and not values: 0 to 1000 by 1 is 1000 steps and 1001 values and
    // still passes, while 1001 steps are refused above.
    EXPECT_EQ(ParamsDlg::MakeDistribution(ParamsDlg::kUpToMax, 0, 1000, 1, 2, message).size(), 1001u)
        << "as many values as 1000 steps give";
    EXPECT_EQ(message, 0u);

    Run(
        [&](ParamsDlg& d)
        {
            d.SetDlgItemText(ParamsDlg::IDC_MIN, "0");
            d.SetDlgItemText(ParamsDlg::IDC_MAX, "1");
            d.SetDlgItemText(ParamsDlg::IDC_STEP, "0.5");
            CHeadlessHost::Click(d, ParamsDlg::IDC_ADD_DISTRIBUTION);
            EXPECT_EQ(GridTexts(d), (std::vector<std::string>{"0", "0.5", "1", ""}));
            // The current cell moves to the open row behind the new values, so typing goes on
            // there.
            EXPECT_EQ(d.GetGrid().GetCurrentRow(), 3);
            EXPECT_TRUE(Enabled(d, ParamsDlg::IDC_UPDATE));
            // Mode 1: the steps field counts, the Max field does not; a field that does not
            // read keeps its number.
            CHeadlessHost::Click(d, ParamsDlg::IDC_BY_STEPS);
            EXPECT_FALSE(Enabled(d, ParamsDlg::IDC_MAX));
            EXPECT_TRUE(Enabled(d, ParamsDlg::IDC_STEPS));
            d.SetDlgItemText(ParamsDlg::IDC_STEPS, "1");
            d.SetDlgItemText(ParamsDlg::IDC_MIN, "abc");
            // Min keeps its 0 because "abc" does not read, so one step of 0.5 gives 0 and 0.5.
            // They are appended to the three values already there and do not replace them.
            CHeadlessHost::Click(d, ParamsDlg::IDC_ADD_DISTRIBUTION);
            EXPECT_EQ(GridTexts(d), (std::vector<std::string>{"0", "0.5", "1", "0", "0.5", ""}));
            // Delete over a block takes its rows from the bottom up; the open last row stays.
            {
                // The block runs from row 5, the open one, up to row 3. Rows 3 and 4 hold the two
                // values just added and are removed.
                ASSERT_TRUE(d.GetGrid().SelectBlock(0, 5, 0, 3));
                UINT key = VK_DELETE;
                d.OnKeyDown(&key);
                EXPECT_EQ(GridTexts(d), (std::vector<std::string>{"0", "0.5", "1", ""}));
                // Puts the two values back, so the refusal below starts from six rows: five values
                // and the open one.
                CHeadlessHost::Click(d, ParamsDlg::IDC_ADD_DISTRIBUTION);
                EXPECT_EQ(GridTexts(d),
                          (std::vector<std::string>{"0", "0.5", "1", "0", "0.5", ""}));
            }
            d.SetDlgItemText(ParamsDlg::IDC_STEPS, "5000");
            CHeadlessHost::Click(d, ParamsDlg::IDC_ADD_DISTRIBUTION);
            EXPECT_EQ(LastMessage(), "Add Distribution makes at most 1000 steps.");
            // A refused distribution leaves the grid as it was.
            EXPECT_EQ(d.GetGrid().GetNumberRows(), 6);
            CHeadlessHost::Click(d, ParamsDlg::IDC_REMOVE_VALUES);
            EXPECT_EQ(GridTexts(d), std::vector<std::string>{""});
        });
}

TEST_F(CCmdParametersDlgTest, AddStoresTypedValuesInInternalUnits)
{
    Run(
        [&](ParamsDlg& d)
        {
            CHeadlessHost::Type(d, ParamsDlg::IDC_NAME, "Tamb");
            SelectType(d, kQuantityTemperature);
            // Enter also moves on to the open row, which is why the 35 typed later lands below the
            // 25 and does not overwrite it.
            TypeCell(d, "25");
            // Letters leave the cell as it was; a number in the last row adds an empty row.
            TypeCell(d, "abc");
            TypeCell(d, "35");
            EXPECT_EQ(GridTexts(d), (std::vector<std::string>{"25", "35", ""}));
            // Delete takes the current row out.
            ASSERT_TRUE(d.GetGrid().GotoCell(0, 0));
            UINT key = VK_DELETE;
            d.OnKeyDown(&key);
            EXPECT_EQ(GridTexts(d), (std::vector<std::string>{"35", ""}));
            // After the deletion the current cell is still row 0, which now holds 35. The 45
            // replaces it, so a single value is left to store.
            TypeCell(d, "45");
            CHeadlessHost::Click(d, ParamsDlg::IDC_ADD);
            ASSERT_EQ(Names(), std::vector<std::string>{"Tamb"});
            const CCmdParameter& added = *library->GetAt(0);
            EXPECT_EQ(added.GetType(), kQuantityTemperature);
            ASSERT_EQ(added.values.size(), 1u);
            // The grid works in the display unit and the library in kelvin: 45 + 273.15 = 318.15.
            EXPECT_DOUBLE_EQ(added.values[0], 318.15) << "45 C kept in kelvin";
            EXPECT_EQ(d.GetList().GetItemText(0, 0), "Tamb");
            EXPECT_EQ(d.GetList().GetItemText(0, 1),
                      m_units->GetQuantity(kQuantityTemperature)->GetName());
            // Adding applies the fields, so nothing is left over for Update.
            EXPECT_FALSE(Enabled(d, ParamsDlg::IDC_UPDATE));
            EXPECT_EQ(Combo(d, ParamsDlg::IDC_LINK).GetCount(), 1) << "the link list knows it";
        });
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CCmdParametersDlgTest, NamesAreCheckedAndMadeUnique)
{
    Add("Width", kLengthType, {1});
    Run(
        [&](ParamsDlg& d)
        {
            // A name a formula cannot use is refused.
            CHeadlessHost::Type(d, ParamsDlg::IDC_NAME, "2wide");
            CHeadlessHost::Click(d, ParamsDlg::IDC_ADD);
            // Counts the messages as well, so the name is refused once and not reported again on
            // the way.
            EXPECT_EQ(Messages().size(), 1u);
            EXPECT_EQ(library->GetCount(), 1);

            // A taken name asks for another; the proposal numbers without a dash.
            CString proposed;
            // The handler has to be registered before the click, because the conflict dialog opens
            // and closes inside it. The proposed name is copied out while that dialog still
            // exists.
            m_host.OnModal(
                [&](CDialog& conflict)
                {
                    proposed = static_cast<CNameConflictDlg&>(conflict).m_strNewName;
                    CHeadlessHost::Click(conflict, IDOK);
                });
            CHeadlessHost::Type(d, ParamsDlg::IDC_NAME, "Width");
            CHeadlessHost::Click(d, ParamsDlg::IDC_ADD);
            EXPECT_EQ(proposed, "Width1");
            EXPECT_EQ(Names(), (std::vector<std::string>{"Width", "Width1"}));

            // Cancelled, nothing is added.
            m_host.OnModal([](CDialog& conflict) { CHeadlessHost::Click(conflict, IDCANCEL); });
            CHeadlessHost::Type(d, ParamsDlg::IDC_NAME, "Width");
            CHeadlessHost::Click(d, ParamsDlg::IDC_ADD);
            EXPECT_EQ(library->GetCount(), 2);
        });
}

TEST_F(CCmdParametersDlgTest, UpdateRenamesInFormulasAndGuardsUsedParameters)
{
    CCmdParameter* width = Add("width", kLengthType, {1, 2});
    // The formula alone creates no dependency when the parameter is put in this way, so the link
    // to width is made by hand.
    CCmdParameter* area = Add("area", -1, {}, CCmdParameter::kFunction, "width*width");
    Link(*area, *width);
    // A study case holds the parameter besides the library.
    const ObjRefHolder<CCmdParameter> studyHold(width);
    Run(
        [&](ParamsDlg& d)
        {
            ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LIST, 0));
            EXPECT_EQ(d.GetDlgItemText(ParamsDlg::IDC_NAME), "width");
            CHeadlessHost::Type(d, ParamsDlg::IDC_NAME, "w");
            // The rename goes through although width is both held and depended on; the two
            // refusals below concern its type and its kind.
            CHeadlessHost::Click(d, ParamsDlg::IDC_UPDATE);
            EXPECT_EQ(width->GetName(), "w");
            // Both places in the formula are rewritten, so area still depends on the same
            // parameter under its new name.
            EXPECT_EQ(area->GetFormula(), "w*w");
            EXPECT_EQ(d.GetList().GetItemText(0, 0), "w");

            // Its type cannot change while a study uses it.
            SelectType(d, kQuantityTemperature);
            CHeadlessHost::Click(d, ParamsDlg::IDC_UPDATE);
            EXPECT_EQ(LastMessage(),
                      "You cannot change type of this parameter since it is\nused in "
                      "Optimization Center.");
            EXPECT_EQ(width->GetType(), kLengthType);
            EXPECT_EQ(SelectedType(d), kLengthType) << "the old type is selected again";

            // Nor its kind while another parameter depends on it.
            CHeadlessHost::Click(d, ParamsDlg::IDC_LINKED);
            CHeadlessHost::Click(d, ParamsDlg::IDC_UPDATE);
            EXPECT_EQ(LastMessage(), "You cannot change dependency type of an independent\n"
                                     "parameter if it influences other library\nparameters");
            EXPECT_EQ(width->GetDependencyKind(), CCmdParameter::kIndependent);
            // The refused choice is also undone on screen, so the buttons again show the kind that
            // is stored.
            EXPECT_EQ(d.GetCheckedRadioButton(ParamsDlg::IDC_INDEPENDENT, ParamsDlg::IDC_FUNCTION),
                      ParamsDlg::IDC_INDEPENDENT);
        });
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CCmdParametersDlgTest, LinksAndFormulasWithTheirMessages)
{
    CCmdParameter* width = Add("width", kLengthType, {1, 2});
    // Height has one value and width has two. The difference is what makes the dialog ask before
    // it links them.
    CCmdParameter* height = Add("height", kLengthType, {3});
    CCmdParameter* depth = Add("depth", kLengthType, {1, 2});
    Run(
        [&](ParamsDlg& d)
        {
            // Linked without a parameter to link with.
            ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LIST, 1));
            CHeadlessHost::Click(d, ParamsDlg::IDC_LINKED);
            CHeadlessHost::Click(d, ParamsDlg::IDC_UPDATE);
            EXPECT_EQ(LastMessage(), "Please choose independent parameter to link with.");

            // With itself.
            SelectLink(d, "height");
            CHeadlessHost::Click(d, ParamsDlg::IDC_UPDATE);
            EXPECT_EQ(LastMessage(), "You cannot link a parameter with itself.");

            // A different number of values asks; Cancel links nothing, OK links both ways.
            SelectLink(d, "width");
            // The answer is set before the click that raises the question.
            m_host.AnswerMessageBox(IDCANCEL);
            CHeadlessHost::Click(d, ParamsDlg::IDC_UPDATE);
            EXPECT_EQ(width->GetDependentCount(), 0);
            // No answer is set this time, so the host's default applies, and here that means OK.
            CHeadlessHost::Click(d, ParamsDlg::IDC_UPDATE);
            EXPECT_EQ(height->GetDependencyKind(), CCmdParameter::kLinked);
            ASSERT_EQ(width->GetDependentCount(), 1);
            EXPECT_EQ(width->GetDependent(0), height);
            EXPECT_TRUE(height->HasMaster(width));
            EXPECT_EQ(Combo(d, ParamsDlg::IDC_LINK).FindStringExact(-1, "height"), -1)
                << "only independent parameters are offered";

            // Formulas on depth: each outcome of the check.
            ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LIST, 2));
            CHeadlessHost::Click(d, ParamsDlg::IDC_FUNCTION);
            // The values of a function come from its formula, so typing and adding a distribution
            // are both switched off.
            EXPECT_FALSE(d.GetGrid().IsWindowEnabled());
            EXPECT_FALSE(Enabled(d, ParamsDlg::IDC_ADD_DISTRIBUTION));
            struct TCase
            {
                const char* formula;
                const char* message;
            };
            // The first formula names a linked parameter, the second does not parse and the third
            // uses an unknown name. The last two share one message.
            const TCase cases[] = {
                {"height*2", "You cannot use linked or functional parameter names in function "
                             "declaration."},
                {"width*(", "Cannot evaluate specified function."},
                {"nothing+1", "Cannot evaluate specified function."},
            };
            for (const TCase& c : cases)
            {
                SCOPED_TRACE(c.formula);
                // Without this the third case could pass on the message left by the second, which
                // has the same text.
                m_host.ClearMessageBoxes();
                CHeadlessHost::Type(d, ParamsDlg::IDC_FORMULA, c.formula);
                CHeadlessHost::Click(d, ParamsDlg::IDC_UPDATE);
                EXPECT_EQ(LastMessage(), c.message);
                // A refused formula must not leave a link behind, or depth would depend on a
                // parameter that its stored formula does not use.
                EXPECT_EQ(depth->GetMasterCount(), 0);
            }
            m_host.ClearMessageBoxes();
            CHeadlessHost::Type(d, ParamsDlg::IDC_FORMULA, "sqrt(width)+1");
            CHeadlessHost::Click(d, ParamsDlg::IDC_UPDATE);
            EXPECT_TRUE(Messages().empty()) << LastMessage();
            EXPECT_EQ(depth->GetDependencyKind(), CCmdParameter::kFunction);
            // The one parameter name in the formula becomes the one master; sqrt is taken as a
            // function and not as a name to look up.
            ASSERT_EQ(depth->GetMasterCount(), 1);
            EXPECT_EQ(depth->GetMaster(0), width);
            EXPECT_EQ(GridTexts(d), std::vector<std::string>{""}) << "a function shows no values";
        });
}

TEST_F(CCmdParametersDlgTest, RemoveKeepsWhatIsUsedAndMovesTheSelection)
{
    CCmdParameter* width = Add("width", kLengthType, {1});
    CCmdParameter* linked = Add("linked", kLengthType, {1}, CCmdParameter::kLinked);
    Link(*linked, *width);
    CCmdParameter* used = Add("used", kLengthType, {1});
    // The second reference stands for use by a study. This parameter has no dependents, so its
    // refusal differs from the one for width.
    const ObjRefHolder<CCmdParameter> studyHold(used);
    Add("spare", -1, {1});
    Run(
        [&](ParamsDlg& d)
        {
            // List rows follow the library: 0 is width, 1 is linked, 2 is used and 3 is spare.
            ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LIST, 0));
            CHeadlessHost::Click(d, ParamsDlg::IDC_REMOVE);
            EXPECT_EQ(LastMessage(), "Unable to delete this parameter because it\ninfluences "
                                     "one or more parameters in the library.");
            ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LIST, 2));
            CHeadlessHost::Click(d, ParamsDlg::IDC_REMOVE);
            EXPECT_EQ(LastMessage(), "Unable to delete this parameter because it is used\nin "
                                     "one or more optimization center cases.");
            EXPECT_EQ(library->GetCount(), 4);

            // The linked one goes with its link; the item below takes its place.
            ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LIST, 1));
            CHeadlessHost::Click(d, ParamsDlg::IDC_REMOVE);
            EXPECT_EQ(Names(), (std::vector<std::string>{"width", "used", "spare"}));
            // Removal also clears the entry on the master's side. Width would otherwise keep a
            // dependent that no longer exists and could not be removed either.
            EXPECT_EQ(width->GetDependentCount(), 0);
            EXPECT_EQ(d.GetList().GetNextItem(-1, LVNI_SELECTED), 1);
            EXPECT_EQ(d.GetDlgItemText(ParamsDlg::IDC_NAME), "used");
            // The last item's place goes to the one above.
            ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LIST, 2));
            // Row 2 is now spare, the last one. No row follows it, so the selection falls back to
            // row 1.
            CHeadlessHost::Click(d, ParamsDlg::IDC_REMOVE);
            EXPECT_EQ(d.GetList().GetNextItem(-1, LVNI_SELECTED), 1);
        });
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CCmdParametersDlgTest, RemoveAllKeepsUsedParametersAndMarksTheProject)
{
    CCmdParameter* width = Add("width", kLengthType, {1});
    CCmdParameter* linked = Add("linked", kLengthType, {1}, CCmdParameter::kLinked);
    Link(*linked, *width);
    // Not const, unlike in the other tests, because the hold is given up before the second run.
    ObjRefHolder<CCmdParameter> studyHold(linked);
    Add("spare", -1, {1});
    Add("other", -1, {2});
    Run(
        [&](ParamsDlg& d)
        {
            // No: nothing goes.
            m_host.AnswerMessageBox(IDNO);
            // The question comes before the first removal, so No leaves both the library and the
            // modified flag as they were.
            CHeadlessHost::Click(d, ParamsDlg::IDC_REMOVE_ALL);
            EXPECT_EQ(library->GetCount(), 4);
            EXPECT_FALSE(doc.IsModified());

            // This time the host's default answer agrees to the removal.
            CHeadlessHost::Click(d, ParamsDlg::IDC_REMOVE_ALL);
            // The used one and the independent one it depends on stay.
            EXPECT_EQ(Names(), (std::vector<std::string>{"width", "linked"}));
            EXPECT_EQ(d.GetList().GetItemCount(), 2);
            // A search from the end limited to position 0 tests the beginning of the text, so the
            // rest of the message is left unchecked.
            EXPECT_EQ(LastMessage().rfind("Some parameters have not been deleted", 0), 0u);
            EXPECT_EQ(d.GetDlgItemText(ParamsDlg::IDC_NAME), "width") << "the first is shown";
            EXPECT_TRUE(doc.IsModified()) << "the library changed";
        });

    // Everything unused goes: the dialog shows a new empty parameter.
    doc.SetModifiedFlag(FALSE);
    // With the hold released, linked may go, and once it is gone width has no dependent left, so
    // neither blocks the removal. The pointers to both must not be used after this run.
    studyHold = ObjRefHolder<CCmdParameter>();
    Run(
        [&](ParamsDlg& d)
        {
            CHeadlessHost::Click(d, ParamsDlg::IDC_REMOVE_ALL);
            EXPECT_EQ(library->GetCount(), 0);
            EXPECT_EQ(d.GetList().GetItemCount(), 0);
            EXPECT_EQ(d.GetDlgItemText(ParamsDlg::IDC_NAME), "");
            EXPECT_FALSE(Enabled(d, IDOK));
        });
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CCmdParametersDlgTest, SelectModeRequiresTheType)
{
    CCmdParameter* width = Add("width", kLengthType, {1});
    // The name says power, but the type is a temperature, and the type is what select mode
    // compares.
    CCmdParameter* power = Add("power", kQuantityTemperature, {300});
    // A parameter of another type is refused with the required quantity's name.
    EXPECT_EQ(Run(
                  [&](ParamsDlg& d)
                  {
                      EXPECT_NE(d.GetDlgItem(IDOK)->GetStyle() & WS_VISIBLE, 0u);
                      EXPECT_EQ(d.GetList().GetNextItem(-1, LVNI_SELECTED), 1) << "preselected";
                      CHeadlessHost::Click(d, IDOK);
                      const CString expected =
                          "Please select a parameter with '" +
                          m_units->GetQuantity(kLengthType)->GetName() + "' type.";
                      EXPECT_EQ(LastMessage(), expected.GetString());
                      EXPECT_TRUE(d.GetSafeHwnd()) << "the dialog stays open";
                      // A double click on the right one chooses it.
                      ASSERT_TRUE(CHeadlessHost::ClickItem(d, ParamsDlg::IDC_LIST, 0, true));
                  },
                  1, kLengthType, power),
              IDOK);
    EXPECT_EQ(chosen, width);
    // Close chooses nothing; library mode ignores double clicks.
    EXPECT_EQ(Run([&](ParamsDlg& d) { CHeadlessHost::Click(d, IDCANCEL); }, 1, kLengthType,
                  width),
              IDCANCEL);
    EXPECT_EQ(chosen, nullptr);
    // If the double click closed the dialog as it does in select mode, the result would be IDOK.
    // IDCANCEL shows that it was still open when the script ended.
    EXPECT_EQ(Run([&](ParamsDlg& d)
                  { EXPECT_TRUE(CHeadlessHost::ClickItem(d, ParamsDlg::IDC_LIST, 0, true)); }),
              IDCANCEL);
}

TEST_F(CCmdParametersDlgTest, UnappliedChangesAreOfferedBeforeTheyAreLost)
{
    CCmdParameter* width = Add("width", kLengthType, {1});
    Add("height", kLengthType, {1});
    Run(
        [&](ParamsDlg& d)
        {
            ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LIST, 0));
            CHeadlessHost::Type(d, ParamsDlg::IDC_NAME, "wide");
            // Selecting another row raises the question, so the answer has to be waiting before
            // the selection changes.
            m_host.AnswerMessageBox(IDCANCEL);
            ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LIST, 1));
            EXPECT_EQ(LastMessage(), "Selected parameter was modified. Update it?");
            EXPECT_EQ(width->GetName(), "width") << "discarded";
            // Cancel throws away the edit and not the new selection: the dialog still moves on to
            // height.
            EXPECT_EQ(d.GetDlgItemText(ParamsDlg::IDC_NAME), "height");

            // The edit was dropped, so going back raises no second question and the stored name
            // "width" is loaded again.
            ASSERT_TRUE(CHeadlessHost::Select(d, ParamsDlg::IDC_LIST, 0));
            CHeadlessHost::Type(d, ParamsDlg::IDC_NAME, "wide");
            // Close, with the default answer, stores them.
            CHeadlessHost::Click(d, IDCANCEL);
        });
    // Checked after the dialog has closed, because the change is stored while it is closing.
    EXPECT_EQ(width->GetName(), "wide");
}

TEST_F(CCmdParametersDlgTest, DocumentCommandOpensTheLibraryThroughTheStudyDialogs)
{
    Add("width", kLengthType, {1});
    bool opened = false;
    // The first command opens no dialog and so does not use up this handler, which is still
    // waiting when the second command runs.
    m_host.OnModal(
        [&](CDialog& d)
        {
            opened = dynamic_cast<ParamsDlg*>(&d) != nullptr;
            EXPECT_EQ(static_cast<ParamsDlg&>(d).GetList().GetItemCount(), 1);
        });
    // Without the studies' dialogs the command opens nothing.
    EXPECT_TRUE(doc.OnCmdMsg(ID_OPTIMIZATION_PARAMETERS, CN_COMMAND, nullptr, nullptr));
    // The command counts as handled even with no dialogs registered; it merely shows nothing.
    EXPECT_FALSE(opened);
    CStudyDialogs dialogs;
    // Declared after the dialogs it refers to, so it is withdrawn before they are destroyed.
    TScopedRegistration<IStudyDialogs> registration{dialogs};
    EXPECT_TRUE(doc.OnCmdMsg(ID_OPTIMIZATION_PARAMETERS, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(opened);

    // The select mode serves other dialogs.
    m_host.OnModal([&](CDialog& d) { CHeadlessHost::Click(d, IDOK); });
    // The current parameter is preselected and has the required type, so pressing OK at once
    // returns that same parameter.
    EXPECT_EQ(CStudyDialogs::ChooseParameter(doc, nullptr, kLengthType, library->GetAt(0)),
              library->GetAt(0));
}
