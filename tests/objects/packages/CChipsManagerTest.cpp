// The IC packages libraries: the .scl bytes against hand-built ones, the folder split kept by
// inserting and removing, titles, unique library names, the reopen list, read-only libraries
// (the standard one and one another program holds), saves that fail or are cancelled at the
// close question, damaged files, and the standard library's folders and named rows.
#include "objects/packages/CChipsManager.h"
#include "model/props/CProps_RES.h"
#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CChipObjLayout_DEL.h"
#include "objects/packages/CChipObjLayout_Dip.h"
#include "objects/packages/CChipObjLayout_Qfp.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/packages/CChipObjLayout_TO2.h"

#include "model/props/CProps_RES.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/platform/ArchiveBytes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Goes through ReadTextFile and copies char by char, so zero bytes survive as long as the string
// keeps its length. The large-library test calls this before its file exists and needs a short
// result then, not a failure.
Bytes FileBytes(const std::string& path)
{
    const std::string text = ReadTextFile(path);
    return Bytes(text.begin(), text.end());
}

// The string is built from an iterator pair, not from a C string, so the zero bytes that fill
// these files do not end it early.
void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
}

/// A new layout of each package type, with its defaults.
std::vector<ObjRefHolder<CChipObjLayout>> OneOfEachType()
{
    // The order is the package type number: RES is 0, DEL 1, up to TO2 at 5. The cast of
    // layouts[1] below and the type check on the second saved package both rely on it.
    std::vector<ObjRefHolder<CChipObjLayout>> layouts;
    layouts.emplace_back(new CChipObjLayout_RES);
    layouts.emplace_back(new CChipObjLayout_DEL);
    layouts.emplace_back(new CChipObjLayout_Bga);
    layouts.emplace_back(new CChipObjLayout_Dip);
    layouts.emplace_back(new CChipObjLayout_Qfp);
    layouts.emplace_back(new CChipObjLayout_TO2);
    int i = 0;
    for (auto& layout : layouts)
    {
        layout->SetDefaults(nullptr);
        // The counter is raised before use, so the names run from "Package 1" to "Package 6" and
        // each layout can be told apart in a failure trace.
        layout->Name.Format("Package %d", ++i);
    }
    // Gives the DEL layout one resistor record, so that saving and comparing also cover a list
    // that is not empty. The cast is to a reference: if the order above changes it throws instead
    // of giving null.
    dynamic_cast<CChipObjLayout_DEL&>(*layouts[1]).Resistors.Add({4, 5, 2.5});
    return layouts;
}

/// Whether two trees hold the same folders and packages (layouts equal) in the same order.
void ExpectSameTree(const CChipsBrowserNode_Dir& a, const CChipsBrowserNode_Dir& b)
{
    // The counts are asserted before any index is used. A failed ASSERT leaves only this call, so
    // a mismatch in a sub-folder returns to the parent's loop, which goes on with the next folder,
    // and the calling test also continues.
    ASSERT_EQ(a.GetChildCount(), b.GetChildCount());
    ASSERT_EQ(a.GetFolderCount(), b.GetFolderCount());
    EXPECT_EQ(a.GetName(), b.GetName());
    for (int i = 0; i < a.GetFolderCount(); ++i)
        ExpectSameTree(*a.GetFolder(i), *b.GetFolder(i));
    for (int i = 0; i < a.GetPackageCount(); ++i)
    {
        SCOPED_TRACE(a.GetPackage(i)->GetName().GetString());
        ASSERT_NE(a.GetPackage(i)->GetLayout(), nullptr);
        ASSERT_NE(b.GetPackage(i)->GetLayout(), nullptr);
        EXPECT_TRUE(a.GetPackage(i)->GetLayout()->IsEqual(*b.GetPackage(i)->GetLayout()));
    }
}

// Gives each test a manager whose dialogs and message boxes are answered by a headless host. A
// test queues the answers first, calls the manager, then reads the boxes it raised. The reopen
// list belongs to the fixture and is lent to the manager, so a test can fill it before a start and
// read it after an exit.
class CChipsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_headless.Install();
        manager = CreateChipsManager();
        // The manager gets the address, not a copy: SaveAllOnExit writes its result into this same
        // vector. Other managers made in a test get no list unless the test hands them one.
        manager->SetReopenList(&reopen);
    }
    void TearDown() override { m_headless.Uninstall(); }

    /// The next file dialog chooses `path`.
    void ChooseFile(const std::string& path)
    {
        // The handler runs later, when the manager opens the dialog, so the path is captured by
        // value. Handlers queue up: two calls in a row answer two dialogs in that order, which the
        // "asked again" tests depend on.
        m_headless.OnFileDialog(
            [path](CFileDialogRequest& request)
            {
                request.paths = {CString(path.c_str())};
                return true;
            });
    }
    void CancelFileDialog()
    {
        // Returning false is the user's Cancel. Queued after a ChooseFile, it ends a loop that
        // would otherwise keep asking for another file.
        m_headless.OnFileDialog([](CFileDialogRequest&) { return false; });
    }
    // Queues the button for a coming message box. The tests queue one per question and none for
    // boxes that merely inform.
    void Answer(int answer) { m_headless.AnswerMessageBox(answer); }
    // Collects every box since SetUp, from all managers of the test, and never clears. Expected
    // counts are therefore running totals: a second refused close moves the count from 2 to 4.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_headless.GetMessageBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }
    /// A user library with a folder and one package of each type, saved at `path`.
    CChipsLib* SavedLibrary(const std::string& path, const char* name = "User Library 1")
    {
        // NewLibrary gives null for a name already in use, and the result is used unchecked here,
        // so a test that already holds "User Library 1" must pass another name.
        CChipsLib* library = manager->NewLibrary(name);
        library->AddFolder("IC Packages 1");
        // The root ends up with seven children, one folder and six packages. The temporary holders
        // let go after the loop, so the packages live on by the library's own references to the
        // layouts.
        for (const auto& layout : OneOfEachType())
            library->AddPackage(layout.Get());
        const CString target(path.c_str());
        // EXPECT and not ASSERT, because a function that returns a value cannot use the early
        // return inside ASSERT. From here on the library is known to the manager by its path, not
        // by `name`.
        EXPECT_TRUE(library->SaveFile(&target));
        return library;
    }

    // Members are destroyed in reverse order. The manager goes first, while the list it points to
    // still exists, and its open files are let go before the folder's destructor runs. Keep the
    // folder first and the manager last.
    TempFolder folder{"sorvik chips libraries"};
    CHeadlessHost m_headless;
    std::vector<CString> reopen;
    std::unique_ptr<CChipsManager> manager;
};

TEST_F(CChipsManagerTest, AnEmptyLibraryIsItsRootFolderAlone)
{
    CChipsLib* library = manager->NewLibrary("User Library 1");
    ASSERT_NE(library, nullptr);
    // A new library counts as changed and as having no file. Both flags drop to 0 only after the
    // save to a path below.
    EXPECT_EQ(library->Unsaved, 1);
    EXPECT_EQ(library->Modified, 1);
    // No file yet: only a path can save it.
    EXPECT_FALSE(library->SaveFile(nullptr));
    const std::string path = folder / "empty.scl";
    const CString target(path.c_str());
    ASSERT_TRUE(library->SaveFile(&target));
    // The class name is 17 characters long, which is the 0x11 in the tag below: FF FF for a new
    // class, a two-byte schema of 0, then the two-byte length. The two zero integers after it are
    // the child count and the folder count.
    const std::string base = "CChipsBrowserNode";
    const Bytes expected =
        Cat({Bytes{0xFF, 0xFF, 0x00, 0x00, 0x11, 0x00}, Bytes(base.begin(), base.end()), Int(0),
             Int(0), Text("User Library 1")});
    EXPECT_EQ(FileBytes(path), expected);
    EXPECT_EQ(library->LibraryName, target);
    EXPECT_EQ(library->Unsaved, 0);
    EXPECT_EQ(library->Modified, 0);

    // Opened under another name to show that loading replaces both names. The folder name comes
    // from the bytes, "User Library 1", while the library's own GetName gives the path; the
    // qualified call is what reaches the former.
    CChipsLib back("other", -1, 0);
    ASSERT_TRUE(back.LoadFile(target));
    EXPECT_EQ(back.GetChildCount(), 0);
    EXPECT_EQ(back.CChipsBrowserNode_Dir::GetName(), "User Library 1");
    EXPECT_EQ(back.GetName(), target);
}

TEST_F(CChipsManagerTest, FoldersThenPackagesWithTheBaseClassReferredBack)
{
    const std::string path = folder / "full.scl";
    CChipsLib* library = SavedLibrary(path);
    const Bytes bytes = FileBytes(path);
    // The root's base tag, seven children: the folder first (its own base tag a back
    // reference), then the first package with its layout's class record.
    const Bytes head = Cat({NewClass("CChipsBrowserNode", 0), Int(7),
                            NewClass("CChipsBrowserNode_Dir", 0), OldClass(1), Int(0), Int(0),
                            Text("IC Packages 1"), NewClass("CChipsBrowserNode_Chip", 0),
                            OldClass(1), NewClass("CChipObjLayout_RES", 0)});
    // The size is asserted first, because the slice on the next line would run past the end of a
    // shorter file.
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
    // Every later package refers to the package class and to the base class by index.
    const Bytes laterPackage = Cat({OldClass(4), OldClass(1)});
    // Classes and objects share one numbering in the archive: base class 1, folder class 2, the
    // folder object 3, package class 4. The first of the six packages writes its class by name, so
    // the pair of back references must occur five times.
    int packages = 0;
    for (std::size_t i = 0; i + laterPackage.size() <= bytes.size(); ++i)
        packages += std::equal(laterPackage.begin(), laterPackage.end(), bytes.begin() + i);
    EXPECT_EQ(packages, 5);
    for (const char* layoutClass :
         {"CChipObjLayout_DEL", "CChipObjLayout_Bga", "CChipObjLayout_Dip", "CChipObjLayout_Qfp",
          "CChipObjLayout_TO2"})
    {
        const std::string name(layoutClass);
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()), bytes.end())
            << name;
    }
    // The folder count and the name come after all the children, so the file ends with 1 and the
    // library name. A reader knows how many children are folders only once it has read them.
    const Bytes tail = Cat({Int(1), Text("User Library 1")});
    EXPECT_EQ(Bytes(bytes.end() - tail.size(), bytes.end()), tail);

    // Saved, closed and opened again: the same tree, package by package, written the same.
    CChipsLib back("x", -1, 0);
    ASSERT_TRUE(back.LoadFile(CString(path.c_str())));
    ExpectSameTree(*library, back);
    // Package indexes leave the folders out, so index 1 is the second package, the DEL layout,
    // although it is the third child.
    EXPECT_EQ(back.GetPackage(1)->GetPackageType(), 1);
    // This program holds the file while the library is open: the second copy is read-only.
    EXPECT_TRUE(back.IsLockedOut());
    manager->CloseLibrary(library->LibraryName);
    // The tree comparison had to come before the close, since the library is gone now. With the
    // first holder closed, this copy gets the file for writing.
    CChipsLib reread("x", -1, 0);
    ASSERT_TRUE(reread.LoadFile(CString(path.c_str())));
    EXPECT_FALSE(reread.IsLockedOut());
    const std::string again = folder / "again.scl";
    // The name is part of the saved bytes, and loading has made the path the library's name. It is
    // set back so that the whole files can be compared.
    reread.SetName("User Library 1");
    const CString againPath(again.c_str());
    ASSERT_TRUE(reread.SaveFile(&againPath));
    EXPECT_EQ(FileBytes(again), bytes);
}

TEST_F(CChipsManagerTest, LibraryLargerThanTheLoadBufferReadsWholeOrNotAtAll)
{
    // The archive reads a library in buffers: a file of several buffers comes back package by
    // package, and one cut short in a later buffer is refused as a short one is.
    const std::string path = folder / "large.scl";
    CChipsLib* library = manager->NewLibrary("Large");
    // Grows the library by one folder of 120 packages a turn until the file passes three load
    // buffers. The condition reads the size on disk, so each turn has to save; the first check
    // happens before there is a file at all.
    for (int folderIndex = 0; FileBytes(path).size() < 3 * CChipsLib::kLoadBuffer; ++folderIndex)
    {
        const std::string name = "Folder " + std::to_string(folderIndex);
        CChipsBrowserNode_Dir* added = library->AddFolder(name.c_str());
        ASSERT_NE(added, nullptr);
        for (int round = 0; round < 20; ++round)
            for (const auto& layout : OneOfEachType())
                added->AddPackage(layout.Get());
        const CString target(path.c_str());
        ASSERT_TRUE(library->SaveFile(&target));
    }
    CChipsLib back("x", -1, 0);
    ASSERT_TRUE(back.LoadFile(CString(path.c_str())));
    ExpectSameTree(*library, back);

    const Bytes bytes = FileBytes(path);
    // Two cuts: 7 bytes into the second buffer, which falls among the packages, and one byte short
    // of the end, which takes the last character of the library name. The second shows that even a
    // complete tree is refused if its name is incomplete.
    for (const std::size_t kept : {std::size_t(CChipsLib::kLoadBuffer) + 7, bytes.size() - 1})
    {
        SCOPED_TRACE(kept);
        const std::string cut = folder / "cut.scl";
        const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(kept);
        WriteFileBytes(cut, Bytes(bytes.begin(), end));
        CChipsLib shortened("x", -1, 0);
        EXPECT_FALSE(shortened.LoadFile(CString(cut.c_str())));
    }
}

TEST_F(CChipsManagerTest, InsertAndRemoveKeepFoldersFirst)
{
    // A folder of folders A, B and packages p, q; each case inserts one node.
    const struct
    {
        const char* name;
        bool folderNode;
        int after; ///< -1: the folder itself, else the child index
        int index; ///< where the node lands
    } cases[] = {
        {"package after the folder itself: first package", false, -1, 2},
        {"package after a sub-folder: first package", false, 0, 2},
        {"package after a package: right after it", false, 2, 3},
        {"folder after the folder itself: first folder", true, -1, 0},
        {"folder after a sub-folder: right after it", true, 0, 1},
        {"folder after a package: last folder", true, 3, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts afresh with A at 0, B at 1 and the packages at 2 and 3. A folder
        // inserted after child 3 cannot land at 4, since folders stay in front; it becomes the
        // last folder, at 2, and pushes both packages back.
        CChipsBrowserNode_Dir dir("d", -1, 0);
        dir.AddFolder("A");
        dir.AddFolder("B");
        dir.AddPackage(new CChipObjLayout_RES);
        dir.AddPackage(new CChipObjLayout_RES);
        // Passing the folder itself as the neighbour means "at the front of the node's own kind":
        // index 0 for a folder, and index 2 for a package here, behind A and B.
        CChipsBrowserNode* after = c.after < 0 ? &dir : dir.GetChild(c.after);
        CChipsBrowserNode* node =
            c.folderNode ? static_cast<CChipsBrowserNode*>(new CChipsBrowserNode_Dir("N", -1, 0))
                         : new CChipsBrowserNode_Chip(new CChipObjLayout_RES);
        // A successful insert hands the node over to `dir`, so the test does not delete it.
        ASSERT_TRUE(dir.InsertNode(node, after));
        EXPECT_EQ(dir.GetChild(c.index), node);
        EXPECT_EQ(dir.GetFolderCount(), c.folderNode ? 3 : 2);
        // Checks the invariant over the whole list: a child is a folder exactly when its index is
        // below the folder count. GetFolder and GetPackage find their nodes by this split.
        for (int i = 0; i < dir.GetChildCount(); ++i)
            EXPECT_EQ(dir.GetChild(i)->GetKind() == LIB_NODE_FOLDER, i < dir.GetFolderCount());
    }
    CChipsBrowserNode_Dir dir("d", -1, 0);
    CChipsBrowserNode_Dir* a = dir.AddFolder("A");
    CChipsBrowserNode_Chip* p = dir.AddPackage(new CChipObjLayout_RES);
    CChipsBrowserNode_Dir stranger("s", -1, 0);
    EXPECT_FALSE(dir.InsertNode(nullptr, &dir));
    // A node that is not a child is refused. The 1 asks to keep the node; `stranger` lives on the
    // stack and must not be deleted in any case.
    EXPECT_FALSE(dir.RemoveNode(&stranger, 1));
    // A move: taken out without deleting, then put in another folder.
    ASSERT_TRUE(dir.RemoveNode(a, 1));
    // The counts have moved with the node: no folder is left, so package 0 is still `p` although
    // its child index went from 1 to 0.
    EXPECT_EQ(dir.GetFolderCount(), 0);
    EXPECT_EQ(dir.GetPackage(0), p);
    CChipsBrowserNode_Dir* b = dir.AddFolder("B");
    // `a` belonged to nobody between the removal and this insert. With `b` as its own neighbour,
    // `a` becomes the first folder in it.
    ASSERT_TRUE(b->InsertNode(a, b));
    EXPECT_EQ(b->GetFolder(0), a);
    // With 0 the node is deleted as well as taken out, so `p` must not be used after this line.
    ASSERT_TRUE(dir.RemoveNode(p, 0));
    EXPECT_EQ(dir.GetPackageCount(), 0);
    // Only B is left, at index 0. An index past either part gives null and does not run over into
    // the other part.
    EXPECT_EQ(dir.GetFolder(1), nullptr);
    EXPECT_EQ(dir.GetPackage(0), nullptr);
}

TEST_F(CChipsManagerTest, TitlesEndBeforeTheLastDotOfTheLastElement)
{
    // Only the last extension goes, so "my.pkgs.scl" keeps its first dot. Both slash kinds
    // separate elements, and the dot in "/data.v2/chips" belongs to a directory, so nothing is cut
    // there.
    const struct
    {
        const char* name;
        const char* title;
    } cases[] = {
        {"/home/user/my.pkgs.scl", "my.pkgs"},
        {"C:\\libs\\old.scl", "old"},
        {"plain", "plain"},
        {"/data.v2/chips", "chips"},
        {"Standard IC Packages Library", "Standard IC Packages Library"},
    };
    for (const auto& c : cases)
    {
        CChipsLib library(c.name, -1, 0);
        EXPECT_EQ(library.GetTitle(), c.title) << c.name;
        EXPECT_EQ(library.Title, c.title);
    }
}

TEST_F(CChipsManagerTest, TwoLibrariesNeverShareAName)
{
    ASSERT_NE(manager->NewLibrary("User Library 1"), nullptr);
    // A name in use is refused with null and no box, and the standard library's name is taken from
    // the start. The comparison minds case, so the lower-case name further down is accepted.
    EXPECT_EQ(manager->NewLibrary("User Library 1"), nullptr);
    EXPECT_EQ(manager->NewLibrary("Standard IC Packages Library"), nullptr);
    EXPECT_NE(manager->NewLibrary("user library 1"), nullptr);

    const std::string first = folder / "first.scl";
    const std::string second = folder / "second.scl";
    SavedLibrary(first, "saved");
    // Opening the open file again: told, and asked for another file.
    ChooseFile(first);
    CancelFileDialog();
    // OpenLibrary uses up both queued dialogs: the first file is already open, which raises the
    // box, and the second dialog is cancelled, which ends the loop with null.
    EXPECT_EQ(manager->OpenLibrary(), nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find(first), std::string::npos);
    EXPECT_NE(Boxes()[0].find("is open"), std::string::npos);

    // Save As over the file of another open library: told, asked again.
    CChipsLib* other = manager->NewLibrary("User Library 2");
    ChooseFile(first);
    ChooseFile(second);
    EXPECT_TRUE(manager->SaveLibraryAs("User Library 2"));
    // One box from the open above and one from this Save As: `first` was refused, then `second`
    // was accepted without a word.
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(other->LibraryName, CString(second.c_str()));
    // Its own file again is allowed.
    ChooseFile(second);
    EXPECT_TRUE(manager->SaveLibraryAs(other->LibraryName));
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(CChipsManagerTest, ReopenListOpensEachFileOnceAndTellsFailures)
{
    const std::string a = folder / "a.scl";
    const std::string b = folder / "b.scl";
    const std::string damaged = folder / "damaged.scl";
    SavedLibrary(a);
    // Closed so that the files are free when the fresh manager opens them as the next start of the
    // program would.
    manager->CloseLibrary(CString(a.c_str()));
    CChipsLib* second = manager->NewLibrary("second");
    const CString bPath(b.c_str());
    ASSERT_TRUE(second->SaveFile(&bPath));
    manager->CloseLibrary(bPath);
    // A header that promises three children with nothing behind it, so the load must fail on the
    // first child.
    WriteFileBytes(damaged, Cat({NewClass("CChipsBrowserNode", 0), Int(3)}));

    // Written backwards at the end of a run: b was opened first.
    reopen = {
        CString(a.c_str()),       CString(),          CString((folder / "missing.scl").c_str()),
        CString(damaged.c_str()), CString(a.c_str()), bPath};
    auto fresh = CreateChipsManager();
    fresh->SetReopenList(&reopen);
    fresh->ReopenLibraries();
    // The list is walked from its end: b, a, the damaged file, the missing one, the empty entry,
    // then a again. The standard library is at 0, so b lands at 1 and a at 2.
    ASSERT_EQ(fresh->GetLibraryCount(), 3);
    EXPECT_EQ(fresh->GetLibrary(1)->LibraryName, bPath);
    EXPECT_EQ(fresh->GetLibrary(2)->LibraryName, CString(a.c_str()));
    EXPECT_EQ(fresh->GetLibrary(2)->GetChildCount(), 7);
    const auto boxes = Boxes();
    // Only the damaged and the missing file raise a box, in the order they were tried. The empty
    // entry and the second mention of a are passed over silently.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Unable to open IC Packages library"), std::string::npos);
    EXPECT_NE(boxes[0].find("damaged.scl"), std::string::npos);
    EXPECT_NE(boxes[1].find("missing.scl"), std::string::npos);

    // At the end the list comes out backwards again, so the next start keeps the order.
    EXPECT_TRUE(fresh->SaveAllOnExit());
    // The list is rewritten from the open libraries, so six entries shrink to two: the failed,
    // empty and repeated ones drop out, and the standard library is not listed.
    ASSERT_EQ(reopen.size(), 2u);
    EXPECT_EQ(reopen[0], CString(a.c_str()));
    EXPECT_EQ(reopen[1], bPath);
}

TEST_F(CChipsManagerTest, ReadOnlyLibrariesRefuseEveryEditSaveAndClose)
{
    CChipsLib* standard = manager->GetStandardLibrary();
    const CString name = standard->LibraryName;
    // Folder 2 holds the BGA packages. The edits are tried both on the root and on this folder,
    // because each node has to refuse for itself.
    CChipsBrowserNode_Dir* bga = standard->GetFolder(2);
    const int packages = bga->GetPackageCount();
    EXPECT_EQ(standard->AddFolder("x"), nullptr);
    EXPECT_EQ(bga->AddFolder("x"), nullptr);
    EXPECT_EQ(bga->AddPackage(new CChipObjLayout_Bga), nullptr);
    EXPECT_FALSE(bga->RemoveNode(bga->GetPackage(0), 0));
    EXPECT_FALSE(standard->RemoveNode(bga, 1));
    EXPECT_EQ(bga->GetPackageCount(), packages);
    EXPECT_FALSE(manager->SaveLibrary(name));
    EXPECT_FALSE(manager->SaveLibraryAs(name));
    EXPECT_FALSE(standard->SaveFile(nullptr));
    // There is nothing to ask about, so the query agrees, yet the CloseLibrary that follows leaves
    // the standard library in place with the same pointer.
    EXPECT_TRUE(manager->QueryCloseLibrary(name));
    manager->CloseLibrary(name);
    EXPECT_EQ(manager->GetStandardLibrary(), standard);
    EXPECT_TRUE(Boxes().empty());

    // A file another program holds opens read-only, and says so.
    const std::string path = folder / "shared.scl";
    CChipsLib* mine = SavedLibrary(path);
    // Saving alone is enough to take hold of the file; the library was never opened from it.
    EXPECT_FALSE(mine->IsLockedOut());
    // A second manager in the same process plays the other program, since the hold on a file
    // belongs to the library object that took it.
    auto second = CreateChipsManager();
    ChooseFile(path);
    CChipsLib* theirs = second->OpenLibrary();
    ASSERT_NE(theirs, nullptr);
    EXPECT_TRUE(theirs->IsLockedOut());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("open in another program"), std::string::npos);
    EXPECT_EQ(theirs->AddFolder("x"), nullptr);
    // The lock covers the whole tree: a sub-folder of a locked-out library refuses a package just
    // as the root refuses a folder.
    EXPECT_EQ(theirs->GetFolder(0)->AddPackage(new CChipObjLayout_RES), nullptr);
    const Bytes before = FileBytes(path);
    EXPECT_FALSE(second->SaveLibrary(theirs->LibraryName));
    EXPECT_EQ(FileBytes(path), before);
    // The holder still saves; once it closes, the file is free.
    mine->Modified = 1;
    EXPECT_TRUE(manager->SaveLibrary(mine->LibraryName));
    manager->CloseLibrary(mine->LibraryName);
    auto third = CreateChipsManager();
    // `theirs` is still open at this point. A locked-out copy does not hold the file itself, so
    // the third manager gets it for writing once `mine` is closed.
    ChooseFile(path);
    CChipsLib* free = third->OpenLibrary();
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(free->IsLockedOut());
}

TEST_F(CChipsManagerTest, SaveQuestionKeepsTheLibraryWhenNothingWasSaved)
{
    // Yes, then Cancel in Save As: the close is refused and the user told.
    CChipsLib* library = manager->NewLibrary("User Library 1");
    library->AddPackage(new CChipObjLayout_RES);
    Answer(IDYES);
    CancelFileDialog();
    EXPECT_FALSE(manager->QueryCloseLibrary("User Library 1"));
    EXPECT_EQ(manager->FindLibrary("User Library 1"), library);
    // Two boxes: the save question, then the notice that the library was not saved. With no file
    // yet, Yes leads to the Save As dialog, and its Cancel counts as a failed save.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_NE(Boxes()[1].find("was not saved"), std::string::npos);
    Answer(IDYES);
    CancelFileDialog();
    reopen = {"untouched"};
    EXPECT_FALSE(manager->SaveAllOnExit());
    // Leaving the program takes the same path as closing one library and adds the same two boxes,
    // for four in all.
    EXPECT_EQ(Boxes().size(), 4u);

    // Yes, and the write fails: refused, told, the old file whole.
    const std::string path = folder / "kept.scl";
    const CString target(path.c_str());
    ASSERT_TRUE(library->SaveFile(&target));
    const Bytes saved = FileBytes(path);
    library->AddPackage(new CChipObjLayout_Qfp);
    library->Modified = 1;
    {
        // Makes the rename step fail with a full disk for as long as this object lives. That is
        // the step that puts the new contents in place, so the old file must still be whole; the
        // braces end the failure before the later saves.
        const CReplacementFailurePoint failure(CFileReplacement::Step::Rename, ENOSPC);
        Answer(IDYES);
        EXPECT_FALSE(manager->QueryCloseLibrary(target));
        Answer(IDYES);
        EXPECT_FALSE(manager->SaveAllOnExit());
    }
    EXPECT_EQ(FileBytes(path), saved);
    // A failed save must leave the changed flag set, or the next close would drop the added
    // package without asking.
    EXPECT_EQ(library->Modified, 1);
    EXPECT_EQ(manager->FindLibrary(target), library);

    // No: the file stays as it was and the library is not reopened; an unsaved library that
    // nobody asked about never enters the list either.
    CChipsLib* never = manager->NewLibrary("never saved");
    // Clearing the flag keeps the question away from this library, so the single answer queued
    // below goes to the other one. It still has no file, and so nothing that could be listed.
    never->Modified = 0;
    Answer(IDNO);
    EXPECT_TRUE(manager->SaveAllOnExit());
    EXPECT_TRUE(reopen.empty());
    EXPECT_EQ(FileBytes(path), saved);

    // Yes, saved: listed under its file.
    Answer(IDYES);
    // The No above discarded nothing in memory: the library is still open and changed, so it is
    // asked about again, and this time the added package reaches the file.
    EXPECT_TRUE(manager->SaveAllOnExit());
    ASSERT_EQ(reopen.size(), 1u);
    EXPECT_EQ(reopen[0], target);
    EXPECT_NE(FileBytes(path), saved);
    EXPECT_TRUE(manager->QueryCloseLibrary(target));
    // QueryCloseLibrary has said yes, and the manager no longer finds the library, without a
    // separate CloseLibrary call.
    EXPECT_EQ(manager->FindLibrary(target), nullptr);
}

TEST_F(CChipsManagerTest, DamagedFilesAreRefusedBeforeAnythingIsReserved)
{
    const std::string good = folder / "good.scl";
    SavedLibrary(good);
    const Bytes bytes = FileBytes(good);
    const Bytes chip = Cat({NewClass("CChipsBrowserNode_Chip", 0), OldClass(1)});
    const auto firstChip = std::search(bytes.begin(), bytes.end(), chip.begin(), chip.end());
    ASSERT_NE(firstChip, bytes.end());
    // The offset just behind the first package's two class tags, where its layout record starts.
    // The last two cases keep the good bytes up to here, so the class numbering stays valid and
    // only the record that follows is wrong.
    const std::size_t layoutAt = (firstChip - bytes.begin()) + chip.size();

    // Each entry breaks one rule of the format. A count of 0x7FFFFFFF, for example, has to be
    // checked against the bytes that are left before room is made for it, and a folder child with
    // a folder count of 0 contradicts the split between folders and packages.
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"first class another",
         Cat({NewClass("CChipsBrowserNode_Dir", 0), Int(0), Int(0), Text("x")})},
        {"more children than bytes", Cat({NewClass("CChipsBrowserNode", 0), Int(0x7FFFFFFF)})},
        {"negative child count", Cat({NewClass("CChipsBrowserNode", 0), Int(-1)})},
        {"folder count above the children",
         Cat({NewClass("CChipsBrowserNode", 0), Int(0), Int(1), Text("x")})},
        {"a package where the folders are",
         Cat({NewClass("CChipsBrowserNode", 0), Int(1), NewClass("CChipsBrowserNode_Dir", 0),
              OldClass(1), Int(0), Int(0), Text("f"), Int(0), Text("x")})},
        {"a plain base node as a child",
         Cat({NewClass("CChipsBrowserNode", 0), Int(1), OldClass(1), Int(0), Text("x")})},
        {"a child of another class",
         Cat({NewClass("CChipsBrowserNode", 0), Int(1), NewClass("CChipObjLayout_RES", 0)})},
        {"a layout record of another class",
         Cat({Bytes(bytes.begin(), bytes.begin() + layoutAt), NewClass("CChipsBrowserNode_Dir", 0),
              OldClass(1), Int(0), Int(0), Text("x")})},
        {"no layout", Cat({Bytes(bytes.begin(), bytes.begin() + layoutAt), Null()})},
    };
    std::vector<CString> paths;
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / ("bad" + std::to_string(++n) + ".scl");
        WriteFileBytes(path, c.bytes);
        CChipsLib library("x", -1, 0);
        EXPECT_FALSE(library.LoadFile(CString(path.c_str())));
        paths.push_back(CString(path.c_str()));
    }
    // At start each one is told by its path and none is added.
    auto fresh = CreateChipsManager();
    fresh->SetReopenList(&paths);
    fresh->ReopenLibraries();
    EXPECT_EQ(fresh->GetLibraryCount(), 1);
    // One box per damaged file. The direct LoadFile calls above added none, so the telling is done
    // by ReopenLibraries and not by the load.
    EXPECT_EQ(Boxes().size(), std::size(cases));
}

TEST_F(CChipsManagerTest, StandardLibraryHoldsTheTablesInTypeOrder)
{
    const CChipsLib& standard = *manager->GetStandardLibrary();
    EXPECT_EQ(standard.LibraryName, "Standard IC Packages Library");
    EXPECT_EQ(standard.ReadOnly, 1);
    const struct
    {
        const char* folder;
        int packages;
    } folders[] = {{"Resistor Model", 1},           {"DELPHI Model", 5},
                   {"BGA (Ball Grid Array)", 185},  {"DIP (Dual In-line Package)", 12},
                   {"QFP (Quad Flat Package)", 36}, {"TO-220, -252, -263 (Transistor Outline)", 5}};
    ASSERT_EQ(standard.GetFolderCount(), 6);
    EXPECT_EQ(standard.GetPackageCount(), 0);
    // The folder index doubles as the package type, so a row filed under the wrong type shows up
    // here.
    for (int type = 0; type < 6; ++type)
    {
        const CChipsBrowserNode_Dir& dir = *standard.GetFolder(type);
        EXPECT_EQ(dir.GetName(), folders[type].folder);
        EXPECT_EQ(dir.GetPackageCount(), folders[type].packages);
        EXPECT_EQ(dir.GetPackageCount(), GetStandardFolderCapacity(type));
        EXPECT_EQ(dir.ReadOnly, 1);
        for (int i = 0; i < dir.GetPackageCount(); ++i)
        {
            EXPECT_EQ(dir.GetPackage(i)->GetPackageType(), type);
            EXPECT_EQ(dir.GetPackage(i)->ReadOnly, 1);
        }
    }
    // Types run from 0 to 5; a number on either side gives a capacity of 0.
    EXPECT_EQ(GetStandardFolderCapacity(6), 0);
    EXPECT_EQ(GetStandardFolderCapacity(-1), 0);
    // Does no checking: GetFolder and GetPackage give null outside their range, so the indexes
    // used below must stay within the counts tested above.
    auto layout = [&](int type, int i)
    { return standard.GetFolder(type)->GetPackage(i)->GetLayout(); };

    const auto& resistor = dynamic_cast<const CChipObjLayout_RES&>(*layout(0, 0));
    EXPECT_EQ(resistor.Name, "Default Sorvik Resistor");
    EXPECT_EQ(resistor.GetResistorProps()->GetNetworkType(), 5);
    EXPECT_EQ(resistor.GetResistorProps()->GetResistanceJC(), 5.0);

    const auto& delphi = dynamic_cast<const CChipObjLayout_DEL&>(*layout(1, 4));
    EXPECT_EQ(delphi.Name, "ff665_xc5vfx30t");
    EXPECT_EQ(delphi.Resistors.GetCount(), 12);
    EXPECT_EQ(delphi.Resistors[0], (TResistorRecord{1, 2, 82.2}));
    EXPECT_EQ(delphi.Resistors[11], (TResistorRecord{5, 6, 1.62}));
    EXPECT_NEAR(delphi.Width, 0.027, 1e-15);
    EXPECT_EQ(layout(1, 2)->Name, "ff324_xc5vlx30");
    EXPECT_EQ(layout(1, 3)->Name, "ff324_xc5vlx30");
    // Two rows share one name but differ in their values, so a name does not identify a standard
    // package; its index does.
    EXPECT_FALSE(layout(1, 2)->IsEqual(*layout(1, 3)));

    // The BGA rows: the first and the later series member of the same name, and every row's
    // name against its values.
    const auto& first = dynamic_cast<const CChipObjLayout_Bga&>(*layout(2, 0));
    EXPECT_EQ(first.Name, "256 PBGA, 20x20P-1.27");
    EXPECT_EQ(first.Width, 0.027);
    EXPECT_EQ(first.MoldThickness, 0.0018);
    EXPECT_EQ(first.BallDiameter, 0.0009);
    int sameName = 0;
    for (int i = 0; i < 185; ++i)
    {
        const auto& bga = dynamic_cast<const CChipObjLayout_Bga&>(*layout(2, i));
        SCOPED_TRACE(bga.Name.GetString());
        int count = 0;
        char pitch[16] = {};
        // For "256 PBGA, 20x20P-1.27" this reads 256 and "1.27"; the two sizes and the letter are
        // matched but not stored, and do not count, hence 2. The width of 15 leaves room for the
        // terminator in `pitch`.
        ASSERT_EQ(
            std::sscanf(bga.Name.GetString(), "%d PBGA, %*[0-9.]x%*[0-9.]%*c-%15s", &count, pitch),
            2);
        EXPECT_EQ(bga.BallCount, count);
        // The name gives the pitch in millimetres and the layout holds metres: 1.27 becomes
        // 0.00127. The tolerance takes up the rounding of the product.
        EXPECT_NEAR(bga.BallPitch, std::atof(pitch) * 0.001, 1e-12);
        // Not an equality, because a grid may have empty places: 576 balls sit on a grid 40 across
        // in row 23, while row 180 fills its 34 by 34 grid with 1156.
        EXPECT_LE(bga.BallCount, bga.BallsAcross * bga.BallsAlong);
        EXPECT_EQ(bga.TraceLayers, 2);
        // Row 0 is left out so that it does not count itself. Exactly one later row must repeat
        // its name, with a width of 0.026 against 0.027.
        if (i > 0 && bga.Name == first.Name)
        {
            ++sameName;
            EXPECT_EQ(bga.Width, 0.026);
        }
    }
    EXPECT_EQ(sameName, 1);
    const struct
    {
        int index;
        const char* name;
        double width, mold, die, substrate, ball;
        int across;
    } bgaRows[] = {
        {1, "224 PBGA, 18x18P-1.00", 0.019, 0.00125, 0.0057, 0.0004, 0.0006, 18},
        {23, "576 PBGA, 40x40P-1.00", 0.041, 0.00125, 0.012, 0.0004, 0.0006, 40},
        {66, "128 PBGA, 12x12P-1.27", 0.016, 0.00125, 0.0048, 0.0004, 0.00076, 12},
        {180, "1156 PBGA, 35x35F-1.00", 0.035, 0.00117, 0.0108, 0.00032, 0.00063, 34},
        {184, "900 PBGA, 40x40F-1.27", 0.04, 0.00117, 0.012, 0.00032, 0.00076, 30},
    };
    // In these rows the size before a P is the number of balls across, and before an F the body
    // size in millimetres: "35x35F" has a width of 0.035 and 34 balls across.
    for (const auto& row : bgaRows)
    {
        const auto& bga = dynamic_cast<const CChipObjLayout_Bga&>(*layout(2, row.index));
        EXPECT_EQ(bga.Name, row.name);
        EXPECT_EQ(bga.Width, row.width);
        EXPECT_EQ(bga.Length, row.width);
        EXPECT_EQ(bga.MoldThickness, row.mold);
        EXPECT_EQ(bga.DieWidth, row.die);
        EXPECT_EQ(bga.SubstrateThickness, row.substrate);
        EXPECT_EQ(bga.BallDiameter, row.ball);
        EXPECT_EQ(bga.BallsAcross, row.across);
    }

    const auto& dip = dynamic_cast<const CChipObjLayout_Dip&>(*layout(3, 0));
    EXPECT_EQ(dip.Name, "PDIP8-300");
    // Compared with a tolerance, unlike the BGA rows. 0.007874 m is 0.31 inch and the pitch of
    // 0.00254 m is 0.1 inch.
    EXPECT_NEAR(dip.Width, 0.007874, 1e-15);
    EXPECT_NEAR(dip.LeadPitch, 0.00254, 1e-15);
    EXPECT_EQ(layout(3, 11)->Name, "PDIP48-600");
    const auto& qfp = dynamic_cast<const CChipObjLayout_Qfp&>(*layout(4, 0));
    EXPECT_EQ(qfp.Name, "QFP256-28mm-.4mm-2.6");
    EXPECT_NEAR(qfp.Width, 0.0306, 1e-15);
    EXPECT_NEAR(qfp.Length, 0.0306, 1e-15);
    // The numbers in the name fit together: a 28 mm body plus 2.6 mm for the leads gives the 30.6
    // mm width, and half of 2.6 is the 1.3 mm lead length on each side.
    EXPECT_NEAR(qfp.LeadLength, 0.0013, 1e-15);
    EXPECT_EQ(qfp.LeadCount, 256);
    EXPECT_EQ(layout(4, 35)->Name, "QFP64-14x20mm-1.0mm-3.9");
    const char* toNames[] = {"TO-220 3 pins", "TO-252", "TO-263 2 pins", "TO-263 3 pins",
                             "TO-263 5 pins"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(layout(5, i)->Name, toNames[i]);
    const auto& to252 = dynamic_cast<const CChipObjLayout_TO2&>(*layout(5, 1));
    EXPECT_DOUBLE_EQ(to252.PaddleWidth, 0.0039);
    EXPECT_DOUBLE_EQ(to252.DieLength, 0.0026);
    EXPECT_EQ(dynamic_cast<const CChipObjLayout_TO2&>(*layout(5, 4)).LeadCount, 5);

    // Copies out of it are writable, and a user library takes them.
    std::unique_ptr<CChipsBrowserNode> copy(standard.GetFolder(4)->GetPackage(0)->Clone());
    // A clone drops the read-only flag of its source, and a cloned folder drops it on the packages
    // inside as well. Without that, a copied package could not be edited in a user library.
    EXPECT_EQ(copy->ReadOnly, 0);
    EXPECT_EQ(copy->GetName(), "QFP256-28mm-.4mm-2.6");
    std::unique_ptr<CChipsBrowserNode> folderCopy(standard.GetFolder(5)->Clone());
    auto* dirCopy = static_cast<CChipsBrowserNode_Dir*>(folderCopy.get());
    EXPECT_EQ(dirCopy->ReadOnly, 0);
    EXPECT_EQ(dirCopy->GetPackage(0)->ReadOnly, 0);
    EXPECT_NE(dirCopy->AddFolder("mine"), nullptr);
    EXPECT_TRUE(dirCopy->RemoveNode(dirCopy->GetPackage(0), 0));
    CChipsLib* user = manager->NewLibrary("User Library 1");
    // release() hands the clone to the library, which now deletes it. If the unique_ptr kept it
    // too, it would be freed twice.
    EXPECT_TRUE(user->InsertNode(copy.release(), user));
    EXPECT_EQ(user->GetPackageCount(), 1);
}

} // namespace
