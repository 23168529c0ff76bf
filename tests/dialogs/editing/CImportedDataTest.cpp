// The power-file import through its document command, on real files: a workbook written by
// a spreadsheet library (constants, a formula naming a table, names that match no object or
// several), a text table of ours, our own export read back by that library and imported again,
// and the files the import refuses with one message and nothing set.
#include "dialogs/editing/CImportedData.h"
#include "dialogs/editing/CDocDialogs.h"

#include "exchange/commands/CExchangeCommands.h"

#include "tests/dialogs/editing/EditToolTestSupport.h"
#include "tests/platform/TempFolder.h"

#include "document/CDocUndo.h"
#include "document/CPowerObjCollector.h"
#include "document/IDocDialogs.h"

#include "model/props/CDependentPropImpl.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
/// The interpreter that has the spreadsheet library; empty when none has.
std::string SpreadsheetPython()
{
    // The system's interpreter first: a python3 earlier on the path may lack the module.
    for (const char* candidate : {"/usr/bin/python3", "python3"})
        if (std::system(
                (std::string(candidate) + " -c 'import openpyxl' >/dev/null 2>&1").c_str()) == 0)
            return candidate;
    return {};
}

// Fixture whose document has look-alike names around the ones a file gives: U10 starts with U1,
// BOARD-U1 ends with it, and two objects are called Twin. A test writes a file into `folder`, runs
// it through Import, and reads the result back with Power and Dependent.
class CImportedDataTest : public CEditToolTest
{
protected:
    void SetUp() override
    {
        // Has to come first: `doc` and `block`, used right below, belong to the base class.
        CEditToolTest::SetUp();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        block->SetName("U1");
        u10 = AddBlock("U10", TPoint3D(0.5, 0.1, 0.1), TPoint3D(0.1, 0.1, 0.1));
        heater = AddBlock("Heater", TPoint3D(0.5, 0.5, 0.1), TPoint3D(0.1, 0.1, 0.1));
        twin = AddBlock("Twin", TPoint3D(0.1, 0.5, 0.5), TPoint3D(0.1, 0.1, 0.1));
        // The second Twin goes below this group, so the bare name "Twin" fits two objects while
        // the path "/BOARD-U1/Twin" fits one.
        ObjRefHolder<CGroupObj> board(new CGroupObj);
        board->SetName("BOARD-U1");
        interior->AddChild(board.Get());
        ObjRefHolder<CCompObj> other = CreateComponent(0, 1);
        other->SetName("Twin");
        other->SetSize(TPoint3D(0.1, 0.1, 0.1));
        board->AddChild(other.Get());
        // A plain pointer kept beyond the holder `other`, so from here on it relies on the board
        // keeping its child.
        otherTwin = other.Get();
        // Clears what building the scene may have marked, so that IsModified in a test speaks of
        // the import alone.
        doc.SetModifiedFlag(FALSE);
    }
    // A failed read is reported but does not stop the test; the value returned is then that of a
    // default-constructed property.
    static double Power(const CNodeObj* node)
    {
        CDependentPropImpl power;
        EXPECT_TRUE(GetObjectPower(*node, power));
        return power.GetIndependentValue();
    }
    // False both for a constant power and for an object whose power can't be read.
    static bool Dependent(const CNodeObj* node)
    {
        CDependentPropImpl power;
        return GetObjectPower(*node, power) && power.IsDependent();
    }
    /// Import, Power File with the path typed in the open dialog; `script` (when given) runs on
    /// the Imported Data dialog. Returns whether that dialog opened.
    bool Import(const std::string& path, std::function<void(CImportedData&)> script)
    {
        // Both handlers are queued before the command is sent, because the dialogs open and close
        // inside Command.
        m_host.OnFileDialog(
            [path](CFileDialogRequest& request)
            {
                EXPECT_TRUE(request.open);
                request.paths = {CString(path)};
                return true;
            });
        bool opened = false;
        if (script)
            m_host.OnModal(
                [&](CDialog& d)
                {
                    // Any modal dialog would reach this handler. The ASSERT leaves only the
                    // lambda, so with a wrong dialog `opened` stays false and Import returns
                    // false.
                    auto* dialog = dynamic_cast<CImportedData*>(&d);
                    ASSERT_NE(dialog, nullptr);
                    opened = true;
                    script(*dialog);
                });
        const int depth = m_host.GetModalDepth();
        EXPECT_TRUE(Command(ID_FILE_IMPORT_PWL));
        // The same depth as before means the command left no modal loop running.
        EXPECT_EQ(m_host.GetModalDepth(), depth);
        return opened;
    }
    // The texts of one column from top to bottom. The grid takes the column before the row, the
    // reverse of the usual matrix order.
    static std::vector<std::string> Column(CImportedData& d, int col)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < d.GetGrid().GetNumberRows(); ++row)
            texts.emplace_back(d.GetGrid().QuickGetText(col, row).GetString());
        return texts;
    }
    // Stands for "no colour of its own". RGB() leaves the top byte zero, so no colour made with it
    // can equal this value.
    static constexpr COLORREF kGridColor = 0xFFFFFFFF;
    // One entry per row, in the same order as Column, so texts and colours can be compared by
    // position.
    static std::vector<COLORREF> Colors(CImportedData& d, int col)
    {
        std::vector<COLORREF> colors;
        for (int row = 0; row < d.GetGrid().GetNumberRows(); ++row)
        {
            // No look of its own: shown in the grid's colour.
            const CCellLook* look = d.GetGrid().GetCellLook(col, row);
            colors.push_back(look && look->hasTextColor ? look->textColor : kGridColor);
        }
        return colors;
    }

    // Order matters among these four members: they are destroyed in reverse, so each registration
    // ends before the object it refers to is gone.
    CDocDialogs docDialogs;
    TScopedRegistration<IDocDialogs> docRegistration{docDialogs};
    CExchangeCommands exchangeCommands;
    CDocCommandSetScope exchangeScope{EDocFeature::exchange, exchangeCommands};
    TempFolder folder;
    CCompObj* u10 = nullptr;
    CCompObj* heater = nullptr;
    CCompObj* twin = nullptr;
    CNodeObj* otherTwin = nullptr;
};
} // namespace

// Follows four rows to four outcomes: "u1" finds U1 despite its case and sets 5, "=D1" makes
// Heater's power depend on Table 1, "Missing" fits no object, and "Twin" fits two and is left out.
TEST_F(CImportedDataTest, AWorkbookOfASpreadsheetLibrarySetsTheMatchedPowersInOneStep)
{
    const std::string python = SpreadsheetPython();
    if (python.empty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const std::string path = folder / "powers.xlsx";
    // Names go to column A and powers to column B, from row 1 because enumerate starts at 1. D1
    // holds the table's title, with its points below it in D and E: (0, 1.5) and (100, 3).
    WriteTextFile(folder / "write.py",
                  "import openpyxl,sys\n"
                  "wb=openpyxl.Workbook()\n"
                  "ws=wb.active\n"
                  "for r,(a,b) in enumerate([('u1',5),('Heater','=D1'),('Missing',2),"
                  "('Twin',7)],1):\n"
                  "    ws.cell(r,1,a); ws.cell(r,2,b)\n"
                  "ws['D1']='Table 1'\n"
                  "ws['D2']=0; ws['E2']=1.5; ws['D3']=100; ws['E3']=3\n"
                  "wb.save(sys.argv[1])\n");
    // An ASSERT, since without the workbook everything after it would fail for the wrong reason.
    ASSERT_EQ(std::system((python + " " + (folder / "write.py") + " " + path).c_str()), 0);

    // Taken before the import so that the check below counts only the records the import adds.
    const int records = doc.GetUndo().GetRecordCount();
    EXPECT_TRUE(Import(
        path,
        [](CImportedData& d)
        {
            // The list keeps the file's own spelling, "u1" and not the object's "U1".
            EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"u1", "Heater", "Missing", "Twin"}));
            // The formula "=D1" is shown as the text of the cell it points to, "Table 1".
            EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"5", "Table 1", "2", "7"}));
            const COLORREF none = kGridColor;
            // Matching problems are coloured in the name column only: row 3 fits nothing, row 4
            // fits more than one object. The table's colour belongs to the power column, checked
            // next.
            EXPECT_EQ(Colors(d, 0),
                      (std::vector<COLORREF>{none, none, CImportedData::kUnmatchedColor,
                                             CImportedData::kAmbiguousColor}));
            EXPECT_EQ(Colors(d, 1),
                      (std::vector<COLORREF>{none, CImportedData::kDependentColor, none, none}));
            ASSERT_TRUE(CHeadlessHost::Click(d, IDOK));
        }));
    EXPECT_EQ(Power(block), 5.0);
    EXPECT_TRUE(Dependent(heater));
    // Neither U10 nor the two objects named Twin take a row.
    EXPECT_EQ(Power(u10), 0.0);
    EXPECT_EQ(Power(twin), 0.0);
    EXPECT_EQ(Power(otherTwin), 0.0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(recorder.Last(), kHintPropertiesApplied);
    // Two objects were changed, U1 and Heater, yet only one record is added, so a single undo
    // takes the whole import back.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_TRUE(Command(ID_EDIT_UNDO));
    // Looked up in the tree by name, because `block` was taken before the undo and may no longer
    // be the object the tree holds.
    EXPECT_EQ(Power(doc.GetPackageRoot()->GetInterior()->FindChildByName("U1")), 0.0);
}

// Three imports in a row on one document: a text table accepted, the same file with another value
// cancelled, and the workbook exported from the resulting powers. Each part builds on the powers
// the one before it left.
TEST_F(CImportedDataTest, ATextTableAndOurOwnWorkbookReadBackGiveTheSamePowers)
{
    const std::string csv = folder / "powers.csv";
    // One line gives a bare name and the other a full path, which is what singles out one of the
    // two objects named Twin.
    WriteTextFile(csv, "U1,2.5\n/BOARD-U1/Twin,4\n");
    EXPECT_TRUE(Import(csv, [](CImportedData& d) { ASSERT_TRUE(CHeadlessHost::Click(d, IDOK)); }));
    EXPECT_EQ(Power(block), 2.5);
    EXPECT_EQ(Power(otherTwin), 4.0);
    // The Twin outside the board must stay at 0, or the path would have been matched by its last
    // part alone.
    EXPECT_EQ(Power(twin), 0.0);

    // Cancel sets nothing.
    WriteTextFile(csv, "U1,9\n");
    EXPECT_TRUE(
        Import(csv, [](CImportedData& d) { ASSERT_TRUE(CHeadlessHost::Click(d, IDCANCEL)); }));
    // Still the 2.5 of the first import and not the 9 now in the file.
    EXPECT_EQ(Power(block), 2.5);

    // Our export, read back by the spreadsheet library, then imported into cleared powers.
    const std::string python = SpreadsheetPython();
    // Only the workbook half is skipped; the text table checks above have already run.
    if (python.empty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const std::string path = folder / "export.xlsx";
    // Import can't be used here: it expects an open request, and this handler answers the export's
    // request for a path.
    m_host.OnFileDialog(
        [path](CFileDialogRequest& request)
        {
            request.paths = {CString(path)};
            return true;
        });
    EXPECT_TRUE(Command(ID_FILE_EXPORT_PWL));
    // Prints each row as name=power, joined by semicolons, so the whole sheet can be searched as
    // one string.
    WriteTextFile(folder / "read.py",
                  "import openpyxl,sys\n"
                  "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                  "print(';'.join('%s=%s'%(r[0].value,r[1].value) for r in ws.iter_rows()))\n");
    const std::string seen = folder / "seen.txt";
    ASSERT_EQ(
        std::system((python + " " + (folder / "read.py") + " " + path + " > " + seen).c_str()), 0);
    // A search and not a full comparison, as other objects may have rows too. The leading slash
    // shows that names are exported as paths.
    EXPECT_NE(ReadTextFile(seen).find("/U1=2.5"), std::string::npos) << ReadTextFile(seen);
    EXPECT_NE(ReadTextFile(seen).find("/BOARD-U1/Twin=4"), std::string::npos);
    // Cleared first, so the 2.5 and 4 checked below can come only from the workbook. The cast
    // gives both list entries the same pointer type, which the braced list needs.
    for (CNodeObj* node : {static_cast<CNodeObj*>(block), otherTwin})
        ASSERT_TRUE(SetObjectPower(*node, CDependentPropImpl(0.0)));
    EXPECT_TRUE(Import(path, [](CImportedData& d) { ASSERT_TRUE(CHeadlessHost::Click(d, IDOK)); }));
    EXPECT_EQ(Power(block), 2.5);
    EXPECT_EQ(Power(otherTwin), 4.0);
    EXPECT_EQ(Power(twin), 0.0);
}

// Three ways to fail: content that is no archive, a line whose power is not a number, and a file
// with nothing but a blank line, which is reported as holding no names and not as a bad line.
TEST_F(CImportedDataTest, ADamagedFileIsNamedAndNothingIsSet)
{
    struct TCase
    {
        const char* name;
        // Written byte for byte to a file of the case's name; the extension alone differs between
        // the workbook and the text cases.
        std::string content;
        std::string message;
    } const cases[] = {
        {"text.xlsx", "not a zip", "Error loading XLSX file '" + (folder / "text.xlsx") + "'."},
        {"bad.csv", "U1,3\nHeater,warm\n",
         "Line 2 of the file '" + (folder / "bad.csv") + "' holds no name followed by a number."},
        {"empty.csv", "\n",
         "The file '" + (folder / "empty.csv") + "' holds no object names with powers."},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the message of the previous case, so the count of one below belongs to this file.
        m_host.ClearMessageBoxes();
        WriteTextFile(folder / c.name, c.content);
        // No list opens: a dialog would take the next script.
        EXPECT_FALSE(Import(folder / c.name, nullptr));
        // Must stop the test when it fails, because the next check reads element 0.
        ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
        // Only the start is compared: the shown text is cut to the expected length, so further
        // detail after it is accepted.
        EXPECT_EQ(
            std::string(m_host.GetMessageBoxes()[0].text.GetString()).substr(0, c.message.size()),
            c.message);
        EXPECT_EQ(Power(block), 0.0);
        EXPECT_FALSE(doc.IsModified());
    }
}
