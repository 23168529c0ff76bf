// The data-centre libraries: the .dcl bytes against hand-built ones, a round trip compared item
// by item, damaged files, the name rule of a folder, counting by equipment type, saves that fail
// half-way, and the Standard Library's folders, counts and named rows.
#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCRACLayout.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CCoolDeviceLayout.h"
#include "objects/datacenter/CDCManager.h"
#include "objects/datacenter/CDCNameChecker.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/CTile.h"
#include "objects/datacenter/CTileLayout.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/platform/ArchiveBytes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The text passes through a std::string, which can hold zero bytes; the library files have them
// inside their tags and counts.
Bytes FileBytes(const std::string& path)
{
    const std::string text = ReadTextFile(path);
    return Bytes(text.begin(), text.end());
}

// The string is built from the whole range and not from a C string, so zero bytes in the middle do
// not cut the file short.
void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
}

/// The object's own archive form, written alone.
Bytes ObjectBytes(const CCoolMdl& object)
{
    // In an archive of its own an object cannot refer back to classes named by earlier objects, so
    // equal objects give equal bytes wherever they sit in their trees.
    return StoreBytes([&](CArchive& ar) { ar.WriteObject(&object); });
}

/// A new piece of each equipment type, named "CRAC 1" .. "Tile 4", with one value changed from
/// its default so that a reader that drops the object's data shows.
std::vector<CCoolMdl*> OneOfEachType()
{
    // The order CRAC, cooling device, rack, tile is that of the type numbers 0 to 3. The tests use
    // a type as an index into this list, so the order must stay.
    auto* crac = new CCRAC;
    crac->SetName("CRAC 1");
    crac->GetCRACLayout()->FlowRate = 2.5;
    auto* device = new CCoolDevice;
    device->SetName("Cooling Device 2");
    device->GetDeviceLayout()->Model = 7;
    auto* rack = new CRack;
    rack->SetName("Rack 3");
    rack->GetRackLayout()->MaxInletTemp = 300.0;
    auto* tile = new CTile;
    tile->SetName("Tile 4");
    tile->GetTileLayout()->PercentOpen = 40.0;
    // The pieces are handed out as bare pointers; the caller has to place each of them in a folder
    // that takes it over.
    return {crac, device, rack, tile};
}

/// Whether two trees hold the same folders and items in the same order, each item's object
/// written to the same bytes.
void ExpectSameTree(const CDCLibDir& a, const CDCLibDir& b)
{
    // A failed ASSERT leaves only this call, so a mismatch in a sub-folder does not stop the
    // comparison of its siblings. The counts come first because the loops below index both trees
    // by the counts of the first.
    ASSERT_EQ(a.GetChildCount(), b.GetChildCount());
    ASSERT_EQ(a.GetFolderCount(), b.GetFolderCount());
    // The folder names (a library's own name is its path).
    EXPECT_EQ(a.CDCLibDir::GetName(), b.CDCLibDir::GetName());
    for (int i = 0; i < a.GetFolderCount(); ++i)
        ExpectSameTree(*a.GetFolder(i), *b.GetFolder(i));
    for (int i = 0; i < a.GetItemCount(); ++i)
    {
        SCOPED_TRACE(a.GetEquipment(i)->GetName().GetString());
        EXPECT_EQ(a.GetEquipment(i)->GetName(), b.GetEquipment(i)->GetName());
        EXPECT_EQ(a.GetEquipment(i)->GetEquipmentType(), b.GetEquipment(i)->GetEquipmentType());
        ASSERT_NE(b.GetEquipment(i)->GetObject(), nullptr);
        EXPECT_EQ(ObjectBytes(*a.GetEquipment(i)->GetObject()),
                  ObjectBytes(*b.GetEquipment(i)->GetObject()));
    }
}

// The manager is declared last and so destroyed first, while the list of libraries to reopen,
// whose address it was given, still exists.
class CDCManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The string table and the headless host are in place before the manager is made, so
        // nothing it does from its constructor on runs without them.
        SetCurrentStringTable("sorvik");
        m_headless.Install();
        manager = std::make_unique<CDCManager>();
        manager->SetReopenList(&reopen);
    }
    void TearDown() override { m_headless.Uninstall(); }

    // Sets what the headless host replies in place of a user, so it has to be called before the
    // step that asks.
    void Answer(int answer) { m_headless.AnswerMessageBox(answer); }
    // Returns the texts of the boxes recorded so far, oldest first. The fixture does not clear
    // them, so a test that counts boxes counts from its own start.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_headless.GetMessageBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }
    /// A user library with a folder "Units" holding one item of each type, saved at `path`.
    CDCLib* SavedLibrary(const std::string& path, const char* name = "User Library 1")
    {
        // The manager keeps the library; the pointer returned from here is for use only until that
        // library is closed.
        CDCLib* library = manager->NewLibrary(name);
        CDCLibDir* units = library->AddFolder("Units");
        for (CCoolMdl* object : OneOfEachType())
            units->AddEquipment(object);
        const CString target(path.c_str());
        // An EXPECT and not an ASSERT, because an ASSERT can be used only in a function that
        // returns nothing. A failed save is reported, and the test goes on.
        EXPECT_TRUE(library->SaveFile(&target));
        return library;
    }

    TempFolder folder{"sorvik dc libraries"};
    CHeadlessHost m_headless;
    std::vector<CString> reopen;
    std::unique_ptr<CDCManager> manager;
};

TEST_F(CDCManagerTest, AnEmptyLibraryIsItsRootFolderAlone)
{
    CDCLib* library = manager->NewLibrary("User Library 1");
    ASSERT_NE(library, nullptr);
    // A new library counts both as having no file yet and as changed, although nothing has been
    // put in it.
    EXPECT_EQ(library->Unsaved, 1);
    EXPECT_EQ(library->Modified, 1);
    // Without a path given or remembered from an earlier save there is nowhere to write, so the
    // save is refused.
    EXPECT_FALSE(library->SaveFile(nullptr));
    const std::string path = folder / "empty.dcl";
    const CString target(path.c_str());
    ASSERT_TRUE(library->SaveFile(&target));
    // The tag is spelled out byte by byte, so this test does not lean on the NewClass helper: the
    // new-class mark FF FF, schema 0, the name length 10 as 0A 00, then the ten letters. The child
    // count, the folder count and the name follow.
    const Bytes expected = Cat({Bytes{0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00},
                                Bytes{'C', 'D', 'C', 'L', 'i', 'b', 'N', 'o', 'd', 'e'}, Int(0),
                                Int(0), Text("User Library 1")});
    EXPECT_EQ(FileBytes(path), expected);
    // A successful save makes the path the library's name and clears both marks; later calls to
    // the manager find the library under that path.
    EXPECT_EQ(library->LibraryName, target);
    EXPECT_EQ(library->Unsaved, 0);
    EXPECT_EQ(library->Modified, 0);

    // Built with another name on purpose: the name in the file must replace it.
    CDCLib back("other", -1, 0);
    ASSERT_TRUE(back.LoadFile(target));
    EXPECT_EQ(back.GetChildCount(), 0);
    // The two names part here. The root folder keeps the name stored in the file, while the
    // library itself answers with its path.
    EXPECT_EQ(back.CDCLibDir::GetName(), "User Library 1");
    EXPECT_EQ(back.GetName(), target);
    EXPECT_EQ(back.GetKind(), LIB_NODE_LIBRARY);
}

TEST_F(CDCManagerTest, AFolderOfEachTypeRoundTripsItemByItem)
{
    const std::string path = folder / "full.dcl";
    CDCLib* library = SavedLibrary(path);
    const Bytes bytes = FileBytes(path);
    // The root's base tag and one child: the folder (its own base tag a back reference), four
    // items; the first item's base tag is a back reference and its object the CRAC's record.
    const Bytes head = Cat({NewClass("CDCLibNode", 0), Int(1), NewClass("CDCLibDir", 0),
                            OldClass(1), Int(4), NewClass("CDCLibItem", 0), OldClass(1)});
    // The 11 further bytes are the start of the object's record read below: 2 for the mark, 2 for
    // the schema, 2 for the name length and 5 for the letters of CCRAC.
    ASSERT_GE(bytes.size(), head.size() + 11);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
    // Then the CRAC's own class record (its schema is the CRAC's).
    const auto object = bytes.begin() + static_cast<long>(head.size());
    EXPECT_EQ(Bytes(object, object + 2), Word(0xFFFF));
    // Bytes 2 and 3 hold the schema and are left out on purpose, so a new schema for the CRAC does
    // not break this test. Bytes 4 and 5 are the length, 6 to 10 the name.
    EXPECT_EQ(Bytes(object + 4, object + 11), Cat({Word(5), Bytes{'C', 'C', 'R', 'A', 'C'}}));
    // A folder writes its child count, its children, then how many of them are folders, and its
    // name last. So "Units" closes with 0 folders, and the root after it with 1.
    const Bytes tail = Cat({Int(0), Text("Units"), Int(1), Text("User Library 1")});
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);
    for (const char* objectClass : {"CCRAC", "CCoolDevice", "CRack", "CTile"})
    {
        const std::string name(objectClass);
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()), bytes.end())
            << name;
    }

    // Saved, closed and opened again: the same tree, item by item, written the same.
    manager->CloseLibrary(library->LibraryName);
    CDCLib back("x", -1, 0);
    ASSERT_TRUE(back.LoadFile(CString(path.c_str())));
    // Filling the tree while loading must not mark the library as changed, or opening a file would
    // be enough to bring up a question on exit.
    EXPECT_EQ(back.Modified, 0);
    const CDCLibDir& units = *back.GetFolder(0);
    ASSERT_EQ(units.GetItemCount(), 4);
    for (int type = 0; type < 4; ++type)
    {
        // Items keep the order in which they were added, which is the order of the type numbers,
        // so the index doubles as the type.
        EXPECT_EQ(units.GetEquipment(type)->GetEquipmentType(), type);
        EXPECT_EQ(back.CountItemsOfType(type), 1);
        EXPECT_EQ(units.GetEquipment(type)->ReadOnly, 0);
    }
    auto* crac = dynamic_cast<CCRAC*>(units.GetEquipment(0)->GetObject());
    ASSERT_NE(crac, nullptr);
    EXPECT_DOUBLE_EQ(crac->GetCRACLayout()->FlowRate, 2.5);
    EXPECT_EQ(dynamic_cast<CCoolDevice&>(*units.GetEquipment(1)->GetObject())
                  .GetDeviceLayout()
                  ->Model,
              7);
    const CString againPath((folder / "again.dcl").c_str());
    // The root's name ends the file, so it must be the name first saved for the two files to match
    // byte for byte.
    back.SetName("User Library 1");
    ASSERT_TRUE(back.SaveFile(&againPath));
    EXPECT_EQ(FileBytes(againPath.GetString()), bytes);

    CDCLib reread("y", -1, 0);
    ASSERT_TRUE(reread.LoadFile(againPath));
    // This tree is built anew and has never been on disk. Comparing with it catches a value lost
    // on the first save, which two equal files would not show.
    CDCLib original("User Library 1", -1, 0);
    CDCLibDir* units2 = original.AddFolder("Units");
    for (CCoolMdl* object : OneOfEachType())
        units2->AddEquipment(object);
    ExpectSameTree(original, reread);
}

TEST_F(CDCManagerTest, FoldersCountItemsOfTypeAtEveryDepth)
{
    CDCLib library("L", -1, 0);
    CDCLibDir* a = library.AddFolder("A");
    CDCLibDir* b = a->AddFolder("B");
    // The rack goes into the root, the CRAC into A, a second rack and the tile into B, and the
    // cooling device into a separate tree.
    const std::vector<CCoolMdl*> objects = OneOfEachType();
    library.AddEquipment(objects[2]);
    a->AddEquipment(objects[0]);
    // A clone, because the root has already taken the first rack and one object cannot belong to
    // two folders.
    b->AddEquipment(static_cast<CCoolMdl*>(objects[2]->Clone()));
    b->AddEquipment(objects[3]);
    CDCLibDir elsewhere("e", -1, 0);
    elsewhere.AddEquipment(objects[1]);
    // By type: one CRAC in A, no cooling device since it is in the other tree, two racks from the
    // root and B, one tile in B.
    const int expected[] = {1, 0, 2, 1};
    for (int type = 0; type < 4; ++type)
        EXPECT_EQ(library.CountItemsOfType(type), expected[type]) << type;
    EXPECT_EQ(b->CountItemsOfType(2), 1);
    // The type -1 of plain equipment is no wildcard here: it matches none of the four items.
    EXPECT_EQ(library.CountItemsOfType(-1), 0);
    // A copy of the tree is a plain writable folder with the same counts.
    const std::unique_ptr<CDCLibNode> copy(library.Clone());
    // The kind is checked before the cast below, which does no check of its own. A cloned library
    // is no longer a library but only a folder.
    ASSERT_EQ(copy->GetKind(), LIB_NODE_FOLDER);
    EXPECT_EQ(static_cast<CDCLibDir&>(*copy).CountItemsOfType(2), 2);
}

TEST_F(CDCManagerTest, NamesAreValidAndUniqueInOneFolder)
{
    CDCLibDir dir("d", -1, 0);
    CDCLibDir* sub = dir.AddFolder("Racks");
    auto* rack = new CRack;
    rack->SetName("Rack1");
    CDCLibItem* item = dir.AddEquipment(rack);
    const CDCNameChecker checker(&dir);
    // Validity and uniqueness are judged apart, so "[x" is invalid and still unique. Case and
    // trailing spaces count, so "rack1" and "Rack1 " do not clash with "Rack1". "Racks" does
    // clash, as folders and items share one set of names.
    const struct
    {
        const char* name;
        bool valid;
        bool unique;
    } cases[] = {
        {"Rack1", true, false}, {"rack1", true, true},   {"Racks", true, false},
        {"Rack2", true, true},  {"", false, true},       {"[x", false, true},
        {"a/b", false, true},   {"a\\b", false, true},   {"Rack1 ", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checker.IsValid(c.name), c.valid);
        EXPECT_EQ(checker.IsUnique(c.name), c.unique);
    }
    // The node being renamed is left out: keeping one's own name is no clash.
    EXPECT_TRUE(CDCNameChecker(&dir, item).IsUnique("Rack1"));
    // Leaving out the item frees only its own name; that of the folder beside it stays taken.
    EXPECT_FALSE(CDCNameChecker(&dir, item).IsUnique("Racks"));
    EXPECT_TRUE(CDCNameChecker(&dir, sub).IsUnique("Racks"));
    // Without a folder there is nothing to clash with, and the checker must accept null for it.
    EXPECT_TRUE(CDCNameChecker(nullptr).IsUnique("Rack1"));
}

TEST_F(CDCManagerTest, DamagedFilesAreRefusedAndToldOncePerPath)
{
    const std::string good = folder / "good.dcl";
    SavedLibrary(good);
    const Bytes bytes = FileBytes(good);
    // These are the tags that open the first item; the item's object starts right behind them.
    // Cutting the file there lets the last cases put something else in the object's place.
    const Bytes item = Cat({NewClass("CDCLibItem", 0), OldClass(1)});
    const auto firstItem = std::search(bytes.begin(), bytes.end(), item.begin(), item.end());
    ASSERT_NE(firstItem, bytes.end());
    const Bytes upToObject(bytes.begin(), firstItem + static_cast<long>(item.size()));

    // Each case breaks the form in one place. For "an item where the folders are", the root has
    // one child, a folder, but a folder count of 0, so the child falls among the items. In the
    // last case the archive numbers classes and objects together: CDCLibNode 1, CDCLibDir 2, the
    // folder 3, CDCLibItem 4 and the item 5, so Word(5) names the item itself.
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"truncated", Bytes(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2))},
        {"first class another", Cat({NewClass("CDCLibDir", 0), Int(0), Int(0), Text("x")})},
        {"more children than bytes", Cat({NewClass("CDCLibNode", 0), Int(0x7FFFFFFF)})},
        {"negative child count", Cat({NewClass("CDCLibNode", 0), Int(-1)})},
        {"folder count above the children",
         Cat({NewClass("CDCLibNode", 0), Int(0), Int(1), Text("x")})},
        {"an item where the folders are",
         Cat({NewClass("CDCLibNode", 0), Int(1), NewClass("CDCLibDir", 0), OldClass(1), Int(0),
              Int(0), Text("f"), Int(0), Text("x")})},
        {"a plain base node as a child",
         Cat({NewClass("CDCLibNode", 0), Int(1), OldClass(1), Int(0), Text("x")})},
        {"a child of another class",
         Cat({NewClass("CDCLibNode", 0), Int(1), NewClass("CCRAC", 0)})},
        {"an object of another class",
         Cat({upToObject, NewClass("CDCLibDir", 0), OldClass(1), Int(0), Int(0), Text("x")})},
        {"no object", Cat({upToObject, Null()})},
        {"a reference back to the item itself", Cat({upToObject, Word(5)})},
    };
    std::vector<CString> paths;
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / ("bad" + std::to_string(++n) + ".dcl");
        WriteFileBytes(path, c.bytes);
        // A library of its own for each case, outside the manager, so what one damaged file left
        // behind cannot affect the next.
        CDCLib library("x", -1, 0);
        EXPECT_FALSE(library.LoadFile(CString(path.c_str())));
        paths.push_back(CString(path.c_str()));
        // Twice in the list: opened (and told) once.
        paths.push_back(CString(path.c_str()));
    }
    // This manager has tried none of the paths yet, so what it tells comes from this one call.
    CDCManager fresh;
    fresh.SetReopenList(&paths);
    fresh.ReopenLibraries();
    // The Standard Library is the only one left; a file that fails to load must leave no
    // half-filled library behind.
    EXPECT_EQ(fresh.GetLibraryCount(), 1);
    // Twelve cases give 24 paths in the list but 12 boxes. The boxes are counted from the start of
    // the test, so the direct LoadFile calls above must have told nothing themselves.
    EXPECT_EQ(Boxes().size(), std::size(cases));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes()[0].find("bad"), std::string::npos);
}

TEST_F(CDCManagerTest, ASaveFailingHalfWayLeavesTheOldFileWhole)
{
    const std::string path = folder / "kept.dcl";
    CDCLib* library = SavedLibrary(path);
    const Bytes saved = FileBytes(path);
    // The tree in memory now differs from the saved file, so a write that got through would change
    // the bytes compared below.
    library->GetFolder(0)->AddEquipment(new CTile);
    // The change has to be marked for SaveAllOnExit to ask about this library.
    library->Modified = 1;
    // The temporary file cannot be made, cannot be flushed to the disk, cannot replace the old.
    for (const auto step : {CFileReplacement::Step::Create, CFileReplacement::Step::Sync,
                            CFileReplacement::Step::Rename})
    {
        // The failure lasts only as long as this object. It ends with each pass, so the save after
        // the loop goes through.
        const CReplacementFailurePoint failure(step, ENOSPC);
        EXPECT_FALSE(manager->SaveLibrary(library->LibraryName));
        // Yes to the question whether to save: the exit then tries, fails at the same step and
        // must be refused.
        Answer(IDYES);
        EXPECT_FALSE(manager->SaveAllOnExit());
    }
    // Checked before the save that succeeds. The old content must have come through six failed
    // attempts, two at each of the three steps.
    EXPECT_EQ(FileBytes(path), saved);
    EXPECT_EQ(library->Modified, 1);
    // Each failure told, and the exit refused with the library still open.
    EXPECT_EQ(Boxes().size(), 9u);
    EXPECT_NE(Boxes()[0].find("was not saved"), std::string::npos);
    EXPECT_EQ(manager->FindLibrary(library->LibraryName), library);
    EXPECT_TRUE(manager->SaveLibrary(library->LibraryName));
    EXPECT_NE(FileBytes(path), saved);
    // The mark goes only with the save that succeeded; above it had to outlast the failed ones, or
    // the change could be lost on exit.
    EXPECT_EQ(library->Modified, 0);
}

TEST_F(CDCManagerTest, StandardLibraryFoldersAndCountsPerType)
{
    // The manager brings the Standard Library with it, before any library is opened or made.
    ASSERT_EQ(manager->GetLibraryCount(), 1);
    const CDCLib& standard = *manager->GetStandardLibrary();
    EXPECT_EQ(standard.LibraryName, "Standard Library");
    EXPECT_EQ(standard.GetKind(), LIB_NODE_LIBRARY);
    ASSERT_EQ(standard.GetFolderCount(), 4);
    EXPECT_EQ(standard.GetItemCount(), 0);
    // The folders stand in the order of the type numbers, so one index serves the names, the
    // counts and the types.
    const char* names[] = {"CRAC", "Cooling Device", "Rack", "Tile"};
    const int counts[] = {345, 19, 130, 21};
    // Sub-folders at every depth below each equipment folder.
    const int subFolders[] = {34, 2, 10, 5};
    // A std::function, because the lambda calls itself and needs a name to do so. It counts the
    // folders below the one given, at any depth, but not that one.
    std::function<int(const CDCLibDir&)> folders = [&](const CDCLibDir& dir)
    {
        int n = dir.GetFolderCount();
        for (int i = 0; i < dir.GetFolderCount(); ++i)
            n += folders(*dir.GetFolder(i));
        return n;
    };
    for (int type = 0; type < 4; ++type)
    {
        SCOPED_TRACE(names[type]);
        const CDCLibDir& dir = *standard.GetFolder(type);
        EXPECT_EQ(dir.GetName(), names[type]);
        // The whole library and the one folder must give the same count, which shows that no item
        // has landed in the folder of another type.
        EXPECT_EQ(standard.CountItemsOfType(type), counts[type]);
        EXPECT_EQ(dir.CountItemsOfType(type), counts[type]);
        EXPECT_EQ(dir.GetItemCount(), 0);
        EXPECT_EQ(folders(dir), subFolders[type]);
    }
    const CDCLibDir& crac = *standard.GetFolder(0);
    std::vector<std::string> makers;
    for (int i = 0; i < crac.GetFolderCount(); ++i)
        makers.emplace_back(crac.GetFolder(i)->GetName().GetString());
    EXPECT_EQ(makers, (std::vector<std::string>{"APC", "Canatal", "Compu-Aire", "DataAire",
                                                "IRI CRAC", "Liebert", "Liebert Hiross",
                                                "Stulz"}));
    const CDCLibDir& apc = *crac.GetFolder(0);
    ASSERT_EQ(apc.GetFolderCount(), 4);
    // Two neighbouring folders bear the same name, which the Standard Library may do. They have to
    // be reached by index, as a search by name could not tell them apart.
    EXPECT_EQ(apc.GetFolder(2)->GetName(), "FM Series");
    EXPECT_EQ(apc.GetFolder(3)->GetName(), "FM Series");
    EXPECT_EQ(apc.GetFolder(3)->GetItemCount(), 14);
    EXPECT_EQ(crac.GetFolder(2)->GetItemCount(), 11);
    EXPECT_EQ(crac.GetFolder(2)->GetFolderCount(), 0);

    const CDCLibDir& devices = *standard.GetFolder(1);
    ASSERT_EQ(devices.GetFolderCount(), 2);
    // With the 10 items of the second folder this makes the 19 cooling devices counted above.
    EXPECT_EQ(devices.GetFolder(0)->GetItemCount(), 9);
    EXPECT_EQ(devices.GetFolder(1)->GetName(), "Liebert");
    EXPECT_EQ(devices.GetFolder(1)->GetItemCount(), 10);
    // The model number runs on across the folders: 0 to 8 in the first, 9 to 18 in the second.
    // Moving an item or adding one in the middle breaks this match between position and model.
    int model = 0;
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < devices.GetFolder(f)->GetItemCount(); ++i)
            EXPECT_EQ(dynamic_cast<CCoolDevice&>(*devices.GetFolder(f)->GetEquipment(i)->GetObject())
                          .GetDeviceLayout()
                          ->Model,
                      model++);
    EXPECT_EQ(devices.GetFolder(1)->GetEquipment(9)->GetName(), "Liebert XDO 20 60Hz");

    const CDCLibDir& cpi = *standard.GetFolder(2)->GetFolder(1);
    EXPECT_EQ(cpi.GetName(), "CPI");
    ASSERT_EQ(cpi.GetFolderCount(), 2);
    EXPECT_EQ(cpi.GetFolder(0)->GetItemCount(), 24);
    EXPECT_EQ(cpi.GetFolder(1)->GetName(), "Standard Cabinets");
    EXPECT_EQ(cpi.GetFolder(1)->GetItemCount(), 49);
}

/// Every unit below the folder, in library order.
void CollectCracs(const CDCLibDir& dir, std::vector<const CCRACLayout*>& out)
{
    // Items come before sub-folders at each level. The cast to a reference throws if something
    // other than a CRAC is found, so the list cannot hold a null.
    for (int i = 0; i < dir.GetItemCount(); ++i)
        out.push_back(dynamic_cast<CCRAC&>(*dir.GetEquipment(i)->GetObject()).GetCRACLayout());
    for (int i = 0; i < dir.GetFolderCount(); ++i)
        CollectCracs(*dir.GetFolder(i), out);
}

// The values that recur across the CRAC units come in the numbers the catalogue has them.
TEST_F(CDCManagerTest, StandardCracValuesRecurAsOften)
{
    // The layouts stay in the library; the list only points at them and is of use only while the
    // manager lives.
    std::vector<const CCRACLayout*> units;
    CollectCracs(*manager->GetStandardLibrary()->GetFolder(0), units);
    ASSERT_EQ(units.size(), 345u);
    // Text keys keep small differences between floating-point values from splitting a group. In
    // each of the three maps the numbers add up to 345, so no unit is left out.
    std::map<std::string, int> alpha, returnTemp, openings;
    for (const CCRACLayout* unit : units)
    {
        // Rounded to whole hundredths, so 0.05 lands under "5" even if it is not stored exactly.
        ++alpha[std::to_string(std::lround(unit->Alpha * 100))];
        // 297.1 lies between the two temperatures in kelvin: 23.89 degrees Celsius is about 297.04
        // and 24 degrees is 297.15.
        ++returnTemp[unit->ReturnTemp < 297.1 ? "23.89" : "24"];
        ++openings[std::to_string(unit->Inlets.GetSize())];
        EXPECT_EQ(unit->Inlets.GetSize(), unit->Outlets.GetSize());
        // The limits are 9.1 and 15.7 degrees Celsius, in kelvin 282.25 and 288.85. The 1e-9
        // leaves room for rounding in the addition.
        EXPECT_GE(unit->SupplyTemp, 273.15 + 9.1 - 1e-9);
        EXPECT_LE(unit->SupplyTemp, 273.15 + 15.7 + 1e-9);
    }
    EXPECT_EQ(alpha, (std::map<std::string, int>{{"0", 180}, {"5", 165}}));
    EXPECT_EQ(returnTemp, (std::map<std::string, int>{{"23.89", 203}, {"24", 142}}));
    EXPECT_EQ(openings, (std::map<std::string, int>{{"1", 243}, {"2", 78}, {"3", 21}, {"4", 3}}));
}

/// The item of the name anywhere below the folder; null when none.
const CDCLibItem* FindItem(const CDCLibDir& dir, const char* name)
{
    // The folder's own items are looked at before its sub-folders, and the first match ends the
    // search. If a name occurs more than once, the one nearest the front in this order is found.
    for (int i = 0; i < dir.GetItemCount(); ++i)
        if (dir.GetEquipment(i)->GetName() == name)
            return dir.GetEquipment(i);
    for (int i = 0; i < dir.GetFolderCount(); ++i)
        if (const CDCLibItem* item = FindItem(*dir.GetFolder(i), name))
            return item;
    // Callers have to check for null before they use the item; the tests below do so with an
    // ASSERT.
    return nullptr;
}

TEST_F(CDCManagerTest, StandardLibraryRowsBecomeTheirUnits)
{
    const CDCLib& standard = *manager->GetStandardLibrary();
    const CDCLibItem* afx = FindItem(standard, "APC-AFX-20.0-D");
    ASSERT_NE(afx, nullptr);
    const CCRACLayout& crac = *dynamic_cast<CCRAC&>(*afx->GetObject()).GetCRACLayout();
    EXPECT_NEAR(crac.Width, 2.497, 1e-12);
    EXPECT_NEAR(crac.Depth, 0.873, 1e-12);
    EXPECT_NEAR(crac.Height, 1.93, 1e-12);
    // The expected number is written with seven decimals, so the tolerance is wider here than for
    // the sizes.
    EXPECT_NEAR(crac.FlowRate, 5.9466667, 1e-7);
    EXPECT_NEAR(crac.Alpha, 0.05, 1e-12);
    // This is 23.8889 degrees Celsius, so the unit belongs to the "23.89" group of the test above.
    EXPECT_NEAR(crac.ReturnTemp, 297.0388889, 1e-7);
    EXPECT_NEAR(crac.SupplyTemp, 286.75, 1e-9);
    ASSERT_EQ(crac.Inlets.GetSize(), 3);
    ASSERT_EQ(crac.Outlets.GetSize(), 3);

    const CDCLibItem* chimney = FindItem(standard, "CPI_Chimney_1KW");
    ASSERT_NE(chimney, nullptr);
    const CRackLayout& rack = *dynamic_cast<CRack&>(*chimney->GetObject()).GetRackLayout();
    EXPECT_TRUE(rack.ExhaustDuct);
    EXPECT_NEAR(rack.DuctA, 0.546, 1e-12);
    EXPECT_NEAR(rack.DuctB, 0.546, 1e-12);
    EXPECT_NEAR(rack.DuctC, 0.038, 1e-12);
    EXPECT_NEAR(rack.DuctD, 0.026, 1e-12);
    EXPECT_EQ(rack.FlowConfig, 65);
    EXPECT_NEAR(rack.MaxInletTemp, 294.25, 1e-9);
    // The whole load of this rack sits in a single server entry, and the check guards the access
    // to the first element below. Its 1000 watts are the 1KW in the item's name.
    ASSERT_EQ(rack.Servers.GetSize(), 1);
    EXPECT_EQ(rack.Servers[0].Type, RackServer::TYPE_WHOLE_RACK);
    EXPECT_NEAR(rack.Servers[0].HeatLoad, 1000.0, 1e-9);
    EXPECT_NEAR(rack.Servers[0].FlowRate, 0.074425, 1e-9);
    const CDCLibItem* netShelter = FindItem(standard, "APC NetShelter 25U (5kW)");
    ASSERT_NE(netShelter, nullptr);
    // The counterpart without a chimney, so a duct switched on for all racks alike would be
    // noticed.
    EXPECT_FALSE(dynamic_cast<CRack&>(*netShelter->GetObject()).GetRackLayout()->ExhaustDuct);

    const CDCLibItem* asm200 = FindItem(standard, "ASM AF 200 without Damper");
    ASSERT_NE(asm200, nullptr);
    const CTileLayout& tile = *dynamic_cast<CTile&>(*asm200->GetObject()).GetTileLayout();
    EXPECT_EQ(tile.TileType, CTileLayout::TILE_CUSTOM);
    EXPECT_NEAR(tile.FlowCurve.GetIndependentValue(), 0.32, 1e-12);
    EXPECT_NEAR(tile.PressureDrop, 142.326, 1e-9);
}

TEST_F(CDCManagerTest, StandardLibraryRefusesEveryEditAndItsCopiesAreWritable)
{
    CDCLib* standard = manager->GetStandardLibrary();
    const CString name = standard->LibraryName;
    CDCLibDir* racks = standard->GetFolder(2);
    CDCLibDir* apc = racks->GetFolder(0);
    // Goes through the whole tree, since the mark is held by each folder and item separately; a
    // single writable one would let an edit in.
    std::function<void(const CDCLibDir&)> allReadOnly = [&](const CDCLibDir& dir)
    {
        EXPECT_EQ(dir.ReadOnly, 1) << dir.GetName().GetString();
        for (int i = 0; i < dir.GetFolderCount(); ++i)
            allReadOnly(*dir.GetFolder(i));
        for (int i = 0; i < dir.GetItemCount(); ++i)
            EXPECT_EQ(dir.GetEquipment(i)->ReadOnly, 1);
    };
    allReadOnly(*standard);
    // An edit is refused by returning null or false. The folders inside refuse as the library
    // itself does, so a caller must check the result at every level.
    EXPECT_EQ(standard->AddFolder("x"), nullptr);
    EXPECT_EQ(apc->AddFolder("x"), nullptr);
    EXPECT_EQ(apc->AddEquipment(new CRack), nullptr);
    EXPECT_FALSE(apc->RemoveNode(apc->GetEquipment(0), 0));
    EXPECT_FALSE(racks->RemoveNode(apc, 1));
    // The refused addition and the refused removal have both left the folder with its two racks.
    EXPECT_EQ(apc->GetItemCount(), 2);
    EXPECT_FALSE(manager->SaveLibrary(name));
    EXPECT_FALSE(manager->SaveLibraryAs(name));
    EXPECT_FALSE(standard->SaveFile(nullptr));
    const CString elsewhere((folder / "standard.dcl").c_str());
    // Even a path of its own does not help: the Standard Library cannot be written out under
    // another name.
    EXPECT_FALSE(standard->SaveFile(&elsewhere));
    // There is nothing to save, so the question is answered with yes at once. The close that
    // follows still has no effect, and the manager returns the same library as before.
    EXPECT_TRUE(manager->QueryCloseLibrary(name));
    manager->CloseLibrary(name);
    EXPECT_EQ(manager->GetStandardLibrary(), standard);
    EXPECT_TRUE(manager->SaveAllOnExit());
    // The Standard Library is not put on the list of libraries to reopen, as the manager brings it
    // along by itself.
    EXPECT_TRUE(reopen.empty());
    // All the refusals above were silent; showing a message, if one is wanted, is up to the
    // caller.
    EXPECT_TRUE(Boxes().empty());

    // Copies out of it are writable, folders and items alike, and go into a user library.
    const std::unique_ptr<CDCLibNode> folderCopy(apc->Clone());
    auto& copied = static_cast<CDCLibDir&>(*folderCopy);
    EXPECT_EQ(copied.ReadOnly, 0);
    EXPECT_EQ(copied.GetEquipment(0)->ReadOnly, 0);
    EXPECT_NE(copied.AddFolder("mine"), nullptr);
    CDCLib* user = manager->NewLibrary("User Library 1");
    CDCLibNode* itemCopy = apc->GetEquipment(1)->Clone();
    EXPECT_EQ(itemCopy->ReadOnly, 0);
    // The library passed second is the place to insert into, here the root itself. From then on
    // the node belongs to the library, so the test does not delete it.
    ASSERT_TRUE(user->InsertNode(itemCopy, user));
    EXPECT_EQ(user->GetEquipment(0)->GetName(), "APC NetShelter 42U (8kW)");
    // The copy has an object of its own. With a shared one, an edit in the user library would
    // change the Standard Library as well.
    EXPECT_NE(user->GetEquipment(0)->GetObject(), apc->GetEquipment(1)->GetObject());
}

} // namespace
