// The textures container: finding textures and their placeholders, closing and reopening a
// library in use, importing over a placeholder, deleting and renaming with their questions, the
// libraries it refuses to open or make, the stored list, and placeholders outliving it.
#include "common/textures/CTexturesLibsContainer.h"

#include "common/textures/CTexturesLib.h"
#include "common/textures/ITexturesLibsContainerListener.h"

#include "tests/common/textures/TexturesTestSupport.h"

#include "foundation/TObjRef.h"

#include "platform/CScriptedUiService.h"

#include <gtest/gtest.h>

namespace
{
using namespace textures_test;

// Each callback appends one word and a space, so a test checks both the order and the number of
// notifications by comparing one string. Three calls in a row read as "mapping lost resolved ".
class CRecordingListener : public ITexturesLibsContainerListener
{
public:
    void OnTexturesResolved() override { events += "resolved "; }
    void OnTexturesLost() override { events += "lost "; }
    void OnTextureNamesChanged() override { events += "names "; }
    void OnTextureMappingChanged() override { events += "mapping "; }
    std::string events;
};

// Stands in for the saved list of libraries. A test can fill stored before LoadLibraries runs, or
// read it afterwards to see what the container wrote back.
class CMemorySettings : public ITexturesLibsContainerSettingsStorage
{
public:
    std::vector<TTexturesLibEntry> GetLibraries() override { return stored; }
    void SetLibraries(const std::vector<TTexturesLibEntry>& libraries) override
    {
        stored = libraries;
    }
    std::vector<TTexturesLibEntry> stored;
};

class CTexturesLibsContainerTest : public ::testing::Test
{
protected:
    // Both files end up on disk, but neither library stays open in the container. Tests count
    // libraries from none, and OpenMine would be refused if a library named Mine were still open.
    CTexturesLibsContainerTest()
    {
        container.SetTempFolder(scratch.Get().c_str());
        WriteLibraryFile(container, scratch, scratch.Path("Standard.txl"),
                         {"Electronic Components/PCB 1", "Electronic Components/PCB 2",
                          "Metals/Steel"});
        WriteLibraryFile(container, scratch, scratch.Path("Mine.txl"),
                         {"Woods/Oak", "Woods/Fine/Ash", "Tile"});
    }

    // Returns null when the container refuses, for example when Mine is already open. With store
    // true the path also lands in settings.stored.
    CTexturesLib* OpenMine(bool store = true)
    {
        return container.OpenLibrary(scratch.Path("Mine.txl").c_str(), false, false, store);
    }

    // Texts of the message boxes shown so far, oldest first, so back() is the latest one.
    // ui.Reset() empties the list.
    std::vector<CString> Texts() const
    {
        std::vector<CString> texts;
        for (const auto& box : ui.GetBoxes())
            texts.push_back(box.text);
        return texts;
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the container comes after the UI service, settings and listener it works with
    // and goes away before them, while the scratch folder still exists.
    CScratchFolder scratch;
    CScriptedUiService ui;
    TScopedRegistration<IUiService> registration{ui};
    CRecordingListener listener;
    CMemorySettings settings;
    CTexturesLibsContainer container{&settings, &listener};
};

TEST_F(CTexturesLibsContainerTest, FindsTexturesAndMakesOnePlaceholderPerMissingPath)
{
    container.LoadLibraries(scratch.Get().c_str());
    // settings.stored is empty here, so the one library is Standard, found in the folder passed
    // in.
    ASSERT_EQ(container.GetLibraries().size(), 1u);
    EXPECT_TRUE(container.GetLibraries()[0]->IsStandard());
    EXPECT_TRUE(container.GetLibraries()[0]->IsReadOnly());

    CTexture* const pcb = container.FindTexture("Standard/Electronic Components/PCB 1");
    ASSERT_TRUE(pcb);
    EXPECT_FALSE(pcb->IsMissing());
    EXPECT_EQ(container.FindLibraryTexture("Standard/Electronic Components/PCB 1"), pcb);

    // Three ways to miss: a texture absent from an open library, a library that is not open, and a
    // path without any folder. The first part of a longer path becomes a folder below the missing
    // root, even when a library of that name is open.
    const struct
    {
        const char* path;
        const char* firstFolder; // under the missing root; "" when directly in it
    } missing[] = {
        {"Standard/Electronic Components/PCB 9", "Standard"},
        {"Gone/Electronic Components/PCB 1", "Gone"},
        {"NoSlash", ""},
    };
    for (const auto& c : missing)
    {
        SCOPED_TRACE(c.path);
        // FindLibraryTexture answers null for these paths, while FindTexture below hands out a
        // placeholder instead.
        EXPECT_FALSE(container.FindLibraryTexture(c.path));
        CTexture* const placeholder = container.FindTexture(c.path);
        ASSERT_TRUE(placeholder);
        EXPECT_TRUE(placeholder->IsMissing());
        EXPECT_EQ(placeholder->GetFullName(), c.path);
        // Asking again gives the same object. Everyone who wants a missing path shares one
        // placeholder, and that lets a later import or reopening fix it for all of them at once.
        EXPECT_EQ(container.FindTexture(c.path), placeholder);
        if (*c.firstFolder)
            EXPECT_TRUE(container.GetMissingRoot()->FindFolder(c.firstFolder));
        else
            EXPECT_EQ(placeholder->GetFolder(), container.GetMissingRoot());
        // A placeholder draws the 8 x 8 placeholder picture.
        EXPECT_EQ(placeholder->GetWidth(), 8);
        EXPECT_EQ(placeholder->GetHeight(), 8);
    }
    // A placeholder leaves the tree with its last user, and takes its empty folders along.
    {
        // This is the sole reference to the placeholder, and it ends with the block. Lost/Deep
        // then holds nothing, so both folders are expected to go.
        const TObjRef<CTexture> held(container.FindTexture("Lost/Deep/Thing"));
        EXPECT_TRUE(container.GetMissingRoot()->FindFolder("Lost"));
    }
    EXPECT_FALSE(container.GetMissingRoot()->FindFolder("Lost"));
    // Looking up missing textures is silent, with no message box for any of the paths above.
    EXPECT_TRUE(Texts().empty());
}

TEST_F(CTexturesLibsContainerTest, ClosingALibraryInUseAndReopeningItGivesTheSameTexturesBack)
{
    CTexturesLib* library = OpenMine();
    ASSERT_TRUE(library);
    // Holding references is what makes these textures count as in use. It causes the question at
    // closing and keeps the objects alive without their library.
    const TObjRef<CTexture> oak(container.FindTexture("Mine/Woods/Oak"));
    const TObjRef<CTexture> ash(container.FindTexture("Mine/Woods/Fine/Ash"));
    ASSERT_TRUE(oak && ash);
    ASSERT_TRUE(container.SetTextureMapping(oak, false, 3.0));
    EXPECT_EQ(listener.events, "mapping ");
    // Puts the new mapping into Mine.txl, so that reopening the library can bring back the scale
    // of 3.0.
    ASSERT_TRUE(library->Save());
    // The comma operator calls GetWidth first, drops its result, and then takes the pixels. They
    // go into a vector of the test's own, so the comparison after reopening does not depend on the
    // texture's storage.
    const std::vector<std::uint8_t> oakPixels = (oak->GetWidth(), oak->GetPixels());
    // Library pictures are 4 wide and the placeholder picture is 8, so the width alone tells which
    // of the two a texture is drawing.
    EXPECT_EQ(oak->GetWidth(), 4);

    // No keeps it open; Yes turns the textures in use into placeholders with their names.
    ui.QueueAnswers({IDNO, IDYES});
    EXPECT_FALSE(container.CloseLibrary(library));
    ASSERT_TRUE(container.CloseLibrary(library));
    // back() is the question from the second attempt. The refused first attempt must leave the
    // library open, or this second call would have nothing to close.
    EXPECT_EQ(Texts().back(), "Texture Library Mine is in use by some components.\nClose anyway?");
    EXPECT_TRUE(container.GetLibraries().empty());
    EXPECT_TRUE(oak->IsMissing());
    EXPECT_EQ(oak->GetFullName(), "Mine/Woods/Oak");
    EXPECT_EQ(ash->GetFullName(), "Mine/Woods/Fine/Ash");
    EXPECT_EQ(oak->GetWidth(), 8);
    // The old path now leads to the held object itself, not to a fresh placeholder. Reopening
    // depends on this to match textures by their full names.
    EXPECT_EQ(container.FindTexture("Mine/Woods/Oak"), oak.Get());
    // Closing also takes the library off the stored list.
    EXPECT_TRUE(settings.stored.empty());

    // Reopened: the same objects, with their images and mappings, back in the library.
    library = OpenMine();
    ASSERT_TRUE(library);
    EXPECT_EQ(container.FindTexture("Mine/Woods/Oak"), oak.Get());
    EXPECT_EQ(container.FindTexture("Mine/Woods/Fine/Ash"), ash.Get());
    EXPECT_FALSE(oak->IsMissing());
    EXPECT_EQ(oak->GetLibrary(), library);
    EXPECT_FALSE(oak->IsStretched());
    EXPECT_EQ(oak->GetScale(), 3.0);
    EXPECT_EQ(oak->GetWidth(), 4);
    EXPECT_EQ(oak->GetPixels(), oakPixels);
    // One reference is held by this test and the other comes with being in the library. As a
    // placeholder, a texture held once counts 1.
    EXPECT_EQ(oak->GetRefCount(), 2);
    EXPECT_TRUE(container.GetMissingRoot()->GetFolders().empty());
    // Two textures were lost and two came back, yet each operation reports once. The refused close
    // reports nothing.
    EXPECT_EQ(listener.events, "mapping lost resolved ");
    // An entry is the file path and the read-only flag, false here as OpenMine asked.
    EXPECT_EQ(settings.stored, (std::vector<TTexturesLibEntry>{{scratch.Path("Mine.txl").c_str(), false}}));
}

TEST_F(CTexturesLibsContainerTest, ImportingOverAPlaceholderMakesItTheRealTexture)
{
    CTexturesLib* const library = OpenMine();
    // The library and its folder Woods exist and only the texture is absent, so its placeholder
    // waits under the same path in the missing tree.
    const TObjRef<CTexture> placeholder(container.FindTexture("Mine/Woods/brick"));
    ASSERT_TRUE(placeholder->IsMissing());
    const std::string picture = WritePicture(scratch, "brick", 5, 3, 9);
    CTexture* const imported =
        container.AddTextureFromFile(library->FindFolder("Woods"), picture.c_str());
    // The import adopts the waiting placeholder instead of creating a second texture, so whoever
    // held it now has the real one without looking it up again.
    EXPECT_EQ(imported, placeholder.Get());
    EXPECT_FALSE(placeholder->IsMissing());
    EXPECT_EQ(placeholder->GetWidth(), 5);
    // The picture keeps its own size of 5 x 3, while the texture size goes up to the next powers
    // of two: 5 becomes 8 and 3 becomes 4.
    EXPECT_EQ(placeholder->GetTextureWidth(), 8);
    EXPECT_EQ(placeholder->GetTextureHeight(), 4);
    EXPECT_EQ(library->FindFolder("Woods")->FindTexture("brick"), placeholder.Get());
    EXPECT_TRUE(container.GetMissingRoot()->GetFolders().empty());
    EXPECT_EQ(listener.events, "resolved ");
}

TEST_F(CTexturesLibsContainerTest, DeletingAsksOnlyForTexturesInUse)
{
    CTexturesLib* const library = OpenMine();
    // A plain pointer takes no reference, so Tile is not in use and goes without a question. The
    // pointer is not used again after the deletion.
    CTexture* const tile = container.FindTexture("Mine/Tile");
    ASSERT_TRUE(container.DeleteTexture(tile));
    EXPECT_TRUE(Texts().empty());
    EXPECT_FALSE(library->FindTexture("Tile"));

    const TObjRef<CTexture> oak(container.FindTexture("Mine/Woods/Oak"));
    ui.QueueAnswers({IDNO, IDYES});
    EXPECT_FALSE(container.DeleteTexture(oak));
    EXPECT_FALSE(oak->IsMissing());
    ASSERT_TRUE(container.DeleteTexture(oak));
    EXPECT_EQ(Texts().back(), "Textures Mine/Woods/Oak in use by some components.\nRemove it anyway?");
    EXPECT_TRUE(oak->IsMissing());
    EXPECT_EQ(oak->GetFullName(), "Mine/Woods/Oak");
    EXPECT_EQ(container.FindTexture("Mine/Woods/Oak"), oak.Get());
    // The library's reference is gone and just the one held by oak is left.
    EXPECT_EQ(oak->GetRefCount(), 1);

    // A folder with a texture in use: asked, its texture moves to the missing tree.
    const TObjRef<CTexture> ash(container.FindTexture("Mine/Woods/Fine/Ash"));
    ui.QueueAnswers({IDYES});
    // Ash lies a level deeper, in Woods/Fine, so the check for textures in use has to go through
    // subfolders too. Oak has already left the folder and plays no part.
    ASSERT_TRUE(container.DeleteFolder(library->FindFolder("Woods")));
    EXPECT_EQ(Texts().back(),
              "Textures in folder Mine/Woods are in use by some components.\nRemove it anyway?");
    EXPECT_FALSE(library->FindFolder("Woods"));
    EXPECT_TRUE(ash->IsMissing());
    EXPECT_EQ(ash->GetFullName(), "Mine/Woods/Fine/Ash");
    // Deleting the unused Tile reports nothing. Oak and the folder report once each.
    EXPECT_EQ(listener.events, "lost lost ");
}

TEST_F(CTexturesLibsContainerTest, RenamingFollowsTheNameRules)
{
    CTexturesLib* const library = OpenMine();
    CTexture* const oak = container.FindTexture("Mine/Woods/Oak");
    // Held so that the name Pine is in use in Mine/Woods, although the library has no such
    // texture.
    const TObjRef<CTexture> placeholder(container.FindTexture("Mine/Woods/Pine"));
    // The cases run in order on one texture, so from the second on the name to keep is Elm. Spaces
    // at the ends are cut first, which makes "  Elm  " valid and "   " empty and refused. Renaming
    // to the current name succeeds. Fine is a subfolder of Woods, so textures and folders share
    // one set of names. Pine collides with a placeholder that is in use.
    const struct
    {
        const char* newName;
        bool ok;
        const char* message; // "" for none
        const char* nameAfter;
    } cases[] = {
        {"Oak", true, "", "Oak"},
        {"  Elm  ", true, "", "Elm"},
        {"a/b", false, "Invalid name format", "Elm"},
        {"a\\b", false, "Invalid name format", "Elm"},
        {"say \"x\"", false, "Invalid name format", "Elm"},
        {"   ", false, "Invalid name format", "Elm"},
        {"Fine", false,
         "The specified name conlicts with one or more existing objects.\nUnable to rename object. ",
         "Elm"},
        {"Pine", false, "Texture with name Pine is used by some components.", "Elm"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.newName);
        // Clears the boxes of the previous case, so that Texts() holds just what this rename
        // showed.
        ui.Reset();
        EXPECT_EQ(container.RenameTexture(oak, c.newName), c.ok);
        EXPECT_EQ(oak->GetName(), c.nameAfter);
        EXPECT_EQ(Texts(), *c.message ? std::vector<CString>{c.message} : std::vector<CString>{});
    }
    EXPECT_TRUE(library->IsModified());

    // Folders: the same rules; a library's root is renamed only by Save As.
    ui.Reset();
    // A library can be passed as a folder, being the root of its own tree. It is refused without a
    // message, which is why the list of texts below has a single entry.
    EXPECT_FALSE(container.RenameFolder(library, "Other"));
    EXPECT_TRUE(container.RenameFolder(library->FindFolder("Woods"), " Trees "));
    EXPECT_TRUE(library->FindFolder("Trees"));
    // Puts a folder Stones into the missing tree. Renaming Trees to Stones would bring the
    // library's folder onto the path of a placeholder in use.
    const TObjRef<CTexture> inMissingFolder(container.FindTexture("Mine/Stones/Granite"));
    EXPECT_FALSE(container.RenameFolder(library->FindFolder("Trees"), "Stones"));
    EXPECT_EQ(Texts(), (std::vector<CString>{
                           "Texture(s) from folder with name Stones are used by some components."}));
}

TEST_F(CTexturesLibsContainerTest, LibrariesItRefusesToOpenOrMake)
{
    ASSERT_TRUE(OpenMine());
    EXPECT_FALSE(OpenMine());
    // LoadLibraries has not run in this test, so Standard is refused although no library of that
    // name is open.
    EXPECT_FALSE(container.OpenLibrary(scratch.Path("Standard.txl").c_str(), false, false, true));
    WriteFile(scratch.Path("Broken.txl"), "broken");
    EXPECT_FALSE(container.OpenLibrary(scratch.Path("Broken.txl").c_str(), false, false, true));
    EXPECT_EQ(Texts(), (std::vector<CString>{
                           "Library with the same name has already been opened",
                           "Cannot open Standard Texture Library manually",
                           CString("Unable to open Texture Library " + scratch.Path("Broken.txl"))}));

    ui.Reset();
    // With Mine open as well, 24 new libraries still succeed, the last one named NewLibrary24. The
    // next one is refused with a message.
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(container.NewLibrary()) << i;
    EXPECT_EQ(container.GetLibraries().back()->GetName(), "NewLibrary24");
    EXPECT_FALSE(container.NewLibrary());
    EXPECT_EQ(Texts(), (std::vector<CString>{"Unable to create Texture Library"}));

    // Saving under the name of a library whose textures are missing is refused.
    ui.Reset();
    // A held placeholder is enough to reserve the library name Away, although no such library is
    // open.
    const TObjRef<CTexture> missing(container.FindTexture("Away/Thing"));
    CTexturesLib* const fresh = container.GetLibraries().back();
    EXPECT_FALSE(container.SaveLibraryAs(fresh, scratch.Path("Away.txl").c_str()));
    EXPECT_FALSE(container.SaveLibraryAs(fresh, scratch.Path("Mine.txl").c_str()));
    EXPECT_EQ(Texts(), (std::vector<CString>{
                           "Texture library with name Away are used by some components.",
                           "Library with the same name has already been opened"}));
    ASSERT_TRUE(container.SaveLibraryAs(fresh, scratch.Path("Fresh.txl").c_str()));
    // Saving renames the library after its file: Fresh.txl gives Fresh.
    EXPECT_EQ(fresh->GetName(), "Fresh");
    // Mine and Fresh are stored. The other 23 new libraries have no file and are left out.
    EXPECT_EQ(settings.stored.size(), 2u);
}

TEST_F(CTexturesLibsContainerTest, LoadingOpensTheStoredLibrariesAndDropsUnreadableOnes)
{
    // One entry that opens, marked read-only, and one whose file does not exist.
    settings.stored = {{scratch.Path("Mine.txl").c_str(), true},
                       {scratch.Path("Nowhere.txl").c_str(), false}};
    container.LoadLibraries(scratch.Get().c_str());
    // Standard comes first and Mine second. The entry that failed leaves no gap.
    ASSERT_EQ(container.GetLibraries().size(), 2u);
    EXPECT_TRUE(container.GetLibraries()[1]->IsReadOnly());
    // The stored list is written back without the unreadable entry, and Standard is not added to
    // it.
    EXPECT_EQ(settings.stored, (std::vector<TTexturesLibEntry>{{scratch.Path("Mine.txl").c_str(), true}}));
    EXPECT_EQ(Texts(), (std::vector<CString>{
                           CString("Unable to open Texture Library " + scratch.Path("Nowhere.txl"))}));
}

TEST_F(CTexturesLibsContainerTest, AskingToSaveBeforeClosing)
{
    CTexturesLib* const library = OpenMine();
    ASSERT_TRUE(container.RenameTexture(container.FindTexture("Mine/Tile"), "Floor"));
    // One answer for each of the three calls below. Cancel makes AskSaveAll return false. No
    // returns true but leaves the library modified, so the next call asks again. Yes saves it.
    ui.QueueAnswers({IDCANCEL, IDNO, IDYES});
    EXPECT_FALSE(container.AskSaveAll());
    EXPECT_TRUE(container.AskSaveAll());
    EXPECT_TRUE(container.AskSaveAll());
    EXPECT_FALSE(library->IsModified());
    EXPECT_EQ(Texts().back(),
              "Texture Library Mine was modified. Do you want to save it before closing?");
    ASSERT_TRUE(container.CloseLibrary(library));
    ASSERT_TRUE(OpenMine());
    // The library was read anew from its file, so finding Floor shows that the rename was saved.
    EXPECT_TRUE(container.FindLibraryTexture("Mine/Floor"));
}

TEST(CTexturesLibsContainer, PlaceholdersHeldPastTheContainerAreDetached)
{
    // Declared outside the block so that both references outlive the container, one to a
    // placeholder and one to a library texture.
    TObjRef<CTexture> placeholder;
    TObjRef<CTexture> real;
    {
        CScratchFolder scratch;
        // The container works without settings and without a listener.
        CTexturesLibsContainer container(nullptr, nullptr);
        container.SetTempFolder(scratch.Get().c_str());
        WriteLibraryFile(container, scratch, scratch.Path("Lib.txl"), {"Deep/Thing"});
        ASSERT_TRUE(container.OpenLibrary(scratch.Path("Lib.txl").c_str(), false, false, false));
        placeholder = container.FindTexture("Gone/Deep/Thing");
        real = container.FindTexture("Lib/Deep/Thing");
        // The instance is the living container, and its destructor sets it back to null.
        EXPECT_EQ(CTexturesLibsContainer::GetInstance(), &container);
    }
    EXPECT_EQ(CTexturesLibsContainer::GetInstance(), nullptr);
    for (const TObjRef<CTexture>* texture : {&placeholder, &real})
    {
        EXPECT_EQ((*texture)->GetFolder(), nullptr);
        EXPECT_EQ((*texture)->GetLibrary(), nullptr);
        EXPECT_EQ((*texture)->GetContainer(), nullptr);
        // A placeholder inside a container is 8 wide. Without a container even that picture is
        // gone, so both textures report 0.
        EXPECT_EQ((*texture)->GetWidth(), 0);
    }
    // Released now, they touch no folder that is gone.
    placeholder.Clear();
    real.Clear();
}
} // namespace

namespace
{
TEST(CTexturesLibsContainer, TheStandardLibraryBesideTheProgramsOpens)
{
    std::error_code error;
    // The link names the running program, so the library is looked for beside the executable
    // whatever the working directory is. On failure read_symlink returns an empty path and sets
    // error, which is checked before the path is used.
    const std::filesystem::path programs =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    ASSERT_FALSE(error);
    CScriptedUiService ui;
    const TScopedRegistration<IUiService> registration(ui);
    CTexturesLibsContainer container(nullptr, nullptr);
    container.LoadLibraries(programs.c_str());
    // A missing or unreadable library would be announced in a box, so none may appear.
    EXPECT_TRUE(ui.GetBoxes().empty());
    for (const char* path : {"Standard/Electronic Components/PCB 1", "Standard/Metals/Aluminium",
                             "Standard/Materials/Brick"})
    {
        CTexture* const texture = container.FindLibraryTexture(path);
        ASSERT_TRUE(texture) << path;
        EXPECT_EQ(texture->GetWidth(), 64) << path;
    }
}
} // namespace
