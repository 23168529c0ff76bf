// The table of the program's seams and their registration at start-up.
#include "app/CStartupServices.h"

#include "app/CAppObj.h"
#include "app/IAppDialogs.h"

#include "ui/IDialogServices.h"

#include "dialogs/editing/IMaterialsDialogHost.h"
#include "dialogs/properties/IPropDialogHost.h"

#include "views/IFontLookupTable.h"
#include "views/base/IProjViewHost.h"

#include "grid/edit/IGridSettingsSheet.h"
#include "grid/elements/IStatusText.h"

#include "check/IModelCheckHost.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"
#include "document/IAlignView.h"
#include "document/IConstructorDialogs.h"
#include "document/IDocDialogs.h"
#include "document/IDocumentHost.h"
#include "document/IDxfImport.h"
#include "document/IEditToolDialogs.h"
#include "document/IGlobalSettingsSheet.h"
#include "document/IImportedBodies.h"
#include "document/IManipulatorHost.h"
#include "document/IMaterialNames.h"
#include "document/IModelCheckWindow.h"
#include "document/IModelExport.h"
#include "document/IProgramLog.h"
#include "document/IProgressRunner.h"
#include "document/IProjectReportWriter.h"
#include "document/IRackImport.h"
#include "document/ISolverSettingsSheet.h"
#include "document/IStepConverter.h"
#include "document/IStudyDialogs.h"
#include "document/IUndoHost.h"

#include "objects/datacenter/IEquipmentPainter.h"

#include "common/looks/IColorLookupTable.h"
#include "common/looks/ITextureLookup.h"
#include "dialogs/packages/IChipsLibraryBrowser.h"
#include "dialogs/pcb/IArtworkImport.h"
#include "dialogs/pcb/IPcbComponentsLibrary.h"
#include "document/IRoomDialog.h"
#include "model/ActiveDocument.h"
#include "model/IDefaultDocSettings.h"
#include "model/IEditingDialogs.h"
#include "model/IEnclosureDialogs.h"
#include "model/IObjectGrid.h"
#include "model/IPcbBoardAccess.h"
#include "model/IPcbBoardPropsQuery.h"
#include "model/IPropsDialogs.h"
#include "model/IStudyConstraintTable.h"
#include "model/looks/IVisualPropsEditor.h"
#include "model/materials/MaterialNameLookup.h"
#include "objects/datacenter/IDataCenterDialogs.h"
#include "objects/parametric/IParametricDialogs.h"
#include "objects/pcb/IPcbLayoutDialogs.h"

#include "foundation/CommandIds.h"

#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/gl/IGLSurfaceFactory.h"
#include "platform/window/IPageSetup.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
using ERegistrar = CStartupServices::ERegistrar;

// The commands each missing seam leaves without a way to work. The current object's
// properties need the enclosure's dialog only for the enclosure, which then has none.
// The STEP commands need the converter library, which may be missing from the installation.
constexpr UINT kStepCommands[] = {ID_FILE_EXPORT_STEP, ID_FILE_IMPORT_STEP};

// Gives every interface a test of the same signature, so that a table row can hold its address
// whatever the interface is.
template <class Interface> bool Registered()
{
    // A const in the template argument counts: TRegistry of a const interface and of the plain one
    // are separate registries. A row must therefore use the same type in its test and in its
    // Register call; with a mismatch the seam would be installed and still be reported as missing.
    return TRegistry<Interface>::IsRegistered();
}

/// The features whose document commands the application registers (RegisterCommandSets).
constexpr EDocFeature kCommandFeatures[] = {
    EDocFeature::editTools,    EDocFeature::pcb,         EDocFeature::exchange,
    EDocFeature::modelCheck,   EDocFeature::settings,    EDocFeature::solverRun,
    EDocFeature::constructors, EDocFeature::editDialogs, EDocFeature::appearance};
// The list holds nine features, so the build passes only while kDocFeatureCount is 10. A feature
// added to the enumeration stops the build here until it is listed. The check compares counts
// only: a feature listed twice in place of another would pass, and the matching line in
// RegisterCommandSets has to be added by hand.
static_assert(std::size(kCommandFeatures) == kDocFeatureCount - 1,
              "every feature but the document's own has its set registered");

// The test of the single table row that stands for all the command sets.
bool HasEveryCommandSet()
{
    // One feature without a set is enough to make the whole row count as unregistered; the row
    // does not tell which one it was.
    return std::ranges::all_of(kCommandFeatures, [](EDocFeature feature)
                               { return GetDocCommandSet(feature) != nullptr; });
}
} // namespace

// Puts an instance into its registry and remembers how to undo it. The registry gets a bare
// pointer, so the instance has to live until the undo step has run: the members of this object do,
// and whatever comes in through TInputs must outlive this object.
template <class Interface> void CStartupServices::Register(Interface& instance)
{
    // Set hands back the pointer it replaced. Keeping it lets a second CStartupServices be stacked
    // over a first one, with the earlier registration returning when the second goes.
    Interface* const previous = TRegistry<Interface>::Set(&instance);
    // The pointer is captured by value, as the local is gone by the time the destructor runs the
    // step.
    Remember([previous] { TRegistry<Interface>::Set(previous); });
}

// The counterpart of Register for command sets, which are kept per feature instead of per
// interface type; the same rules of lifetime and undo hold.
void CStartupServices::RegisterCommands(EDocFeature feature, IDocCommandSet& set)
{
    IDocCommandSet* const previous = SetDocCommandSet(feature, &set);
    // The feature is captured too, because the undo step must write to the same slot that was just
    // replaced.
    Remember([feature, previous] { SetDocCommandSet(feature, previous); });
}

// A static function with the parameters of a row's installer, so that its address can stand in the
// table where other rows have a lambda. It needs nothing from the inputs, hence the unnamed
// parameter: every set is a member of the services object.
void CStartupServices::RegisterCommandSets(CStartupServices& services, const TInputs&)
{
    // One line per entry of kCommandFeatures. Leaving one out still compiles, but
    // HasEveryCommandSet then finds a feature without a set. Each call adds its own undo step, so
    // this one row leaves nine of them.
    services.RegisterCommands(EDocFeature::editTools, services.m_editToolCommands);
    services.RegisterCommands(EDocFeature::pcb, services.m_pcbCommands);
    services.RegisterCommands(EDocFeature::exchange, services.m_exchangeCommands);
    // The model check window plays two parts: it is the command set here, and GetDialogSeams
    // registers the same member as IModelCheckWindow.
    services.RegisterCommands(EDocFeature::modelCheck, services.m_modelCheckWindow);
    services.RegisterCommands(EDocFeature::settings, services.m_settingsCommands);
    services.RegisterCommands(EDocFeature::solverRun, services.m_solverCommands);
    services.RegisterCommands(EDocFeature::constructors, services.m_constructorCommands);
    services.RegisterCommands(EDocFeature::editDialogs, services.m_editDialogCommands);
    services.RegisterCommands(EDocFeature::appearance, services.m_appearanceCommands);
}

// One row per seam, laid out by hand so that a row reads as one; the rows by group, in
// registration order.
// clang-format off
/// The application's hosts of the document, the model, the views and the runs.
std::span<const CStartupServices::TSeam> CStartupServices::GetHostSeams()
{
    using S = CStartupServices;
    using I = TInputs;
    // A row holds, in order, the seam's name, the class behind it, who registers it, the test
    // whether it is there, the installer, and the commands that cannot work without it. The
    // installers capture nothing and get the services object and the inputs as parameters, so one
    // table serves every CStartupServices. An object taken from "in" belongs to the caller, one
    // taken from "s" is a member of the services object. An empty last field means that
    // IsCommandServed ignores the row.
    static const TSeam kSeams[] = {
        // ---- Registered by the application, in this order --------------------------------
        {"IActiveDocumentSource", "CActiveDocumentSource (app)", ERegistrar::Application,
         &Registered<IActiveDocumentSource>,
         [](S& s, const I& in) { s.Register<IActiveDocumentSource>(in.activeDocument); }, {}},
        {"IColorLookupTable", "CAppColorTable (app)", ERegistrar::Application,
         &Registered<const IColorLookupTable>,
         [](S& s, const I& in) { s.Register<const IColorLookupTable>(in.colors); }, {}},
        {"IFontLookupTable", "CAppFontTable (app)", ERegistrar::Application,
         &Registered<const IFontLookupTable>,
         [](S& s, const I& in) { s.Register<const IFontLookupTable>(in.fonts); }, {}},
        {"IDefaultDocSettings", "CDefaultDocSettings (app)", ERegistrar::Application,
         &Registered<const IDefaultDocSettings>,
         [](S& s, const I& in)
         { s.Register<const IDefaultDocSettings>(in.newDocumentDefaults); },
         {}},
        {"ITextureLookup", "CTexturesLibsContainer (common/textures)", ERegistrar::Application,
         &Registered<ITextureLookup>,
         [](S& s, const I& in) { s.Register<ITextureLookup>(in.textures); }, {}},
        {"IMaterialNames", "CAppMaterialNames (app)", ERegistrar::Application,
         &Registered<const IMaterialNames>,
         [](S& s, const I& in) { s.Register<const IMaterialNames>(in.materialNames); }, {}},
        {"IUndoHost", "CAppLibraryHost (app)", ERegistrar::Application,
         &Registered<const IUndoHost>,
         [](S& s, const I& in) { s.Register<const IUndoHost>(in.undoHost); }, {}},
        {"IProgramLog", "CProgramLog (app)", ERegistrar::Application, &Registered<IProgramLog>,
         [](S& s, const I& in) { s.Register<IProgramLog>(in.programLog); }, {}},
        {"IDocumentHost", "CAppDocumentHost (app)", ERegistrar::Application,
         &Registered<IDocumentHost>,
         [](S& s, const I& in) { s.Register<IDocumentHost>(in.documentHost); }, {}},
        {"IDialogServices", "CAppObj (app)", ERegistrar::Application,
         &Registered<IDialogServices>,
         [](S& s, const I& in) { s.Register<IDialogServices>(in.dialogServices); }, {}},
        {"IProjViewHost", "CAppProjViewHost (app)", ERegistrar::Application,
         &Registered<IProjViewHost>,
         [](S& s, const I& in) { s.Register<IProjViewHost>(in.projViews); }, {}},
        {"built-in materials database", "CMaterialsContainer (model, made by app)",
         ERegistrar::Application, &HasRegisteredBuiltInMaterials,
         [](S& s, const I& in)
         {
             // The materials database has a setter of its own instead of a TRegistry, so Register
             // cannot be used and the row saves the previous pointer itself. Only the address of
             // the caller's container is kept.
             const CMaterialsContainer* const previous = SetBuiltInMaterials(&in.builtInMaterials);
             // Without this step the global pointer would still name the caller's container after
             // the services are gone.
             s.Remember([previous] { SetBuiltInMaterials(previous); });
         },
         {}},
        {"IObjectGridFactory", "CObjectGridFactory (grid)", ERegistrar::Application,
         &Registered<IObjectGridFactory>,
         [](S& s, const I&) { s.Register<IObjectGridFactory>(s.m_gridFactory); }, {}},
        {"IPreprocModelDataFactory", "CPreprocModelDataFactory (check)", ERegistrar::Application,
         &Registered<const IPreprocModelDataFactory>,
         [](S& s, const I&) { s.Register<const IPreprocModelDataFactory>(s.m_preprocFactory); },
         {}},
        {"IPcbBoardAccess", "CPcbBoardAccess (objects/pcb)", ERegistrar::Application,
         &Registered<IPcbBoardAccess>,
         [](S& s, const I&) { s.Register<IPcbBoardAccess>(s.m_pcbBoardAccess); }, {}},
        {"IPcbBoardPropsQuery", "CPcbBoardPropsQuery (objects/pcb)", ERegistrar::Application,
         &Registered<IPcbBoardPropsQuery>,
         [](S& s, const I&) { s.Register<IPcbBoardPropsQuery>(s.m_pcbBoardProps); }, {}},
        {"IProgressRunner", "CProgressRunner (app)", ERegistrar::Application,
         &Registered<IProgressRunner>,
         [](S& s, const I&) { s.Register<IProgressRunner>(s.m_progressRunner); }, {}},
        {"IImportedBodies", "CImportedBodies (objects/parametric)", ERegistrar::Application,
         &Registered<IImportedBodies>,
         [](S& s, const I&) { s.Register<IImportedBodies>(s.m_importedBodies); }, {}},
        {"IStudyConstraintTable", "CConstraintFuncTable (studies)", ERegistrar::Application,
         &Registered<IStudyConstraintTable>,
         [](S& s, const I&) { s.Register<IStudyConstraintTable>(s.m_constraintTable); }, {}},
        {"IStudyRunHost", "CAppStudyRunHost (app)", ERegistrar::Application,
         &Registered<IStudyRunHost>,
         [](S& s, const I&) { s.Register<IStudyRunHost>(s.m_studyRunHost); }, {}},
        {"IManipulatorHost", "CAppManipulatorHost (app)", ERegistrar::Application,
         &Registered<IManipulatorHost>,
         [](S& s, const I&) { s.Register<IManipulatorHost>(s.m_manipulatorHost); }, {}},
        {"IStatusText", "CAppStatusText (app)", ERegistrar::Application,
         &Registered<IStatusText>,
         [](S& s, const I&) { s.Register<IStatusText>(s.m_statusText); }, {}},
        {"IModelCheckHost", "CAppModelCheckHost (app)", ERegistrar::Application,
         &Registered<IModelCheckHost>,
         [](S& s, const I&) { s.Register<IModelCheckHost>(s.m_modelCheckHost); }, {}},
        {"IUserNumberFormat", "CLocaleNumberFormat (app)", ERegistrar::Application,
         &Registered<const IUserNumberFormat>,
         [](S& s, const I&) { s.Register<const IUserNumberFormat>(s.m_numberFormat); }, {}},
    };
    // The span refers to the static array, so it stays valid after the return.
    return kSeams;
}

/// The dialogs and the exchange's windows.
std::span<const CStartupServices::TSeam> CStartupServices::GetDialogSeams()
{
    using S = CStartupServices;
    using I = TInputs;
    // The same row layout as in GetHostSeams. Nearly all instances here are members of the
    // services object, so the inputs go unused except by the STEP converter, which needs the
    // library. m_dataCenterDialogs is registered under two interfaces, IDataCenterDialogs and
    // IRoomDialog, each with its own row and its own undo step.
    static const TSeam kSeams[] = {
        // ---- Registered by the application: the dialogs' seams ------------------------------
        {"IPropsDialogs", "CPropsDialogs (dialogs/properties)", ERegistrar::Application,
         &Registered<IPropsDialogs>,
         [](S& s, const I&) { s.Register<IPropsDialogs>(s.m_propsDialogs); }, {}},
        {"IParametricDialogs", "CPackageDialogs (dialogs/packages)",
         ERegistrar::Application, &Registered<IParametricDialogs>,
         [](S& s, const I&) { s.Register<IParametricDialogs>(s.m_parametricDialogs); }, {}},
        {"IPcbLayoutDialogs", "CPcbLayoutDialogs (dialogs/pcb)", ERegistrar::Application,
         &Registered<IPcbLayoutDialogs>,
         [](S& s, const I&) { s.Register<IPcbLayoutDialogs>(s.m_pcbLayoutDialogs); }, {}},
        {"IConstructorDialogs", "CConstructorDialogs (dialogs/properties)",
         ERegistrar::Application, &Registered<IConstructorDialogs>,
         [](S& s, const I&) { s.Register<IConstructorDialogs>(s.m_constructorDialogs); }, {}},
        {"IPropDialogHost", "CAppPropDialogHost (app)", ERegistrar::Application,
         &Registered<IPropDialogHost>,
         [](S& s, const I&) { s.Register<IPropDialogHost>(s.m_propDialogHost); }, {}},
        {"IAlignView", "CPanelAlignView (app/frame)", ERegistrar::Application,
         &Registered<IAlignView>,
         [](S& s, const I&) { s.Register<IAlignView>(s.m_alignView); }, {}},
        {"IVisualPropsEditor", "CVisualPropsEditor (dialogs/properties)",
         ERegistrar::Application, &Registered<IVisualPropsEditor>,
         [](S& s, const I&) { s.Register<IVisualPropsEditor>(s.m_visualPropsEditor); }, {}},
        {"IProjectReportWriter", "CProjectReportWriter (reports)", ERegistrar::Application,
         &Registered<IProjectReportWriter>,
         [](S& s, const I&) { s.Register<IProjectReportWriter>(s.m_projectReport); }, {}},
        {"IAppDialogs", "CAppDialogs (app)", ERegistrar::Application, &Registered<IAppDialogs>,
         [](S& s, const I&) { s.Register<IAppDialogs>(s.m_appDialogs); }, {}},
        {"IHvacImportDialog", "CHvacImportDialogs (exchange/model)", ERegistrar::Application,
         &Registered<IHvacImportDialog>,
         [](S& s, const I&) { s.Register<IHvacImportDialog>(s.m_hvacImportDialogs); }, {}},
        {"IDxfImport", "CAppDxfImport (app)", ERegistrar::Application,
         &Registered<IDxfImport>,
         [](S& s, const I&) { s.Register<IDxfImport>(s.m_dxfImport); }, {}},
        {"IModelExport", "CModelExport (exchange/model)", ERegistrar::Application,
         &Registered<IModelExport>,
         [](S& s, const I&) { s.Register<IModelExport>(s.m_modelExport); }, {}},
        {"IStepConverter", "CTarrowConverter (exchange/model)", ERegistrar::Application,
         &Registered<IStepConverter>,
         [](S& s, const I& in)
         {
             // Only a library with every export entry serves the commands.
             s.m_stepConverter.SetLibrary(in.converterLibrary);
             // The library has to be set before this question is asked. When the answer is no,
             // nothing is registered and nothing is remembered for undoing; the row's test then
             // finds no converter, unless one was registered earlier, and IsCommandServed answers
             // false for both STEP commands, import as well as export.
             if (s.m_stepConverter.CanExport())
                 s.Register<IStepConverter>(s.m_stepConverter);
         },
         kStepCommands},
        {"IRackImport", "CRackClipboardImport (objects/datacenter)", ERegistrar::Application,
         &Registered<IRackImport>,
         [](S& s, const I&) { s.Register<IRackImport>(s.m_rackImport); }, {}},
        {"IEquipmentPainter", "CEquipmentPainter2D (objects/datacenter)", ERegistrar::Application,
         &Registered<IEquipmentPainter>,
         [](S& s, const I&) { s.Register<IEquipmentPainter>(s.m_equipmentPainter); }, {}},
        {"IDataCenterDialogs", "CDataCenterDialogs (dialogs/datacenter)",
         ERegistrar::Application, &Registered<IDataCenterDialogs>,
         [](S& s, const I&) { s.Register<IDataCenterDialogs>(s.m_dataCenterDialogs); }, {}},
        {"IRoomDialog", "CDataCenterDialogs (dialogs/datacenter)", ERegistrar::Application,
         &Registered<IRoomDialog>,
         [](S& s, const I&) { s.Register<IRoomDialog>(s.m_dataCenterDialogs); }, {}},
        {"IDataCenterLibraryPicker", "CDCLibraryPicker (dialogs/datacenter)",
         ERegistrar::Application, &Registered<IDataCenterLibraryPicker>,
         [](S& s, const I&) { s.Register<IDataCenterLibraryPicker>(s.m_dcLibraryPicker); }, {}},
        {"IChipsLibraryBrowser", "CChipsLibraryBrowser (dialogs/packages)",
         ERegistrar::Application, &Registered<IChipsLibraryBrowser>,
         [](S& s, const I&) { s.Register<IChipsLibraryBrowser>(s.m_chipsLibraryBrowser); }, {}},
        {"IPcbComponentsLibrary", "CAppPcbComponentsLibrary (app)", ERegistrar::Application,
         &Registered<IPcbComponentsLibrary>,
         [](S& s, const I&) { s.Register<IPcbComponentsLibrary>(s.m_pcbComponentsLibrary); }, {}},
        {"IArtworkImport", "CAppArtworkImport (app)", ERegistrar::Application,
         &Registered<IArtworkImport>,
         [](S& s, const I&) { s.Register<IArtworkImport>(s.m_artworkImport); }, {}},
        {"IEditingDialogs", "CEditingDialogs (dialogs/editing)", ERegistrar::Application,
         &Registered<IEditingDialogs>,
         [](S& s, const I&) { s.Register<IEditingDialogs>(s.m_editingDialogs); }, {}},
        {"IMaterialsDialogHost", "CAppMaterialsDialogHost (app)", ERegistrar::Application,
         &Registered<IMaterialsDialogHost>,
         [](S& s, const I&) { s.Register<IMaterialsDialogHost>(s.m_materialsDialogHost); }, {}},
        {"IEnclosureDialogs", "CEnclosureDialogs (dialogs/editing)", ERegistrar::Application,
         &Registered<IEnclosureDialogs>,
         [](S& s, const I&) { s.Register<IEnclosureDialogs>(s.m_enclosureDialogs); }, {}},
        {"IModelCheckWindow", "CModelCheckWindow (dialogs/check)", ERegistrar::Application,
         &Registered<IModelCheckWindow>,
         [](S& s, const I&) { s.Register<IModelCheckWindow>(s.m_modelCheckWindow); }, {}},
        {"IEditToolDialogs", "CEditToolDialogs (dialogs/editing)", ERegistrar::Application,
         &Registered<IEditToolDialogs>,
         [](S& s, const I&) { s.Register<IEditToolDialogs>(s.m_editToolDialogs); }, {}},
        {"IDocDialogs", "CDocDialogs (dialogs/editing)", ERegistrar::Application,
         &Registered<IDocDialogs>,
         [](S& s, const I&) { s.Register<IDocDialogs>(s.m_docDialogs); }, {}},
        {"IGlobalSettingsSheet", "CGlobalSettingsOpener (dialogs/editing)",
         ERegistrar::Application, &Registered<IGlobalSettingsSheet>,
         [](S& s, const I&) { s.Register<IGlobalSettingsSheet>(s.m_globalSettings); }, {}},
        {"IGridSettingsSheetFactory", "CGridSettingsSheets (dialogs/editing)",
         ERegistrar::Application, &Registered<IGridSettingsSheetFactory>,
         [](S& s, const I&) { s.Register<IGridSettingsSheetFactory>(s.m_gridSettingsSheets); },
         {}},
        {"ISolverSettingsSheet", "CSolverSettingsOpener (dialogs/editing)",
         ERegistrar::Application, &Registered<ISolverSettingsSheet>,
         [](S& s, const I&) { s.Register<ISolverSettingsSheet>(s.m_solverSettings); }, {}},
        {"IStudyDialogs", "CStudyDialogs (studies/dialogs)", ERegistrar::Application,
         &Registered<IStudyDialogs>,
         [](S& s, const I&) { s.Register<IStudyDialogs>(s.m_studyDialogs); }, {}},
    };
    return kSeams;
}

/// The features' commands, the update listener, and the window layer's and toolkit's own.
std::span<const CStartupServices::TSeam> CStartupServices::GetCommandAndWindowSeams()
{
    using S = CStartupServices;
    using I = TInputs;
    // Only the first two rows are installed from here. Those of the window layer and of the
    // toolkit have a null installer, because their back ends register themselves; they are listed
    // so that their tests can be asked like the others. A new row with a null installer must not
    // carry ERegistrar::Application, as the constructor calls the installer of each such row.
    static const TSeam kSeams[] = {
        // ---- Registered by the application: the commands and the update listener -----------
        {"the features' document commands", "one IDocCommandSet per feature (RegisterCommandSets)",
         ERegistrar::Application, &HasEveryCommandSet, &RegisterCommandSets, {}},
        {"the application's update listener", "CAppObj::CDocumentRing (app)",
         ERegistrar::Application, &CSorvikDoc::HasApplicationListener,
         [](S& s, const I& in)
         {
             // The listener is a static of CSorvikDoc and not a TRegistry entry, so this row, like
             // that of the materials database, saves and restores the previous one by hand.
             IUpdateListener* const previous =
                 CSorvikDoc::SetApplicationListener(&in.applicationListener);
             // Puts back the earlier listener, so that documents do not go on notifying one whose
             // owner may be gone.
             s.Remember([previous] { CSorvikDoc::SetApplicationListener(previous); });
         },
         {}},

        // ---- Registered by the window layer's back end as it starts ----------------------
        {"IWindowHost", "CWxHost (platform/wx); CHeadlessHost (platform/window)",
         ERegistrar::WindowLayer, &Registered<IWindowHost>, nullptr, {}},
        {"IUiService", "CWxUiService (platform/wx); CHeadlessHost (platform/window)",
         ERegistrar::WindowLayer, &Registered<IUiService>, nullptr, {}},

        // ---- Registered by the toolkit's back end only --------------------------------------
        // Headless, GL windows draw into framebuffers of a surfaceless context.
        {"IGLSurfaceFactory", "CWxGLSurfaceFactory (platform/wx)", ERegistrar::Toolkit,
         &Registered<IGLSurfaceFactory>, nullptr, {}},
        {"IPageSetup", "CWxPageSetup (platform/wx)", ERegistrar::Toolkit,
         &Registered<IPageSetup>, nullptr, {}},
    };
    return kSeams;
}
// clang-format on

std::span<const CStartupServices::TSeam> CStartupServices::GetSeams()
{
    // Built by the lambda on the first call and shared from then on; the language makes this
    // initialisation run once even when threads meet here.
    static const std::vector<TSeam> kSeams = []
    {
        // The rows are copied, but the names, functions and command lists they refer to are
        // static, so the copies stay good for the whole run.
        std::vector<TSeam> seams;
        // The order of the groups is the order of installation: hosts first, then dialogs, then
        // commands and windows. The destructor undoes them in the opposite order.
        for (const std::span<const TSeam> group :
             {GetHostSeams(), GetDialogSeams(), GetCommandAndWindowSeams()})
            seams.insert(seams.end(), group.begin(), group.end());
        return seams;
    }();
    // A view of the static vector, which is const and so cannot reallocate under a caller that
    // holds the span.
    return kSeams;
}

// Tells whether the seams a command depends on are registered. The test runs at each call, so the
// answer follows the registries as they are now: it may differ before the services are made, while
// they exist and after they are gone.
bool CStartupServices::IsCommandServed(UINT id)
{
    // A row matters only if it lists the command. For ID_FILE_IMPORT_STEP the converter's row
    // matches, so an unregistered converter gives false. If several rows list one command, a
    // single missing seam is enough for false.
    for (const TSeam& seam : GetSeams())
        if (std::ranges::find(seam.commands, id) != seam.commands.end() && !seam.isRegistered())
            return false;
    // Also the answer for a command that no row lists, such as ID_SOLVER_STOP: the table names
    // just the commands that may be left without a way to work, so an unknown id counts as served.
    return true;
}

// Builds the members and then registers every seam that is the application's to register. Three
// members get a function that looks up their manager instead of the manager itself, so the lookup
// happens when the function is called and not while the services are being built.
CStartupServices::CStartupServices(const TInputs& inputs)
    : m_visualPropsEditor(
          []() -> CMruPainting*
          {
              // The application object may be absent, in which case the getter gives null instead
              // of calling through it.
              CAppObj* app = GetAppObj();
              return app ? app->GetMruPainting() : nullptr;
          }),
      m_dcLibraryPicker(
          []() -> CDCManager*
          {
              // Looked up again at each call, so a manager that the application makes or replaces
              // later is the one found.
              CAppObj* app = GetAppObj();
              return app ? app->GetDCManager() : nullptr;
          }),
      m_chipsLibraryBrowser(
          []() -> CChipsManager*
          {
              // The same late lookup for the chips manager; null again without an application
              // object.
              CAppObj* app = GetAppObj();
              return app ? app->GetChipsManager() : nullptr;
          })
{
    // Runs in the body, when all members are built, since the installers hand out their addresses.
    // The test of the registrar must come before the call: rows of the window layer and of the
    // toolkit have no installer to call.
    for (const TSeam& seam : GetSeams())
        if (seam.registrar == ERegistrar::Application)
            seam.install(*this, inputs);
}

// Takes every registration back. The body runs before the members are destroyed, so the registries
// let go of the members' addresses while the members still exist.
CStartupServices::~CStartupServices()
{
    // Backwards, because a step restores what it found. If A was registered and then B over it,
    // B's step puts A back and A's step puts back what was there before A. Run forwards, the last
    // step would be B's, and A would stay registered after its end.
    for (auto it = m_restore.rbegin(); it != m_restore.rend(); ++it)
        (*it)();
}
