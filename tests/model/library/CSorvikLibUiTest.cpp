// CSorvikLibUi and the three managers on the headless host with scripted answers: New, Open,
// Close, Save and Save As with their questions, dialogs and messages; closing that keeps a
// library whose save did not succeed; the application's close question; reopening at start;
// the commands and their enabled states through command routing; the objects commands offered
// to the synchronisation dialog first.
#include "tests/model/FakeLibraryHost.h"
#include "tests/model/LibraryTestSupport.h"
#include "tests/model/ModelTestSupport.h"

#include "model/tree/CContainerObj.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialsContainer.h"
#include "model/library/CMaterialsLib.h"
#include "model/library/CObjLib.h"
#include "model/library/CPcbLib.h"

#include "objects/pcb/CPcbCompsContainer.h"

#include "foundation/CommandIds.h"
#include "foundation/ObjRefHolder.h"

#include "platform/CStringTable.h"
#include "platform/window/CCmdUI.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
/// Records the enabled state an update handler gives.
class CProbeCmdUI : public CCmdUI
{
public:
    // The base version is not called, so the mark that a handler has given a state must be set
    // here too.
    void Enable(BOOL bOn) override
    {
        enabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    // Starts as false, so a handler that gives no state reads as disabled.
    bool enabled = false;
};

// Holds what the managers talk to: the headless host answers message boxes and file dialogs, the
// library host records hints, paths and offers. Answers have to be scripted before the command
// that asks for them.
class CSorvikLibUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Titles and messages are compared as text below, so the string table must be set before a
        // manager needs one.
        SetCurrentStringTable("sorvik");
        m_headless.Install();
        // The PCB components library makes its content by class name.
        ASSERT_NE(RUNTIME_CLASS(CPcbCompsContainer), nullptr);
    }
    void TearDown() override { m_headless.Uninstall(); }

    /// The next file dialog chooses `path` (a file of the test folder); its request is kept.
    void ChooseFile(const std::string& path)
    {
        m_headless.OnFileDialog(
            [this, path](CFileDialogRequest& request)
            {
                // The request is copied before the path is filled in, so m_lastRequest shows what
                // the manager asked for, not the answer.
                m_lastRequest = request;
                request.paths = {CString(path.c_str())};
                return true;
            });
    }
    void CancelFileDialog()
    {
        m_headless.OnFileDialog(
            [this](CFileDialogRequest& request)
            {
                m_lastRequest = request;
                // False stands for a cancelled dialog.
                return false;
            });
    }
    bool IsEnabled(CCmdTarget& target, UINT id)
    {
        CProbeCmdUI ui;
        ui.m_nID = id;
        // The expectation separates a command without a handler from a disabled one; both would
        // otherwise give false.
        EXPECT_TRUE(target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr));
        return ui.enabled;
    }
    // The result tells whether a handler took the command, not whether its work succeeded: an Open
    // that fails on a bad file still gives true.
    bool Command(CCmdTarget& target, UINT id)
    {
        return target.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE;
    }
    // Gives an empty string when no box has been shown, so a comparison fails cleanly instead of
    // reading from an empty list.
    CString LastBoxText() const
    {
        const auto& boxes = m_headless.GetMessageBoxes();
        return boxes.empty() ? CString() : boxes.back().text;
    }

    CActiveFakeDocument m_document;
    CHeadlessHost m_headless;
    CFakeLibraryHost m_host;
    CFileDialogRequest m_lastRequest;
};

TEST_F(CSorvikLibUiTest, SaveAsAsksWithTheManagersTextsAndAddsTheExtension)
{
    struct Case
    {
        TLibraryKind kind;
        const char* title;
        const char* extension;
        std::uint64_t changedHint;
    };
    const Case cases[] = {
        {TLibraryKind::objects, "Save Objects Library", ".hdb", kHintObjLibChanged},
        {TLibraryKind::materials, "Save Materials Library", ".sml", kHintMaterialsLibChanged},
        {TLibraryKind::pcbComponents, "Save PCB Components Library", ".pcblib", kHintPcbLibChanged},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        std::unique_ptr<CSorvikLibUi> manager;
        // Each library class brings its own manager; the checks below work through the common
        // base, so all three must behave alike.
        if (c.kind == TLibraryKind::objects)
            manager = std::make_unique<CObjLib::CUiManager>(m_host);
        else if (c.kind == TLibraryKind::materials)
            manager = std::make_unique<CMaterialsLib::CUiManager>(m_host);
        else
            manager = std::make_unique<CPcbLib::CUiManager>(m_host);
        // Drops the hints of the manager before, which could otherwise satisfy the check after
        // New.
        m_host.hints.clear();
        manager->New();
        ASSERT_NE(manager->GetLibrary(), nullptr);
        EXPECT_TRUE(m_host.HasHint(c.changedHint));
        EXPECT_TRUE(manager->GetLibrary()->IsUntitled());

        // The chosen name has no extension, so the manager must add its own: "saved" becomes
        // "saved.hdb" for the objects library.
        ChooseFile(m_host.PathOf("saved"));
        ASSERT_TRUE(manager->SaveAs());
        EXPECT_FALSE(m_lastRequest.open);
        EXPECT_TRUE(m_lastRequest.overwritePrompt);
        EXPECT_EQ(m_lastRequest.title, CString(c.title));
        const std::string expected = m_host.PathOf("saved") + c.extension;
        EXPECT_EQ(manager->GetLibraryPath(), CString(expected.c_str()));
        EXPECT_TRUE(std::filesystem::exists(expected));
        EXPECT_FALSE(manager->GetLibrary()->IsUntitled());
    }
}

TEST_F(CSorvikLibUiTest, ObjectsLibraryCreatedEditedSavedAndReopenedEqual)
{
    CObjLib::CUiManager manager(m_host);
    ASSERT_TRUE(Command(manager, ID_OBJLIB_NEW));
    CObjLib* lib = manager.GetObjLib();
    ASSERT_NE(lib, nullptr);
    lib->BeginUndoStep();
    lib->GetContent()->AddChild(MakeNode<CTestBoxNode>("Fan", TPoint3D(1, 0, 0)));
    lib->SetModified();
    lib->EndUndoStep(true);
    // This step does not call SetModified. The flag seen after the undo therefore comes from the
    // state with "Fan", which was already modified, and Save stays enabled.
    lib->BeginUndoStep();
    lib->GetContent()->AddChild(MakeNode<CTestBoxNode>("Mistake"));
    lib->EndUndoStep(true);
    ASSERT_TRUE(lib->Undo(false));
    EXPECT_TRUE(IsEnabled(manager, ID_OBJLIB_SAVE));

    // Save on the untitled library goes through Save As.
    ChooseFile(m_host.PathOf("Fans.hdb"));
    ASSERT_TRUE(Command(manager, ID_OBJLIB_SAVE));
    EXPECT_TRUE(m_host.HasHint(kHintTreeChanged));
    EXPECT_EQ(lib->GetName(), CString("Library Objects - [Fans.hdb]"));
    // Saving cleared the modified flag, and with nothing to write the command is disabled.
    EXPECT_FALSE(IsEnabled(manager, ID_OBJLIB_SAVE));

    // A second manager reads the file, so the comparison is between two separate trees and not a
    // tree and itself.
    CObjLib::CUiManager other(m_host);
    ChooseFile(m_host.PathOf("Fans.hdb"));
    ASSERT_TRUE(Command(other, ID_OBJLIB_OPEN));
    EXPECT_TRUE(m_lastRequest.open);
    EXPECT_TRUE(m_lastRequest.mustExist);
    EXPECT_EQ(m_lastRequest.title, CString("Open Objects Library"));
    ASSERT_EQ(m_lastRequest.filters.size(), 3u);
    EXPECT_EQ(m_lastRequest.filters[1].second, CString("*.hdp"));
    ASSERT_NE(other.GetObjLib(), nullptr);
    ExpectSameTree(lib->GetContent(), other.GetObjLib()->GetContent());
    // "Fan" alone is expected: "Mistake" was undone before the save and must not have reached the
    // file.
    EXPECT_EQ(other.GetObjLib()->GetContent()->GetChildCount(), 1);
}

TEST_F(CSorvikLibUiTest, PcbComponentsLibraryRoundTrip)
{
    CPcbLib::CUiManager manager(m_host);
    // A new manager has no library until New, Open or a reopening makes one, so Close has nothing
    // to act on.
    EXPECT_EQ(manager.GetLibrary(), nullptr);
    EXPECT_FALSE(IsEnabled(manager, ID_PCBLIB_CLOSE));
    ASSERT_TRUE(Command(manager, ID_PCBLIB_NEW));
    auto* content = static_cast<CPcbCompsContainer*>(manager.GetPcbLib()->GetContent());
    for (const char* name : {"QFP-44", "SO-8"})
    {
        // The holder lets go at the end of each pass, while the components are still read from the
        // container further down; the container has to keep them itself.
        const ObjRefHolder<CPcbComp_Box> type(new CPcbComp_Box);
        type->Name = name;
        type->Power = 0.5;
        content->Add(type.Get());
    }
    manager.GetLibrary()->SetModified();
    ChooseFile(m_host.PathOf("parts.pcblib"));
    ASSERT_TRUE(Command(manager, ID_PCBLIB_SAVE_AS));

    CPcbLib reopened(&m_host);
    ASSERT_TRUE(reopened.Open(m_host.PathOf("parts.pcblib").c_str()));
    auto* read = static_cast<CPcbCompsContainer*>(reopened.GetContent());
    ASSERT_EQ(read->GetCount(), 2);
    // The first manager still owns the content that was saved, so each component read can be
    // compared with its source.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(content->GetAt(i)->IsEqual(*read->GetAt(i)));

    // A materials library is not a PCB components library.
    CMaterialsLib materials(&m_host);
    materials.New();
    ASSERT_TRUE(materials.Save(m_host.PathOf("mats.sml").c_str()));
    EXPECT_FALSE(reopened.Open(m_host.PathOf("mats.sml").c_str()));
    // The library held two components before this call; a failed Open of an existing file drops
    // them rather than keeping the old content.
    EXPECT_FALSE(reopened.HasContent());
}

TEST_F(CSorvikLibUiTest, CloseWithNoLosesTheChangesAndLeavesAnEmptyLibrary)
{
    CMaterialsLib::CUiManager manager(m_host);
    manager.New();
    manager.GetMaterialsLib()->GetContent()->Add(new CMaterialSolid);
    manager.GetLibrary()->SetModified();
    // No lets Close go on without saving. It returns true and puts a new empty library in place,
    // not a null one.
    m_headless.AnswerMessageBox(IDNO);
    EXPECT_TRUE(manager.Close());
    EXPECT_EQ(LastBoxText(), CString("Materials Library is not saved. Would you like to save it?"));
    // Close offers Yes and No alone; QueryClose, which can stop the program from ending, also
    // offers Cancel.
    EXPECT_EQ(m_headless.GetMessageBoxes().back().type & MB_TYPEMASK, MB_YESNO);
    ASSERT_NE(manager.GetLibrary(), nullptr);
    EXPECT_TRUE(manager.GetLibrary()->IsUntitled());
    EXPECT_FALSE(manager.GetLibrary()->IsModified());
    EXPECT_EQ(manager.GetMaterialsLib()->GetContent()->GetCount(), 0);
    EXPECT_TRUE(manager.GetLibraryPath().IsEmpty());
}

TEST_F(CSorvikLibUiTest, CloseKeepsTheLibraryWhenTheWantedSaveDidNotHappen)
{
    CObjLib::CUiManager manager(m_host);
    manager.New();
    manager.GetObjLib()->GetContent()->AddChild(MakeNode<CTestBoxNode>("Keep me"));
    manager.GetLibrary()->SetModified();
    // Kept to show by address that the same library object survives each refused close, not a
    // fresh one with equal content.
    const CSorvikLib* library = manager.GetLibrary();

    // Yes, then the Save As dialog is cancelled.
    m_headless.AnswerMessageBox(IDYES);
    CancelFileDialog();
    EXPECT_FALSE(manager.Close());
    EXPECT_EQ(manager.GetLibrary(), library);
    EXPECT_TRUE(library->IsModified());
    // Listeners must not be told of a closing that did not take place, so the hint may follow just
    // after the save question is settled.
    EXPECT_FALSE(m_host.HasHint(kHintObjLibClosing));

    // Yes, with a file that cannot be written.
    m_host.paths[0] = m_host.PathOf("missing/folder/lib.hdb").c_str();
    manager.GetObjLib()->SetModified();
    // Saving through the library itself makes it titled but leaves the manager's path alone. Close
    // then skips the dialog and writes to the manager's path, whose folder does not exist.
    ASSERT_TRUE(manager.GetObjLib()->Save(m_host.PathOf("lib.hdb").c_str()));
    // The save above cleared the flag; without setting it again Close would have no question to
    // ask.
    manager.GetObjLib()->SetModified();
    m_headless.ClearMessageBoxes();
    m_headless.AnswerMessageBox(IDYES);
    EXPECT_FALSE(manager.Close());
    EXPECT_EQ(LastBoxText(), CString("Unable to save library file"));
    EXPECT_EQ(manager.GetLibrary(), library);
    EXPECT_EQ(manager.GetLibraryPath(), m_host.paths[0]);

    // New, which closes first, changes nothing either.
    manager.GetLibrary()->New();
    // The library is untitled again, so Yes leads to Save As, where no file is chosen, and New
    // must give up before it replaces anything.
    manager.GetLibrary()->SetModified();
    m_headless.AnswerMessageBox(IDYES);
    manager.New();
    EXPECT_EQ(manager.GetLibrary(), library);
    EXPECT_TRUE(library->IsModified());
}

TEST_F(CSorvikLibUiTest, QueryCloseStopsTheProgramUnlessTheLibraryIsSafe)
{
    struct Case
    {
        const char* name;
        int answer;
        bool chooseFile;
        bool result;
    };
    const Case cases[] = {
        {"Cancel", IDCANCEL, false, false},
        {"No", IDNO, false, true},
        {"Yes and saved", IDYES, true, true},
        {"Yes, Save As cancelled", IDYES, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPcbLib::CUiManager manager(m_host);
        manager.New();
        manager.GetLibrary()->SetModified();
        m_headless.AnswerMessageBox(c.answer);
        // The scripted file serves one dialog. The last case scripts none, and its dialog then
        // counts as cancelled.
        if (c.chooseFile)
            ChooseFile(m_host.PathOf("q.pcblib"));
        EXPECT_EQ(manager.QueryClose(), c.result);
        EXPECT_EQ(m_headless.GetMessageBoxes().back().type & MB_TYPEMASK, MB_YESNOCANCEL);
        // Answering No allows the program to end but does not discard or save the library, so its
        // flag stays set; the saved case alone clears it.
        EXPECT_EQ(manager.GetLibrary()->IsModified(), !c.chooseFile);
    }
    CPcbLib::CUiManager unmodified(m_host);
    unmodified.New();
    // The boxes of the cases above would otherwise hide whether this call asked anything.
    m_headless.ClearMessageBoxes();
    EXPECT_TRUE(unmodified.QueryClose());
    EXPECT_TRUE(m_headless.GetMessageBoxes().empty());
}

TEST_F(CSorvikLibUiTest, FailedOpenLeavesNoLibrary)
{
    CMaterialsLib::CUiManager manager(m_host);
    manager.New();
    WriteFileBytes(m_host.PathOf("bad.sml"), Chars("not a library"));
    ChooseFile(m_host.PathOf("bad.sml"));
    ASSERT_TRUE(Command(manager, ID_MATLIB_OPEN));
    // After a failed Open there is no library at all, whereas Close leaves an empty one; that is
    // why both save commands are disabled below.
    EXPECT_EQ(manager.GetLibrary(), nullptr);
    EXPECT_EQ(LastBoxText(),
              CString("Unable to open materials library file\n") + m_host.PathOf("bad.sml").c_str());
    EXPECT_FALSE(IsEnabled(manager, ID_MATLIB_SAVE));
    EXPECT_FALSE(IsEnabled(manager, ID_MATLIB_SAVE_AS));
    // New must still work from this state, or a bad file would leave the manager unusable.
    ASSERT_TRUE(Command(manager, ID_MATLIB_NEW));
    EXPECT_NE(manager.GetLibrary(), nullptr);
    EXPECT_TRUE(IsEnabled(manager, ID_MATLIB_SAVE_AS));
}

TEST_F(CSorvikLibUiTest, SaveOnUntitledLibraryWithCancelledDialogChangesNothing)
{
    CMaterialsLib::CUiManager manager(m_host);
    manager.New();
    manager.GetLibrary()->SetModified();
    CancelFileDialog();
    // The command counts as handled even though the user cancelled; the state of the library shows
    // that nothing was saved.
    ASSERT_TRUE(Command(manager, ID_MATLIB_SAVE));
    EXPECT_FALSE(m_lastRequest.open);
    EXPECT_TRUE(manager.GetLibrary()->IsModified());
    EXPECT_TRUE(manager.GetLibrary()->IsUntitled());
    // Cancelling is the user's choice and not a failure, so no message may appear.
    EXPECT_TRUE(m_headless.GetMessageBoxes().empty());
}

TEST_F(CSorvikLibUiTest, ReopenLastLibraryAtStart)
{
    {
        // The inner block ends this library before a manager opens its file.
        CMaterialsLib lib(&m_host);
        lib.New();
        ASSERT_TRUE(lib.Save(m_host.PathOf("last.sml").c_str()));
    }
    // Index 1 is the remembered path of the materials library, as index 0 is that of the objects
    // library.
    m_host.paths[1] = m_host.PathOf("last.sml").c_str();
    CMaterialsLib::CUiManager manager(m_host);
    manager.ReopenLastLibrary();
    ASSERT_NE(manager.GetLibrary(), nullptr);
    EXPECT_FALSE(manager.GetLibrary()->IsUntitled());

    m_host.paths[1] = m_host.PathOf("gone.sml").c_str();
    CMaterialsLib::CUiManager failing(m_host);
    failing.ReopenLastLibrary();
    EXPECT_EQ(failing.GetLibrary(), nullptr);
    // The path that failed is forgotten, so the next start does not try it and show the message
    // again.
    EXPECT_TRUE(m_host.paths[1].IsEmpty());
    EXPECT_EQ(LastBoxText(), CString("Unable to open materials library file\n") +
                                 m_host.PathOf("gone.sml").c_str());
}

TEST_F(CSorvikLibUiTest, ObjectsCommandsGoThroughSynchronizationFirst)
{
    CObjLib::CUiManager manager(m_host);
    // Without a library New runs at once.
    ASSERT_TRUE(Command(manager, ID_OBJLIB_NEW));
    EXPECT_TRUE(m_host.offers.empty());
    const CSorvikLib* library = manager.GetLibrary();
    ASSERT_NE(library, nullptr);

    // From here on the host takes over each command offered to it, so the manager must do none of
    // the work itself.
    m_host.synchronizationTakesOver = true;
    for (UINT id : {ID_OBJLIB_CLOSE, ID_OBJLIB_NEW, ID_OBJLIB_SAVE, ID_OBJLIB_SAVE_AS,
                    ID_OBJLIB_OPEN, ID_OBJLIB_SYNCHRONIZE})
        ASSERT_TRUE(Command(manager, id));
    // The numbers follow the loop: Close 0, New 1, Save 2, Save As 3, Open 4, and -1 for the
    // synchronise command, which stands for no other command.
    EXPECT_EQ(m_host.offers, (std::vector<int>{0, 1, 2, 3, 4, -1}));
    // Close and New were among the commands, so the same address shows that neither ran.
    EXPECT_EQ(manager.GetLibrary(), library);

    // The state depends on whether the host has something to synchronise; having a library open is
    // not enough.
    EXPECT_FALSE(IsEnabled(manager, ID_OBJLIB_SYNCHRONIZE));
    m_host.somethingToSynchronize = true;
    EXPECT_TRUE(IsEnabled(manager, ID_OBJLIB_SYNCHRONIZE));
}

TEST_F(CSorvikLibUiTest, ClosingObjectsLibraryLeavesItsModeFirst)
{
    CObjLib::CUiManager manager(m_host);
    manager.New();
    m_host.objectsLibraryMode = true;
    // New has sent hints too, and the order is checked from index 0.
    m_host.hints.clear();
    ASSERT_TRUE(Command(manager, ID_OBJLIB_CLOSE));
    // The mode is left by selecting the model root, once, so the selection does not stay on nodes
    // of the library being closed.
    EXPECT_EQ(m_host.modelRootSelections, 1);
    ASSERT_GE(m_host.hints.size(), 2u);
    // Listeners hear of the closing first and of the change second, so they can let go of the old
    // content before they look at the new one.
    EXPECT_EQ(m_host.hints[0], kHintObjLibClosing);
    EXPECT_EQ(m_host.hints[1], kHintObjLibChanged);
    EXPECT_NE(manager.GetLibrary(), nullptr);
}
} // namespace
