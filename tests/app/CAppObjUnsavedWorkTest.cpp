// CAppObj headless: a project with unsaved changes is not replaced by New, Open or a recent
// file without the question "Save changes to ...?": Cancel keeps everything, No drops the
// changes, Yes saves first and a save that fails or is cancelled keeps everything. The
// project's question comes before the libraries' and the solver's.
#include "tests/app/THeadlessAppTest.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/window/IWindowHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr const char* kUnsavedName = "Unsaved Block";

class CSolverSwitchApp : public CAppObj
{
public:
    using CAppObj::CAppObj;
    BOOL IsSolverRunning() const override { return m_bSolverRunning; }
    int RequestSolverStop() override
    {
        ++m_stops;
        return 1;
    }
    BOOL m_bSolverRunning = FALSE;
    int m_stops = 0;
};

bool HasUnsavedBlock(const CSorvikDoc& doc)
{
    const CPackageObj* root = doc.GetPackageRoot();
    const CGroupObj* interior = root ? root->GetInterior() : nullptr;
    for (int i = 0; interior && i < interior->GetChildCount(); ++i)
        if (interior->GetChild(i)->GetName() == kUnsavedName)
            return true;
    return false;
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CAppObjUnsavedWorkTest : public THeadlessAppTest<CSolverSwitchApp>
{
protected:
    CAppObjUnsavedWorkTest() : THeadlessAppTest("unsaved-work") {}

    void SetUp() override
    {
        THeadlessAppTest::SetUp();
        ASSERT_NE(Doc(), nullptr);
        m_other = m_folder / "other.hcc";
        m_own = m_folder / "own.hcc";
        ASSERT_TRUE(Doc()->DoSave(m_other.c_str()));
        ASSERT_TRUE(Doc()->DoSave(m_own.c_str()));
    }

    /// Queues the answers of the next `count` file dialogs: Open gets the other project, Save
    /// As m_saveAs (cancelled when empty).
    void AnswerFileDialogs(int count)
    {
        for (int i = 0; i < count; ++i)
            m_host.OnFileDialog(
                [this](CFileDialogRequest& request)
                {
                    const std::string path = request.open ? m_other.string() : m_saveAs;
                    if (path.empty())
                        return false;
                    request.paths = {CString(path.c_str())};
                    return true;
                });
    }

    CSorvikDoc* Doc() const { return m_app->GetCurrentDocument(); }
    BOOL Route(UINT id)
    {
        return m_app->GetCommandRoute().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
    }
    /// The project: untitled (a new one) or the saved "own", with a change not yet saved.
    void MakeUnsavedChange(bool untitled)
    {
        if (untitled)
            ASSERT_TRUE(Doc()->NewDocument());
        else
            ASSERT_TRUE(Doc()->OpenDocumentFile(m_own.c_str()));
        auto* block = new CCompObj;
        block->SetName(kUnsavedName);
        Doc()->GetPackageRoot()->GetInterior()->AddChild(block);
        Doc()->SetModifiedFlag(TRUE);
        m_host.ClearMessageBoxes();
    }

    fs::path m_other;
    fs::path m_own;
    std::string m_saveAs;
};

TEST_F(CAppObjUnsavedWorkTest, NewAndOpenAskBeforeTheChangesGo)
{
    enum EWay
    {
        kNew,
        kOpen,
        kRecent
    };
    enum EOutcome
    {
        kKept,          // nothing changed: the change is there, unsaved
        kDropped,       // replaced, the change is gone and nowhere on disk
        kSavedReplaced, // replaced after the change went into the file
    };
    const struct
    {
        const char* what;
        bool untitled;
        int answer;
        const char* saveAs; // relative to the test folder; null: the dialog is cancelled
        EOutcome outcome;
    } cases[] = {
        {"cancel keeps everything", false, IDCANCEL, nullptr, kKept},
        {"closing the box keeps everything", true, IDCANCEL, nullptr, kKept},
        {"no drops the change", false, IDNO, nullptr, kDropped},
        {"no drops an untitled project's change", true, IDNO, nullptr, kDropped},
        {"yes saves into the project's file", false, IDYES, nullptr, kSavedReplaced},
        {"yes on an untitled project asks for a name", true, IDYES, "named.hcc", kSavedReplaced},
        {"a cancelled name keeps everything", true, IDYES, nullptr, kKept},
        {"a save that fails keeps everything", true, IDYES, "no-such-folder/x.hcc", kKept},
    };
    for (const EWay way : {kNew, kOpen, kRecent})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "way " << way << ": " << c.what);
            const std::string ownBefore = FileText(m_own);
            MakeUnsavedChange(c.untitled);
            const CString titleBefore = Doc()->GetTitle();
            m_saveAs = c.saveAs ? (m_folder / c.saveAs).string() : std::string();
            m_app->GetRecentFileList().Add(m_other.c_str());
            m_host.AnswerMessageBox(c.answer);
            AnswerFileDialogs((way == kOpen ? 1 : 0) + (c.untitled && c.answer == IDYES ? 1 : 0));
            switch (way)
            {
            case kNew:
                Route(ID_FILE_NEW);
                break;
            case kOpen:
                Route(ID_FILE_OPEN);
                break;
            case kRecent:
                Route(ID_FILE_MRU_FILE1);
                break;
            }
            const auto& boxes = m_host.GetMessageBoxes();
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes[0].text, "Save changes to " + titleBefore + "?");
            EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
            const bool failedSave = c.saveAs && c.outcome == kKept;
            EXPECT_EQ(boxes.size(), failedSave ? 2u : 1u) << "a failed save says why";

            if (c.outcome == kKept)
            {
                EXPECT_TRUE(HasUnsavedBlock(*Doc()));
                EXPECT_TRUE(Doc()->IsModified());
                EXPECT_EQ(Doc()->GetTitle(), titleBefore);
                continue;
            }
            EXPECT_FALSE(HasUnsavedBlock(*Doc()));
            EXPECT_FALSE(Doc()->IsModified());
            EXPECT_EQ(Doc()->GetTitle(), way == kNew ? CString("Untitled") : CString("other"));
            const fs::path savedTo = c.untitled ? m_folder / (c.saveAs ? c.saveAs : "") : m_own;
            if (c.outcome == kSavedReplaced)
            {
                ASSERT_TRUE(fs::is_regular_file(savedTo));
                // The file holds the change: opened again, the block is there.
                CSorvikDoc reread;
                ASSERT_EQ(reread.ReadFromFile(savedTo.c_str()), 1);
                EXPECT_TRUE(HasUnsavedBlock(reread));
                fs::remove(savedTo);
                if (!c.untitled)
                {
                    ASSERT_TRUE(Doc()->DoSave(m_own.c_str()));
                }
            }
            else if (!c.untitled)
            {
                EXPECT_EQ(FileText(m_own), ownBefore);
            }
        }
    }
}

TEST_F(CAppObjUnsavedWorkTest, AnUnchangedProjectIsReplacedWithoutAQuestion)
{
    ASSERT_TRUE(Doc()->OpenDocumentFile(m_own.c_str()));
    m_host.ClearMessageBoxes();
    Route(ID_FILE_NEW);
    EXPECT_TRUE(m_host.GetMessageBoxes().empty());
    EXPECT_EQ(Doc()->GetTitle(), "Untitled");
}

TEST_F(CAppObjUnsavedWorkTest, TheProjectIsAskedBeforeTheSolver)
{
    m_app->m_bSolverRunning = TRUE;
    MakeUnsavedChange(true);
    // No to the project, then Cancel to the solver: the change is dropped only once both
    // agreed, so it is still there.
    m_host.AnswerMessageBox(IDNO);
    m_host.AnswerMessageBox(IDCANCEL);
    Route(ID_FILE_NEW);
    const auto& boxes = m_host.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Save changes to Untitled?");
    EXPECT_EQ(boxes[1].text, "The Solver will stop if you open a new case now");
    EXPECT_TRUE(HasUnsavedBlock(*Doc()));
    EXPECT_EQ(m_app->m_stops, 0);

    // Cancel to the project asks the solver nothing.
    m_host.ClearMessageBoxes();
    m_host.AnswerMessageBox(IDCANCEL);
    Route(ID_FILE_NEW);
    EXPECT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(m_app->m_stops, 0);
}
} // namespace
