// CAppObj's user libraries on the headless window host: the last libraries reopened at
// start-up (a library that does not open is reported and forgotten, and the objects and
// materials targets then get new empty ones), the library commands routed after the
// application's own, CanCloseAll's order and a refusal that leaves everything as it was, and
// the material names over the built-in database and the open materials library.
#include "AppTestSupport.h"

#include "document/IMaterialNames.h"

#include "model/library/CMaterialsLib.h"
#include "model/library/CObjLib.h"
#include "model/library/CPcbLib.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialsContainer.h"
#include "model/props/CModelProps.h"

#include "objects/datacenter/CDCManager.h"
#include "objects/datacenter/CRack.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/packages/CChipsManager.h"
#include "objects/pcb/CPcbCompsContainer.h"

#include "foundation/CommandIds.h"

#include "tests/platform/TempFolder.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class CAppObjLibrariesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        // The PCB components library makes its content by class name.
        ASSERT_NE(RUNTIME_CLASS(CPcbCompsContainer), nullptr);
        m_host.Install();
        m_folder = m_testFolder.Path();
    }
    void TearDown() override
    {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        m_host.Uninstall();
    }

    void Start()
    {
        m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
        ASSERT_TRUE(m_app->InitInstance());
    }
    // Ends this run (the profile is saved) so that the next Start reads what it left.
    void Restart()
    {
        m_app->ExitInstance();
        m_app.reset();
        m_host.ClearMessageBoxes();
        Start();
    }
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }
    std::vector<CString> BoxTexts() const
    {
        std::vector<CString> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.push_back(box.text);
        return texts;
    }

    CHeadlessHost m_host;
    TempFolder m_testFolder{"app-libs"};
    fs::path m_folder;
    std::unique_ptr<CAppObj> m_app;
};

TEST_F(CAppObjLibrariesTest, StartWithoutRememberedLibrariesMakesObjectsAndMaterials)
{
    Start();
    ASSERT_NE(m_app->GetObjLib(), nullptr);
    EXPECT_TRUE(m_app->GetObjLib()->IsUntitled());
    EXPECT_FALSE(m_app->GetObjLib()->IsModified());
    ASSERT_NE(m_app->GetMaterialsLib(), nullptr);
    EXPECT_TRUE(m_app->GetMaterialsLib()->IsUntitled());
    // PCB components only when the user has a library of them.
    EXPECT_EQ(m_app->GetPcbLib(), nullptr);
    EXPECT_TRUE(m_host.GetMessageBoxes().empty());
}

TEST_F(CAppObjLibrariesTest, WithoutPrivateFolderTheObjectsLibraryLeavesNoFilesBehind)
{
    // The undo files of the objects library belong in the private folder; without one they
    // must not land in the current folder.
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder);
    TAppObjOptions options = TestAppOptions(m_folder);
    options.tempParent = (m_folder / "missing").c_str();
    m_app = std::make_unique<CAppObj>(options);
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_TRUE(m_app->GetTempFolder().IsEmpty());
    ASSERT_NE(m_app->GetObjLib(), nullptr);
    m_app->GetObjLib()->BeginUndoStep();
    m_app->GetObjLib()->EndUndoStep(true);
    EXPECT_FALSE(m_app->GetObjLib()->Undo(true));
    fs::current_path(previous);
    for (const char* name : kObjLibUndoFileNames)
        EXPECT_FALSE(fs::exists(m_folder / name)) << name;
}

TEST_F(CAppObjLibrariesTest, StartReopensTheLastLibrariesOrForgetsThem)
{
    Start();
    // Library files of each kind, written by this run.
    ASSERT_TRUE(m_app->GetObjLib()->Save(PathOf("objects.hdb").c_str()));
    ASSERT_TRUE(m_app->GetMaterialsLib()->Save(PathOf("materials.sml").c_str()));
    m_app->GetPcbLibUi().New();
    ASSERT_NE(m_app->GetPcbLib(), nullptr);
    ASSERT_TRUE(m_app->GetPcbLib()->Save(PathOf("parts.pcblib").c_str()));

    const struct
    {
        const char* what;
        bool objects, pcb, materials; // whether the remembered file is there
    } cases[] = {
        {"all there", true, true, true},
        {"objects gone", false, true, true},
        {"PCB components gone", true, false, true},
        {"all gone", false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CAppProfile& profile = m_app->GetProfile();
        profile.m_strObjectsLibrary = c.objects ? PathOf("objects.hdb").c_str() : "/gone/o.hdb";
        profile.m_strPcbComponentsLibrary =
            c.pcb ? PathOf("parts.pcblib").c_str() : "/gone/p.pcblib";
        profile.m_strMaterialsLibrary =
            c.materials ? PathOf("materials.sml").c_str() : "/gone/m.sml";
        Restart();

        // Each library that did not open is reported with its own text, in target order.
        std::vector<CString> expected;
        if (!c.objects)
            expected.push_back("Unable to open library file\n/gone/o.hdb");
        if (!c.pcb)
            expected.push_back("Unable to open PCB components library file\n/gone/p.pcblib");
        if (!c.materials)
            expected.push_back("Unable to open materials library file\n/gone/m.sml");
        EXPECT_EQ(BoxTexts(), expected);

        // Opened libraries keep their path; the others are forgotten, and the objects and
        // materials targets stand with new empty libraries.
        const CAppProfile& now = m_app->GetProfile();
        EXPECT_EQ(now.m_strObjectsLibrary.IsEmpty(), !c.objects);
        EXPECT_EQ(now.m_strPcbComponentsLibrary.IsEmpty(), !c.pcb);
        EXPECT_EQ(now.m_strMaterialsLibrary.IsEmpty(), !c.materials);
        ASSERT_NE(m_app->GetObjLib(), nullptr);
        EXPECT_EQ(m_app->GetObjLib()->IsUntitled(), !c.objects);
        ASSERT_NE(m_app->GetMaterialsLib(), nullptr);
        EXPECT_EQ(m_app->GetMaterialsLib()->IsUntitled(), !c.materials);
        EXPECT_EQ(m_app->GetPcbLib() != nullptr, c.pcb);
        // A reopened library is the file, not a changed copy of it.
        EXPECT_FALSE(m_app->GetObjLib()->IsModified());
    }
}

TEST_F(CAppObjLibrariesTest, LibraryCommandsRouteAfterTheApplicationsOwn)
{
    Start();
    const auto enabled = [this](UINT id) { return ProbeCommand(*m_app, id).m_enabled; };
    // Save is enabled by the library's own rule: only with unsaved changes.
    EXPECT_FALSE(enabled(ID_OBJLIB_SAVE));
    EXPECT_FALSE(enabled(ID_MATLIB_SAVE));
    m_app->GetMaterialsLib()->SetModified();
    EXPECT_FALSE(enabled(ID_OBJLIB_SAVE));
    EXPECT_TRUE(enabled(ID_MATLIB_SAVE));
    // Without a PCB components library its Close and Save As are disabled.
    EXPECT_FALSE(enabled(ID_PCBLIB_CLOSE));
    EXPECT_TRUE(enabled(ID_OBJLIB_SAVE_AS));

    // A command reaches the target that has it: New PCB library makes one.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_PCBLIB_NEW, CN_COMMAND, nullptr, nullptr));
    EXPECT_NE(m_app->GetPcbLib(), nullptr);
    EXPECT_TRUE(enabled(ID_PCBLIB_CLOSE));
    // A command nobody has is not handled.
    EXPECT_FALSE(m_app->OnCmdMsg(65000, CN_COMMAND, nullptr, nullptr));
}

// Counts the stop requests; a solver always runs.
class CSolverRunningApp : public CAppObj
{
public:
    using CAppObj::CAppObj;
    BOOL IsSolverRunning() const override { return TRUE; }
    int RequestSolverStop() override
    {
        ++m_stops;
        return 1;
    }
    int m_stops = 0;
};

TEST_F(CAppObjLibrariesTest, CanCloseAllAsksTheLibrariesInOrderAndStopsAtARefusal)
{
    const CString objects = "Objects Library is not saved. Would you like to save it?";
    const CString pcb = "PCB Components Library is not saved. Would you like to save it?";
    const CString materials = "Materials Library is not saved. Would you like to save it?";
    const CString solver = "The Solver will stop if you close Sorvik";
    const struct
    {
        const char* what;
        std::vector<int> answers;
        BOOL result;
        std::vector<CString> asked;
        int stops;
    } cases[] = {
        {"no to every library, OK to the solver",
         {IDNO, IDNO, IDNO, IDOK},
         TRUE,
         {objects, pcb, materials, solver},
         1},
        {"cancel at the objects library", {IDCANCEL}, FALSE, {objects}, 0},
        {"cancel at the materials library",
         {IDNO, IDNO, IDCANCEL},
         FALSE,
         {objects, pcb, materials},
         0},
        {"cancel at the solver",
         {IDNO, IDNO, IDNO, IDCANCEL},
         FALSE,
         {objects, pcb, materials, solver},
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path folder = m_folder / std::to_string(&c - cases);
        fs::create_directories(folder);
        auto app = std::make_unique<CSolverRunningApp>(TestAppOptions(folder));
        ASSERT_TRUE(app->InitInstance());
        app->GetPcbLibUi().New();
        for (CSorvikLib* library : std::initializer_list<CSorvikLib*>{
                 app->GetObjLib(), app->GetPcbLib(), app->GetMaterialsLib()})
            library->SetModified();
        CSorvikLib* const before[] = {app->GetObjLib(), app->GetPcbLib(), app->GetMaterialsLib()};
        m_host.ClearMessageBoxes();
        for (int answer : c.answers)
            m_host.AnswerMessageBox(answer);

        EXPECT_EQ(app->CanCloseAll(TRUE), c.result);
        EXPECT_EQ(BoxTexts(), c.asked);
        EXPECT_EQ(app->m_stops, c.stops);
        // Answering No keeps a library as it is; nothing was saved, closed or replaced.
        const CSorvikLib* const after[] = {app->GetObjLib(), app->GetPcbLib(),
                                           app->GetMaterialsLib()};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(after[i], before[i]);
            EXPECT_TRUE(after[i]->IsModified());
            EXPECT_TRUE(after[i]->IsUntitled());
        }
        app->ExitInstance();
    }
}

TEST_F(CAppObjLibrariesTest, UnmodifiedLibrariesAreNotAsked)
{
    Start();
    EXPECT_TRUE(m_app->CanCloseAll(TRUE));
    EXPECT_TRUE(m_app->CanCloseAll(FALSE));
    EXPECT_TRUE(m_host.GetMessageBoxes().empty());
}

TEST_F(CAppObjLibrariesTest, IcPackagesLibrariesComeBackAtTheNextStart)
{
    Start();
    CChipsManager* chips = m_app->GetChipsManager();
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(chips->GetStandardLibrary()->GetFolderCount(), 6);
    const CString path(PathOf("packages.scl").c_str());
    CChipsLib* library = chips->NewLibrary("User Library 1");
    library->AddPackage(new CChipObjLayout_RES);
    ASSERT_TRUE(library->SaveFile(&path));
    // A saved library is not asked about and is listed for the next start.
    EXPECT_TRUE(m_app->CanCloseAll(TRUE));
    EXPECT_TRUE(m_host.GetMessageBoxes().empty());
    EXPECT_EQ(m_app->GetProfile().m_icPackagesLibraries, std::vector<CString>{path});
    Restart();
    chips = m_app->GetChipsManager();
    ASSERT_EQ(chips->GetLibraryCount(), 2);
    library = chips->GetLibrary(1);
    EXPECT_EQ(library->LibraryName, path);
    EXPECT_EQ(library->GetPackageCount(), 1);

    // Changed: Cancel refuses the close; No closes without saving and forgets the library.
    library->AddFolder("IC Packages 1");
    library->Modified = 1;
    m_host.AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(m_app->CanCloseAll(TRUE));
    EXPECT_EQ(BoxTexts().size(), 1u);
    m_host.AnswerMessageBox(IDNO);
    EXPECT_TRUE(m_app->CanCloseAll(TRUE));
    EXPECT_TRUE(m_app->GetProfile().m_icPackagesLibraries.empty());
}

TEST_F(CAppObjLibrariesTest, DataCentreLibrariesComeBackAtTheNextStartAndOnlyExitAsks)
{
    Start();
    CDCManager* dc = m_app->GetDCManager();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetStandardLibrary()->LibraryName, "Standard Library");
    const CString path(PathOf("units.dcl").c_str());
    CDCLib* library = dc->NewLibrary("User Library 1");
    library->AddEquipment(new CRack);
    ASSERT_TRUE(library->SaveFile(&path));
    EXPECT_TRUE(m_app->CanCloseAll(TRUE));
    EXPECT_EQ(m_app->GetProfile().m_dcLibraries, std::vector<CString>{path});
    Restart();
    dc = m_app->GetDCManager();
    ASSERT_EQ(dc->GetLibraryCount(), 2);
    library = dc->GetLibrary(1);
    EXPECT_EQ(library->LibraryName, path);
    EXPECT_EQ(library->CountItemsOfType(2), 1);

    // Before another project replaces this one the libraries stay open: nobody is asked and
    // the list of libraries to reopen is left alone.
    library->AddFolder("Racks");
    library->Modified = 1;
    m_host.ClearMessageBoxes();
    EXPECT_TRUE(m_app->CanCloseAll(FALSE));
    EXPECT_TRUE(m_host.GetMessageBoxes().empty());
    EXPECT_EQ(m_app->GetProfile().m_dcLibraries, std::vector<CString>{path});
    // At the end of the program: Cancel keeps it running, No forgets the library.
    m_host.AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(m_app->CanCloseAll(TRUE));
    EXPECT_EQ(BoxTexts().size(), 1u);
    m_host.AnswerMessageBox(IDNO);
    EXPECT_TRUE(m_app->CanCloseAll(TRUE));
    EXPECT_TRUE(m_app->GetProfile().m_dcLibraries.empty());
}

TEST_F(CAppObjLibrariesTest, MaterialNamesOverTheDatabaseAndTheMaterialsLibrary)
{
    Start();
    // Aluminium's values in the built-in database.
    const CMaterialsContainer& builtIn = m_app->GetBuiltInMaterials();
    CMaterialSolid probe;
    probe.Init("", 1, 1, 1, 1, 1, 8);
    double distance = 0;
    const auto* const reference =
        dynamic_cast<const CMaterialSolid*>(builtIn.FindClosest(&probe, 0, &distance));
    ASSERT_NE(reference, nullptr);
    const CString builtInName = reference->GetName();

    CMaterialsContainer& library = *m_app->GetMaterialsLib()->GetContent();
    const auto addSolid = [&library](const char* name, double k, double rho, double cp)
    {
        auto* solid = new CMaterialSolid;
        solid->Init(name, k, k, k, rho, cp, 8);
        library.Add(solid);
    };
    // A copy of a built-in solid under another name: the tie goes to the built-in one.
    std::unique_ptr<CMaterialObj> twin = reference->Clone();
    twin->SetName("Library twin");
    library.Add(twin.release());
    addSolid("Library only", 1234.5, 321.0, 77.0);

    EXPECT_EQ(m_app->GetMaterialNames().FindMaterialName(*reference, 0), builtInName);
    const struct
    {
        double k, rho, cp;
        const char* expected;
    } cases[] = {
        {1234.5, 321.0, 77.0, "Library only"},
        {1234.5, 0.0, 0.0, "Library only"}, // density and heat capacity left out
        {98765.0, 321.0, 77.0, ""},         // nothing that close
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(m_app->GetMaterialNames().FindSolidName(c.k, c.k, c.k, c.rho, c.cp), c.expected);
    }

    // The document's seam is the same lookup: a liquid only the library has is found there.
    auto* liquid = new CMaterialLiquid;
    liquid->Init("Library coolant", 0.4321, 1111.0, 2222.0, 0.00333, 0.0004);
    library.Add(liquid);
    EXPECT_EQ(m_app->GetMaterialNames().FindLiquidName(0.4321, 1111.0, 2222.0, 0.00333, 0.0004),
              "Library coolant");
    // The seam has four values: the expansion coefficient counts as left out.
    EXPECT_EQ(
        TRegistry<const IMaterialNames>::Get().FindLiquidName(0.4321, 1111.0, 0.00333, 2222.0),
        "Library coolant");
    EXPECT_EQ(m_app->GetMaterialNames().FindGasName(28.96, 1007, 0, 3.711, 78.6), "Air");
    // Without an open materials library only the database answers.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_MATLIB_NEW, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_app->GetMaterialNames().FindSolidName(1234.5, 1234.5, 1234.5, 321.0, 77.0), "");
}
} // namespace
