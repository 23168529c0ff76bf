// CStartupServices: every seam of the program is registered by the application's own start-up
// (or by the window layer's back end), and the commands of a seam with no implementation yet
// are disabled along the command route.
#include "AppTestSupport.h"

#include "app/CAppPropDialogHost.h"
#include "app/CStartupServices.h"

#include "check/CPreprocModelData.h"
#include "dialogs/parametric/CParametricDialogs.h"
#include "dialogs/properties/CPropsDialogs.h"
#include "studies/CCmdParameter.h"
#include "studies/dialogs/CCmdParametersDlg.h"
#include "studies/dialogs/CParametrizationDlg.h"
#include "studies/dialogs/CSelectObjectDlg.h"

#include "grid/edit/IGridSettingsSheet.h"
#include "grid/elements/IStatusText.h"

#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "tests/platform/TempFolder.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
namespace fs = std::filesystem;
using ERegistrar = CStartupServices::ERegistrar;

/// Starts the program headless as it starts for real, with nothing registered by the test.
class CStartupServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_folder = m_testFolder.Path();
    }
    void TearDown() override
    {
        Stop();
        m_host.Uninstall();
    }
    void Start()
    {
        // The program's main starts the window layer's back end before the application.
        m_host.Install();
        m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
        ASSERT_TRUE(m_app->InitInstance());
    }
    void Stop()
    {
        if (!m_app)
            return;
        m_app->ExitInstance();
        m_app.reset();
    }

    CHeadlessHost m_host;
    TempFolder m_testFolder{"startup-services"};
    fs::path m_folder;
    std::unique_ptr<CAppObj> m_app;
};

/// A grid settings seam that makes no sheet.
class CSheetlessGridSettings : public IGridSettingsSheetFactory
{
public:
    std::unique_ptr<IGridSettingsSheet> Create(const TGridSettingsSheetArgs&) override
    {
        return nullptr;
    }
};

} // namespace

TEST_F(CStartupServicesTest, TheTableNamesEachSeamOnceWithItsRegistrar)
{
    std::set<std::string> names;
    for (const CStartupServices::TSeam& seam : CStartupServices::GetSeams())
    {
        SCOPED_TRACE(seam.name);
        EXPECT_TRUE(names.insert(seam.name).second) << "listed twice";
        ASSERT_NE(seam.isRegistered, nullptr);
        // Only the application's rows register through the table; a seam with an
        // implementation names it, and one without has nothing to register.
        EXPECT_EQ(seam.install != nullptr, seam.registrar == ERegistrar::Application);
        EXPECT_EQ(seam.implementer != nullptr, seam.registrar != ERegistrar::Nobody);
        // Only a seam that may be missing has commands to disable: one without an
        // implementation, or the STEP converter, which needs a library the installation may
        // lack.
        if (seam.registrar != ERegistrar::Nobody && std::string(seam.name) != "IStepConverter")
        {
            EXPECT_TRUE(seam.commands.empty());
        }
    }
}

TEST_F(CStartupServicesTest, StartUpRegistersEverySeamThatHasAnImplementation)
{
    const auto seams = CStartupServices::GetSeams();
    // Nothing stands registered before the program starts: what is registered afterwards is
    // the program's own doing.
    for (const CStartupServices::TSeam& seam : seams)
    {
        SCOPED_TRACE(seam.name);
        EXPECT_FALSE(seam.isRegistered());
    }

    Start();
    for (const CStartupServices::TSeam& seam : seams)
    {
        SCOPED_TRACE(seam.name);
        // A seam the table says nobody implements must really have nobody: a new
        // implementation belongs in the table, registered by the application. On the
        // headless host the toolkit's seams keep their headless defaults.
        EXPECT_EQ(seam.isRegistered(), seam.registrar == ERegistrar::Application ||
                                           seam.registrar == ERegistrar::WindowLayer);
    }

    // The application's end puts back what stood before it.
    Stop();
    for (const CStartupServices::TSeam& seam : seams)
    {
        SCOPED_TRACE(seam.name);
        EXPECT_EQ(seam.isRegistered(), seam.registrar == ERegistrar::WindowLayer);
    }
}

TEST_F(CStartupServicesTest, CommandsOfMissingSeamsAreDisabledAlongTheRoute)
{
    Start();
    CSorvikDoc* const document = m_app->GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    // The model root is current: the document offers its notes and the enclosure's
    // properties, and the root's own properties are the enclosure's dialog.
    ASSERT_EQ(document->SetCurrentObject(document->GetPackageRoot(), false, true, true), 1);
    for (const UINT id : {ID_EDIT_OBJNOTES, ID_PACKAGE_EPROPS, ID_EDIT_PROPERTIES})
    {
        SCOPED_TRACE(id);
        EXPECT_TRUE(ProbeCommand(*document, id).m_enabled);
    }
    EXPECT_TRUE(CStartupServices::IsCommandServed(ID_PACKAGE_EPROPS));

    // Every seam the program leaves unregistered takes its commands off the route.
    for (const CStartupServices::TSeam& seam : CStartupServices::GetSeams())
    {
        if (seam.isRegistered())
            continue;
        for (const UINT id : seam.commands)
        {
            SCOPED_TRACE(testing::Message() << seam.name << " " << id);
            EXPECT_FALSE(CStartupServices::IsCommandServed(id));
            EXPECT_FALSE(ProbeCommand(m_app->GetCommandRoute(), id).m_enabled);
        }
    }
    // The notes have the program's dialog.
    EXPECT_TRUE(CStartupServices::IsCommandServed(ID_EDIT_OBJNOTES));
    EXPECT_TRUE(ProbeCommand(m_app->GetCommandRoute(), ID_EDIT_OBJNOTES).m_enabled);

    // Without a grid settings sheet the command is disabled, and one that comes all the same
    // is taken without effect: no undo step, no change. Registered again, it is offered.
    IGridSettingsSheetFactory* const registered =
        TRegistry<IGridSettingsSheetFactory>::Set(nullptr);
    EXPECT_FALSE(ProbeCommand(m_app->GetCommandRoute(), ID_GRID_SETTINGS).m_enabled);
    EXPECT_TRUE(m_app->GetCommandRoute().OnCmdMsg(ID_GRID_SETTINGS, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(document->IsModified());
    CSheetlessGridSettings sheets;
    {
        const TScopedRegistration<IGridSettingsSheetFactory> registration(sheets);
        EXPECT_TRUE(ProbeCommand(m_app->GetCommandRoute(), ID_GRID_SETTINGS).m_enabled);
    }
    TRegistry<IGridSettingsSheetFactory>::Set(registered);
    // A command of no seam passes untouched.
    EXPECT_TRUE(CStartupServices::IsCommandServed(ID_FILE_NEW));
}

TEST_F(CStartupServicesTest, ParameterizationOpensOnTheCurrentProject)
{
    Start();
    CSorvikDoc* const document = m_app->GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(ProbeCommand(m_app->GetCommandRoute(), ID_VIEW_PARAMETRIZATION).m_enabled);
    CParametrizationDlg* opened = nullptr;
    m_host.OnModal([&](CDialog& d) { opened = dynamic_cast<CParametrizationDlg*>(&d); });
    EXPECT_TRUE(m_app->GetCommandRoute().OnCmdMsg(ID_VIEW_PARAMETRIZATION, CN_COMMAND, nullptr,
                                                  nullptr));
    ASSERT_NE(opened, nullptr);
}

TEST_F(CStartupServicesTest, OptimizationParametersOpenTheProjectsLibrary)
{
    Start();
    CSorvikDoc* const document = m_app->GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(CStartupServices::IsCommandServed(ID_OPTIMIZATION_PARAMETERS));
    EXPECT_TRUE(ProbeCommand(m_app->GetCommandRoute(), ID_OPTIMIZATION_PARAMETERS).m_enabled);
    bool opened = false;
    const CObject* library = nullptr;
    m_host.OnModal(
        [&](CDialog& d)
        {
            const auto* dialog = dynamic_cast<CCmdParametersDlg*>(&d);
            opened = dialog != nullptr;
            library = dialog ? dialog->GetLibrary() : nullptr;
        });
    EXPECT_TRUE(m_app->GetCommandRoute().OnCmdMsg(ID_OPTIMIZATION_PARAMETERS, CN_COMMAND,
                                                  nullptr, nullptr));
    EXPECT_TRUE(opened);
    EXPECT_EQ(library, document->GetParametersLib());
}

TEST_F(CStartupServicesTest, DocumentsGetPreprocessedDataOfTheirModel)
{
    Start();
    CSorvikDoc* const document = m_app->GetCurrentDocument();
    ASSERT_NE(document, nullptr);
    auto* data = dynamic_cast<CPreprocModelData*>(document->GetPreprocModelData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetRoot(), document->GetPackageRoot());
    // The whole-space zone and the package's own grid.
    EXPECT_EQ(data->GetObjectCount(false), 2);
    int axis = 0;
    EXPECT_EQ(data->GetActiveFans(axis), 0);
    EXPECT_EQ(axis, -1);
    EXPECT_EQ(document->GetCurrentPreprocData(), data);
}

TEST_F(CStartupServicesTest, ThePropertyDialogsAreTheProgramsWhileItRuns)
{
    Start();
    EXPECT_NE(dynamic_cast<CPropsDialogs*>(&TRegistry<IPropsDialogs>::Get()), nullptr);
    IPropDialogHost& host = TRegistry<IPropDialogHost>::Get();
    ASSERT_NE(dynamic_cast<CAppPropDialogHost*>(&host), nullptr);
    // The colour dialogs share the profile's custom colours, kept with the settings.
    EXPECT_EQ(host.GetCustomColors(), m_app->GetProfile().m_customColors.data());
    EXPECT_TRUE(host.HasProbePicker());
    EXPECT_TRUE(host.HasMaterialPicker());

    // A library's content offers its objects through Select Object; the chosen one comes back.
    ASSERT_TRUE(host.HasObjectPicker());
    ObjRefHolder<CContainerObj> content(new CContainerObj);
    CGroupObj* picked[2] = {};
    for (CGroupObj*& group : picked)
    {
        ObjRefHolder<CGroupObj> held(new CGroupObj);
        content->AddChild(held.Get());
        group = held.Get();
    }
    std::vector<CNodeObj*> chosen;
    m_host.OnModal(
        [&](CDialog& d)
        {
            auto& select = dynamic_cast<CSelectObjectDlg&>(d);
            ASSERT_TRUE(CHeadlessHost::SelectNode(d, CSelectObjectDlg::IDC_TREE,
                                                  select.FindItem(picked[1])));
            CHeadlessHost::Click(d, IDOK);
        });
    EXPECT_TRUE(host.PickLibraryObjects(*content, chosen, nullptr));
    EXPECT_EQ(chosen, std::vector<CNodeObj*>{picked[1]});
    m_host.OnModal([](CDialog& d) { CHeadlessHost::Click(d, IDCANCEL); });
    EXPECT_FALSE(host.PickLibraryObjects(*content, chosen, nullptr));
    EXPECT_TRUE(chosen.empty());

    // The thermal kinds open their dialogs; the solid names and the command counts are the
    // application's.
    const auto* dialogs = dynamic_cast<CPropsDialogs*>(&TRegistry<IPropsDialogs>::Get());
    for (const int kind : {PROPS_SBL, PROPS_HS3, PROPS_HS2, PROPS_CLP, PROPS_CPL})
        EXPECT_NE(dialogs->Find(kind), nullptr) << kind;
    const double aluminium[] = {167.473, 167.473, 167.473, 2702.31, 879.265};
    const CString name = host.FindSolidName(aluminium[0], aluminium[1], aluminium[2],
                                            aluminium[3], aluminium[4]);
    EXPECT_FALSE(name.IsEmpty());
    EXPECT_EQ(name, m_app->GetMaterialNames().FindSolidName(
                        aluminium[0], aluminium[1], aluminium[2], aluminium[3], aluminium[4]));
    const int counted = m_app->GetProfile().GetCommandCount(32936);
    host.CountCommandUse(32936);
    EXPECT_EQ(m_app->GetProfile().GetCommandCount(32936), counted + 1);

    // The parametric kinds open theirs through the program's table.
    EXPECT_NE(dynamic_cast<CParametricDialogs*>(&TRegistry<IParametricDialogs>::Get()), nullptr);

    Stop();
    EXPECT_EQ(&TRegistry<IPropsDialogs>::Get(), &TRegistry<IPropsDialogs>::Headless());
    EXPECT_EQ(&TRegistry<IPropDialogHost>::Get(), &TRegistry<IPropDialogHost>::Headless());
    EXPECT_EQ(&TRegistry<IParametricDialogs>::Get(), &TRegistry<IParametricDialogs>::Headless());
}

TEST_F(CStartupServicesTest, ProgressTextsOfTheSolverPreparationReachTheStatusLine)
{
    Start();
    ASSERT_TRUE(TRegistry<IStatusText>::IsRegistered());
    // The headless start has no main frame: the text goes nowhere and nothing fails.
    EXPECT_EQ(m_app->GetUiMainWnd(), nullptr);
    TRegistry<IStatusText>::Get().ShowStatusText("Radiation Surfaces (X) 50% complete");
    Stop();
    EXPECT_EQ(&TRegistry<IStatusText>::Get(), &TRegistry<IStatusText>::Headless());
}
