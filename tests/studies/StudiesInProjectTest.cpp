// The two study engines in the project document: made on first request, stored in the
// project file with their rows pointing at the model's nodes, opened and saved again byte for
// byte, and told by the document when a node they use is deleted.
#include "studies/COptCenter.h"
#include "studies/CParametrizationCenter.h"
#include "studies/StudyClasses.h"

#include "document/CSorvikDoc.h"

#include "model/IModelDocument.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CPackageObj.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Opened in binary mode so that no line-end translation changes the bytes. A file that cannot be
// opened reads as an empty string, and two such reads would compare equal, so the tests assert the
// save before they compare.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Asking is not neutral: the first call through the document makes the engine. The cast gives null
// when the document returns null or an object of another class.
COptCenter* OptOf(CSorvikDoc& doc)
{
    return dynamic_cast<COptCenter*>(doc.GetOptCenter());
}

CParametrizationCenter* ParamOf(CSorvikDoc& doc)
{
    return dynamic_cast<CParametrizationCenter*>(doc.GetParametrizationCenter());
}

class StudiesInProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(GetStorableStudyClasses().empty());
        m_folder = m_testFolder.Path();
    }
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }

    TempFolder m_testFolder{"sorvik-studies"};
    fs::path m_folder;
};

/// Two named groups in the model, a study row on each, a case and a parametric row.
void FillStudies(CSorvikDoc& doc)
{
    CGroupObj* groups[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        ObjRefHolder<CGroupObj> group(new CGroupObj);
        group->SetName(i == 0 ? "left" : "right");
        doc.GetPackageRoot()->AddChild(group.Get());
        // The raw pointer is used after the holder has dropped its reference at the end of the
        // turn; from then on the package root must keep the node alive.
        groups[i] = group.Get();
    }
    COptCenter& opt = *OptOf(doc);
    COptCaseInstance* row = opt.InsertCaseDefinition(-1, nullptr);
    // The left group goes into the case definition, the constraint and the case part, the right
    // one into the objective function and the parametric row. The deletion test counts on this
    // split.
    row->SetObject(groups[0]);
    row->SetProperty(1);
    opt.InsertObjFunc(-1, nullptr)->object = groups[1];
    opt.InsertConstraint(-1, nullptr)->object = groups[0];
    auto item = std::make_unique<COptCenterCase>();
    auto part = std::make_unique<COptCenterCasePart>();
    part->object = groups[0];
    part->property = 1;
    part->value = 0.25;
    item->parts.push_back(std::move(part));
    item->SetDefaultName(0);
    opt.AddCase(std::move(item));
    opt.SetStudyType(COptCenter::kOptimizationStudy);

    CParametrizationCenter& param = *ParamOf(doc);
    COptCaseInstance* paramRow = param.InsertRow(-1, nullptr);
    paramRow->SetObject(groups[1]);
    paramRow->SetProperty(0);
    // The values must be set before BuildCases, which makes one case for each of them here: 1.0
    // and 2.0 give the two cases expected after loading.
    paramRow->GetParameter()->values = {1.0, 2.0};
    param.BuildCases("proj");
    param.GetColumnWidths() = {1000, 800};
}

TEST_F(StudiesInProjectTest, EnginesAreMadeOnFirstRequestAndKept)
{
    CQuietDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    COptCenter* opt = OptOf(doc);
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(OptOf(doc), opt);
    CParametrizationCenter* param = ParamOf(doc);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(ParamOf(doc), param);
}

TEST_F(StudiesInProjectTest, ProjectWithBothEnginesSavesOpensAndSavesTheSameBytes)
{
    const std::string first = PathOf("study1.hcc");
    const std::string second = PathOf("study2.hcc");
    {
        // This document is gone before the file is opened, so the nodes found afterwards come from
        // the file.
        CQuietDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        FillStudies(doc);
        ASSERT_TRUE(doc.DoSave(first.c_str()));
    }
    CQuietDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(first.c_str()));
    COptCenter* opt = OptOf(doc);
    ASSERT_NE(opt, nullptr);
    ASSERT_EQ(opt->GetCaseDefinitionCount(), 1);
    CNodeObj* left = opt->GetCaseDefinition(0)->GetObject();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetName(), "left");
    EXPECT_EQ(doc.GetNodeTree(left), 1);
    ASSERT_EQ(opt->GetCaseCount(), 1);
    // Compares pointers, not names: the case part and the case definition must share one restored
    // node.
    EXPECT_EQ(opt->GetCase(0)->parts[0]->object, left);
    EXPECT_EQ(opt->GetStudyType(), COptCenter::kOptimizationStudy);
    CParametrizationCenter* param = ParamOf(doc);
    ASSERT_NE(param, nullptr);
    ASSERT_EQ(param->GetRowCount(), 1);
    EXPECT_EQ(param->GetRow(0)->GetObject()->GetName(), "right");
    EXPECT_EQ(param->GetCaseCount(), 2);

    ASSERT_TRUE(doc.DoSave(second.c_str()));
    CQuietDoc again;
    // The test does not ask this document for its engines, so the third file shows that loading
    // alone restores them.
    ASSERT_TRUE(again.OpenDocumentFile(second.c_str()));
    const std::string third = PathOf("study3.hcc");
    ASSERT_TRUE(again.DoSave(third.c_str()));
    EXPECT_EQ(ReadAll(first), ReadAll(second));
    EXPECT_EQ(ReadAll(second), ReadAll(third));
}

TEST_F(StudiesInProjectTest, DocumentTellsTheEnginesOfDeletedNodes)
{
    CQuietDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    FillStudies(doc);
    COptCenter& opt = *OptOf(doc);
    CParametrizationCenter& param = *ParamOf(doc);
    CNodeObj* left = opt.GetCaseDefinition(0)->GetObject();
    CNodeObj* right = param.GetRow(0)->GetObject();
    // Cleared so that the check below can show that dropping rows for a deleted node does not set
    // the flag.
    opt.SetDefinitionsChanged(false);

    // Inside an update batch too: the node must leave at once.
    doc.BeginUpdateBatch();
    // The test sends the notice itself and does not take the node out of the tree; the engines
    // have to act on the hint and the pointer.
    doc.NotifyUpdate(nullptr, kHintNodeDeleted, left);
    doc.EndUpdateBatch(false);
    EXPECT_EQ(opt.GetCaseDefinitionCount(), 0);
    EXPECT_EQ(opt.GetConstraintCount(), 0);
    // The objective function sits on the right group and so stays, while the case is gone because
    // its one part points at the left one.
    EXPECT_EQ(opt.GetObjFuncCount(), 1);
    EXPECT_EQ(opt.GetCaseCount(), 0);
    EXPECT_FALSE(opt.AreDefinitionsChanged());
    EXPECT_EQ(param.GetRowCount(), 1);

    doc.NotifyUpdate(nullptr, kHintNodeDeleted, right);
    EXPECT_EQ(param.GetRowCount(), 0);
    EXPECT_EQ(param.GetCaseCount(), 0);
    EXPECT_EQ(opt.GetObjFuncCount(), 0);
}

TEST_F(StudiesInProjectTest, ProjectsWithoutEnginesKeepNullInTheirPlace)
{
    const std::string first = PathOf("plain1.hcc");
    const std::string second = PathOf("plain2.hcc");
    {
        CQuietDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        ASSERT_TRUE(doc.DoSave(first.c_str()));
    }
    CQuietDoc doc;
    ASSERT_TRUE(doc.OpenDocumentFile(first.c_str()));
    // No engine may be requested before this save: the request would make one, and the second file
    // would then differ from the first.
    ASSERT_TRUE(doc.DoSave(second.c_str()));
    EXPECT_EQ(ReadAll(first), ReadAll(second));
    // Asked for, they are made; a new engine then is stored in the next save.
    ASSERT_NE(OptOf(doc), nullptr);
    const std::string third = PathOf("plain3.hcc");
    ASSERT_TRUE(doc.DoSave(third.c_str()));
    EXPECT_GT(ReadAll(third).size(), ReadAll(second).size());
}
TEST_F(StudiesInProjectTest, DamagedStudyCountRefusesTheFile)
{
    const std::string path = PathOf("damaged.hcc");
    {
        CQuietDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        FillStudies(doc);
        ASSERT_TRUE(doc.DoSave(path.c_str()));
    }
    std::string bytes = ReadAll(path);
    // The optimiser's class name is followed by the count of its case definitions.
    const std::size_t at = bytes.find("COptCenter\x01");
    // The byte 1 in the search text is the low byte of the count, so the match depends on
    // FillStudies adding exactly one case definition.
    ASSERT_NE(at, std::string::npos);
    // The class name has 10 characters, so the count starts at offset 10. The four new bytes,
    // lowest first, read 0x7fffffff or 2147483647; the file keeps its length and nothing but the
    // count changes.
    bytes.replace(at + 10, 4, "\xff\xff\xff\x7f");
    {
        // The inner scope closes the stream, so the changed bytes are written out before the
        // document opens the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    CQuietDoc doc;
    EXPECT_FALSE(doc.OpenDocumentFile(path.c_str()));
    // Asked for afterwards, the engine is a new, empty one.
    ASSERT_NE(OptOf(doc), nullptr);
    EXPECT_EQ(OptOf(doc)->GetCaseDefinitionCount(), 0);
}
} // namespace
