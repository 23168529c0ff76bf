// The parametric study's files in a saved project: one project per accepted case that opens
// with the case's values, the batch queue file that names them in order, the model put back
// after each case, the list page with escaped names, and the names a case may not carry.
#include "studies/CParametrizationCenter.h"

#include "solver/run/CBatchList.h"

#include "document/CSorvikDoc.h"

#include "grid/CObjectGridFactory.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/CFileReplacement.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/model/FakeDocumentSource.h"
#include "tests/platform/TempFolder.h"
#include "tests/reports/ReportReaders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

constexpr int kPositionX = 0;
constexpr int kEnableDisable = 6;

/// A group that refuses X positions above its cap and otherwise places itself as any group.
class TCappedGroup : public CGroupObj
{
public:
    bool SetParamValue(int type, double value) override
    {
        if (type == kPositionX && value > cap)
            return false;
        return CGroupObj::SetParamValue(type, value);
    }
    double cap = 1.0;
};

double XOf(const CNodeObj* node)
{
    return node->GetTransform().GetTranslation()[0];
}

CNodeObj* FindChild(CGroupObj* parent, const char* name)
{
    for (int i = 0; i < parent->GetChildCount(); ++i)
        if (parent->GetChild(i)->GetName() == name)
            return parent->GetChild(i);
    return nullptr;
}

class CParametrizationCenterFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.InitNewDocument();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        ObjRefHolder<CCompObj> component = CreateComponent(PROPS_SBL, GEOM_BOX);
        component->SetName("Block");
        component->GetGeometry()->SetSize({0.1, 0.1, 0.1});
        component->SetTransform(CTransform({0.3, 0.4, 0.4}, {}));
        interior->AddChild(component.Get());
        block = component.Get();
        ObjRefHolder<TCappedGroup> capped(new TCappedGroup);
        capped->SetName("Lid <&> \"A\"");
        capped->SetTransform(CTransform({0.2, 0.0, 0.0}, {}));
        interior->AddChild(capped.Get());
        lid = capped.Get();
        lid->SetObjectGrid(std::make_unique<CObjectGrid>(lid, GRID_ZONE));
        grid = &dynamic_cast<CObjectGrid*>(lid->GetObjectGrid())->GetSettings();
        grid->ATolerance = {{1e-7, 2e-7, 3e-7}, 0};

        project = temp.Path() / "study.hcc";
        ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
        doc.SetPathName(project.c_str(), FALSE);
        doc.SetModifiedFlag(FALSE);
        study.SetDocument(&doc);
        fs::create_directories(temp.Path() / "out");
        batch = (temp.Path() / "out" / "chosen.sbf").string();
    }

    /// Rows over the block's and the lid's X position; the lid refuses 9.
    void AddRows()
    {
        COptCaseInstance* row = study.InsertRow(-1, nullptr);
        row->SetObject(block);
        row->SetProperty(kPositionX);
        row->GetParameter()->values = {0.30, 0.35};
        row = study.InsertRow(-1, nullptr);
        row->SetObject(lid);
        row->SetProperty(kPositionX);
        row->GetParameter()->values = {0.1, 9.0};
        study.BuildCases(study.GetProjectName());
    }

    // Groups read their grids through the program's factory.
    CObjectGridFactory gridFactory;
    TScopedRegistration<IObjectGridFactory> gridRegistration{gridFactory};
    TempFolder temp;
    CQuietDoc doc;
    CFakeDocumentSource source{&doc};
    TScopedRegistration<IActiveDocumentSource> sourceRegistration{source};
    CCompObj* block = nullptr;
    TCappedGroup* lid = nullptr;
    CGridGenSettings* grid = nullptr;
    fs::path project;
    std::string batch;
    CParametrizationCenter study;
};

TEST_F(CParametrizationCenterFilesTest, AcceptedCasesAreWrittenQueuedAndListed)
{
    AddRows();
    ASSERT_EQ(study.GetCaseCount(), 4);
    const CGridGenSettings gridBefore = *grid;

    bool stored = false;
    EXPECT_EQ(study.WriteBatchFile(batch.c_str(), &stored), 2);
    EXPECT_TRUE(stored);
    // The refused combinations are switched off; the others stay on.
    const int statuses[4] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(study.GetCase(i)->status, statuses[i]) << "case " << i;

    // The model is what it was: values, grid tolerances, the project's own path and flag.
    EXPECT_DOUBLE_EQ(XOf(block), 0.3);
    EXPECT_DOUBLE_EQ(XOf(lid), 0.2);
    EXPECT_EQ(grid->ATolerance, gridBefore.ATolerance);
    EXPECT_EQ(grid->ETolerance, gridBefore.ETolerance);
    EXPECT_EQ(doc.GetPathName(), CString(project.c_str()));
    EXPECT_FALSE(doc.IsModified());

    // The queue names the case projects in order, beside the chosen batch file.
    CBatchList list;
    ASSERT_EQ(list.Load(batch.c_str()), 1);
    ASSERT_EQ(list.GetCount(), 2);
    const fs::path out = temp.Path() / "out";
    const std::string expected[2] = {(out / "study-1.hcc").string(),
                                     (out / "study-3.hcc").string()};
    const double blockX[2] = {0.30, 0.35};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(list.GetItem(i)->projectPath.str(), expected[i]);
        EXPECT_EQ(list.GetItem(i)->state, BatchItem::kWaiting);
        EXPECT_EQ(list.GetItem(i)->restartFile, ".fld");
        // Each opens with its case's values.
        CQuietDoc opened;
        ASSERT_TRUE(opened.OpenDocumentFile(expected[i].c_str()));
        CInteriorObj* interior = opened.GetPackageRoot()->GetInterior();
        CNodeObj* openedBlock = FindChild(interior, "Block");
        CNodeObj* openedLid = FindChild(interior, "Lid <&> \"A\"");
        ASSERT_NE(openedBlock, nullptr);
        ASSERT_NE(openedLid, nullptr);
        EXPECT_DOUBLE_EQ(XOf(openedBlock), blockX[i]);
        EXPECT_DOUBLE_EQ(XOf(openedLid), 0.1);
    }
    EXPECT_FALSE(fs::exists(out / "study-2.hcc"));

    // The list page: the written cases with display values, names escaped, valid HTML.
    const std::string map = (out / "study-map.htm").string();
    ASSERT_TRUE(fs::exists(map));
    EXPECT_TRUE(HtmlParsesCleanly(temp, map));
    const std::string page = ReadTextFile(map);
    EXPECT_NE(page.find("<title>List of Files</title>"), std::string::npos);
    EXPECT_NE(page.find("Lid &lt;&amp;&gt; &quot;A&quot;<br>X Position("), std::string::npos);
    EXPECT_EQ(page.find("Lid <&>"), std::string::npos);
    EXPECT_NE(page.find("<td>study-1.hcc</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>study-3.hcc</td>"), std::string::npos);
    EXPECT_EQ(page.find("study-2.hcc"), std::string::npos);
}

TEST_F(CParametrizationCenterFilesTest, NothingIsWrittenWithoutAnAcceptedCase)
{
    COptCaseInstance* row = study.InsertRow(-1, nullptr);
    row->SetObject(lid);
    row->SetProperty(kPositionX);
    row->GetParameter()->values = {7.0, 9.0};
    study.BuildCases(study.GetProjectName());
    bool stored = true;
    EXPECT_EQ(study.WriteBatchFile(batch.c_str(), &stored), 0);
    EXPECT_FALSE(stored);
    EXPECT_EQ(study.CountCasesToWrite(), 0);
    EXPECT_TRUE(fs::is_empty(temp.Path() / "out"));
    // With every case switched off nothing is even tried.
    EXPECT_EQ(study.WriteBatchFile(batch.c_str(), &stored), 0);
}

TEST_F(CParametrizationCenterFilesTest, BatchFileThatCannotBeWrittenIsReported)
{
    AddRows();
    // A folder in the batch file's place: the queue cannot be written there.
    fs::create_directory(batch);
    bool stored = true;
    EXPECT_EQ(study.WriteBatchFile(batch.c_str(), &stored), 2);
    EXPECT_FALSE(stored);
    EXPECT_TRUE(fs::is_directory(batch));
    EXPECT_TRUE(fs::is_empty(batch));
    EXPECT_FALSE(fs::exists(temp.Path() / "out" / "study-map.htm"));
    // Only the two case projects and the folder: no half-written queue beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path() / "out"), fs::directory_iterator()),
              3);
}

TEST_F(CParametrizationCenterFilesTest, CaseNamesCannotLeaveTheChosenFolder)
{
    AddRows();
    const struct
    {
        const char* name;
        const char* written;
    } cases[] = {
        {"../../escape.hcc", "____escape.hcc"},
        {"sub/dir\\x.hcc", "sub_dir_x.hcc"},
        {"a:b*c?.hcc", "a_b_c_.hcc"},
    };
    study.GetCase(2)->status = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        study.GetCase(0)->name = c.name;
        study.GetCase(0)->status = 1;
        ASSERT_EQ(study.WriteBatchFile(batch.c_str()), 1);
        EXPECT_TRUE(fs::exists(temp.Path() / "out" / c.written));
    }
    for (const auto& entry : fs::recursive_directory_iterator(temp.Path()))
        EXPECT_TRUE(entry.path().parent_path() == temp.Path() ||
                    entry.path().parent_path() == temp.Path() / "out")
            << entry.path();
    EXPECT_FALSE(fs::exists(temp.Path() / "escape.hcc"));
}

TEST_F(CParametrizationCenterFilesTest, NamesComeFromTheProjectFile)
{
    EXPECT_EQ(study.GetBatchFileName(), "study-batch.sbf");
    EXPECT_EQ(study.GetMapFilePath("/some/where/"), "/some/where/study-map.htm");
    EXPECT_EQ(study.GetProjectName(), "study");

    // A project never saved offers bare names, while its cases take the new project's title.
    CQuietDoc fresh;
    fresh.InitNewDocument();
    CParametrizationCenter untitled;
    untitled.SetDocument(&fresh);
    EXPECT_EQ(untitled.GetBatchFileName(), "-batch.sbf");
    EXPECT_EQ(untitled.GetMapFilePath("f/"), "f/-map.htm");
    EXPECT_EQ(untitled.GetProjectName(), "Untitled");
}

TEST_F(CParametrizationCenterFilesTest, PropertyWithoutUnitKindHasNoParentheses)
{
    COptCaseInstance* row = study.InsertRow(-1, nullptr);
    row->SetObject(block);
    row->SetProperty(kEnableDisable);
    row->GetParameter()->values = {1.0};
    study.BuildCases("p");
    const std::string map = temp / "map.htm";
    ASSERT_TRUE(study.WriteMapHtml(map.c_str()));
    const std::string page = ReadTextFile(map);
    EXPECT_NE(page.find("<td width=\"120\">Block<br>Enable/Disable Object</td>"), std::string::npos)
        << page;
    EXPECT_NE(page.find("<td align=center> <span class=\"value\">1</span></td>"),
              std::string::npos);
    EXPECT_TRUE(HtmlParsesCleanly(temp, map));
}
} // namespace
