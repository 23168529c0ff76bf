// Tests of "Select Variable": the lists it offers, the selection it starts from and the
// section variables its OK sets.
#include "viewer/dialogs/CSelectVariableDialog.h"

#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListBox.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

// Opens the variable dialog on a freshly written and loaded plot file, and reads or changes its
// two lists by script while DoModal runs. The lists put None at index 0 and the file's variables
// after it, so an index of 1 or more means a real variable and -1 means no selection. OK carries
// the selection to the document's current section; with no current section it closes the dialog
// and changes nothing.
class CSelectVariableDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, RichModel(1), cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
    }
    void TearDown() override { m_host.Uninstall(); }

    // Gives an empty vector when the id names no list box.
    static std::vector<CString> Texts(CDialog& d, int id)
    {
        std::vector<CString> texts;
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(id));
        for (int i = 0; list && i < list->GetCount(); ++i)
        {
            CString text;
            list->GetText(i, text);
            texts.push_back(text);
        }
        return texts;
    }
    static int Selected(CDialog& d, int id)
    {
        return dynamic_cast<CListBox*>(d.GetDlgItem(id))->GetCurSel();
    }

    CHeadlessHost m_host;
    // Declared before m_doc and hence destroyed after it, so the folder of the loaded plot file is
    // still there while the document goes away.
    TempFolder m_temp{"select-variable"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
};

TEST_F(CSelectVariableDialogTest, ListsStartWithNoneAndNoneRemovesTheSectionsScalar)
{
    CPlotSection* section = m_doc.GetCurrentSection();
    ASSERT_NE(section, nullptr);
    ASSERT_NE(section->GetScalarVariable(), nullptr);
    // Copied before the dialog runs, because OK with None sets the section's scalar to null.
    const CString scalarName = section->GetScalarVariable()->m_name;
    // Filled inside the script and checked after DoModal, when the dialog's lists can no longer be
    // asked.
    std::vector<CString> scalars;
    std::vector<CString> vectors;
    m_host.OnModal(
        [&](CDialog& d)
        {
            scalars = Texts(d, CSelectVariableDialog::kScalarList);
            vectors = Texts(d, CSelectVariableDialog::kVectorList);
            // The section's own variables are selected.
            const int s = Selected(d, CSelectVariableDialog::kScalarList);
            // A fatal check inside the script leaves only the script, so OK is then not clicked;
            // the check on DoModal's result below is there to stop the test itself.
            ASSERT_GE(s, 1);
            EXPECT_EQ(scalars[static_cast<std::size_t>(s)], scalarName);
            EXPECT_EQ(Selected(d, CSelectVariableDialog::kVectorList),
                      section->GetVectorVariable() ? 1 : 0);
            // "None" for the scalar, the file's vector for the vector.
            EXPECT_TRUE(CHeadlessHost::Select(d, CSelectVariableDialog::kScalarList, 0));
            EXPECT_TRUE(CHeadlessHost::Select(d, CSelectVariableDialog::kVectorList, 1));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    CSelectVariableDialog dialog(m_doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_GE(scalars.size(), 6u);
    EXPECT_EQ(scalars[0], "None");
    EXPECT_EQ(scalars[1], "T");
    EXPECT_EQ(scalars[2], "p");
    ASSERT_EQ(vectors.size(), 2u);
    EXPECT_EQ(vectors[0], "None");
    EXPECT_EQ(vectors[1], "V");
    EXPECT_EQ(section->GetScalarVariable(), nullptr);
    ASSERT_NE(section->GetVectorVariable(), nullptr);
    EXPECT_EQ(section->GetVectorVariable()->m_name, "V");
}

TEST_F(CSelectVariableDialogTest, WithoutACurrentSectionNothingIsSelectedAndOkChangesNothing)
{
    m_doc.GetSectionPart().DeleteAllSections(m_doc.GetSections());
    ASSERT_EQ(m_doc.GetCurrentSection(), nullptr);
    // Taken after the deletion, so that a step recorded for the deletion is part of the baseline
    // and only the dialog's OK could raise the count.
    const int steps = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(Texts(d, CSelectVariableDialog::kScalarList).front(), "None");
            EXPECT_GE(Texts(d, CSelectVariableDialog::kScalarList).size(), 6u);
            EXPECT_EQ(Selected(d, CSelectVariableDialog::kScalarList), -1);
            EXPECT_EQ(Selected(d, CSelectVariableDialog::kVectorList), -1);
            // Index 1 is a real variable, so OK has something it could apply; the unchanged number
            // of undo steps shows that nothing was recorded for it.
            EXPECT_TRUE(CHeadlessHost::Select(d, CSelectVariableDialog::kScalarList, 1));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    CSelectVariableDialog dialog(m_doc);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), steps);
    EXPECT_EQ(m_doc.GetCurrentSection(), nullptr);
}

} // namespace
