// CStartupServices: the one place where the modeller puts in place its implementations of the
// seams through which lower folders reach higher ones. Every seam of the program is a row of
// one table (GetSeams): its interface, the class that implements it and who registers it. The
// application object makes this object at start-up, which registers the application's rows in
// table order; its end puts back what stood before, in reverse order.
//
// A seam with no implementation in the program yet keeps its headless default, and the
// commands its row names stay disabled (IsCommandServed, asked by the command route) rather
// than enabled doing nothing.
#pragma once

#include "app/CAppArtworkImport.h"
#include "app/CAppDialogs.h"
#include "app/CAppDxfImport.h"
#include "app/CAppManipulatorHost.h"
#include "app/CAppMaterialsDialogHost.h"
#include "app/CAppModelCheckHost.h"
#include "app/CAppPcbComponentsLibrary.h"
#include "app/CAppPropDialogHost.h"
#include "app/CAppStatusText.h"
#include "app/CAppStudyRunHost.h"
#include "app/CLocaleNumberFormat.h"
#include "app/CProgressRunner.h"
#include "app/frame/PanelViews.h"

#include "check/CPreprocModelData.h"
#include "dialogs/check/CModelCheckWindow.h"
#include "dialogs/datacenter/CDCLibraryPicker.h"
#include "dialogs/datacenter/CDataCenterDialogs.h"
#include "dialogs/editing/CDocDialogs.h"
#include "dialogs/editing/CEditDialogCommands.h"
#include "dialogs/editing/CEditToolCommands.h"
#include "dialogs/editing/CEditToolDialogs.h"
#include "dialogs/editing/CEditingDialogs.h"
#include "dialogs/editing/CEnclosureDialogs.h"
#include "dialogs/editing/CGlobalSettingsDlg.h"
#include "dialogs/editing/CGridSettingsDlg.h"
#include "dialogs/editing/CSettingsCommands.h"
#include "dialogs/editing/CSolverSettingsDlg.h"
#include "dialogs/packages/CChipsLibraryBrowser.h"
#include "dialogs/packages/CPackageDialogs.h"
#include "dialogs/pcb/CPcbCommands.h"
#include "dialogs/pcb/CPcbLayoutDialogs.h"
#include "dialogs/properties/CAppearanceCommands.h"
#include "dialogs/properties/CConstructorCommands.h"
#include "dialogs/properties/CConstructorDialogs.h"
#include "dialogs/properties/CPropsDialogs.h"
#include "dialogs/properties/CVisualPropsEditor.h"
#include "exchange/commands/CExchangeCommands.h"
#include "exchange/model/CModelExport.h"
#include "exchange/model/CTarrowConverter.h"
#include "exchange/model/dialog/CHvacImportDlg.h"
#include "grid/CObjectGridFactory.h"
#include "objects/datacenter/CEquipmentPainter2D.h"
#include "objects/datacenter/CRackClipboardImport.h"
#include "objects/parametric/CImportedBodies.h"
#include "objects/pcb/CPcbBoardAccess.h"
#include "objects/pcb/CPcbBoardPropsQuery.h"
#include "reports/CProjectReportWriter.h"
#include "solver/run/CSolverCommands.h"
#include "studies/CConstraintFuncTable.h"
#include "studies/dialogs/CStudyDialogs.h"

#include "platform/window/WinTypes.h"

#include <functional>
#include <span>
#include <vector>

class CMaterialsContainer;
class CSharedLibrary;
class IActiveDocumentSource;
class IColorLookupTable;
class IDefaultDocSettings;
class IDialogServices;
class IDocumentHost;
class IFontLookupTable;
class IMaterialNames;
class IProgramLog;
class IProjViewHost;
class ITextureLookup;
class IUndoHost;
class IUpdateListener;

class CStartupServices
{
public:
    /// The application's own implementations, lent for the registration's lifetime.
    struct TInputs
    {
        IActiveDocumentSource& activeDocument;
        const IColorLookupTable& colors;
        const IFontLookupTable& fonts;
        const IDefaultDocSettings& newDocumentDefaults;
        ITextureLookup& textures;
        const CMaterialsContainer& builtInMaterials;
        /// The names of known fluids, over the built-in database and the materials library.
        const IMaterialNames& materialNames;
        /// Hears every document notice after the document's own listeners.
        IUpdateListener& applicationListener;
        /// The undo settings, private folder and open objects library, for the documents'
        /// undo histories.
        const IUndoHost& undoHost;
        /// The program log and the support package.
        IProgramLog& programLog;
        /// What the document's commands need of the application.
        IDocumentHost& documentHost;
        /// The units table, units changes and the units set-up, for the dialog bases.
        IDialogServices& dialogServices;
        /// The scroll-bar preference, shortcut pop-ups and frames, for the project views.
        IProjViewHost& projViews;
        /// The STEP converter library loaded at start; null when it could not be loaded.
        CSharedLibrary* converterLibrary;
    };

    /// Who puts a seam's implementation in place.
    enum class ERegistrar
    {
        /// This object, at start-up.
        Application,
        /// The window layer's back end as it starts, before the application object (the
        /// toolkit's in the program, the headless host in batch runs and tests).
        WindowLayer,
        /// The toolkit's back end as it starts; the headless host leaves the seam's headless
        /// default in place, which is what batch runs and tests are to use.
        Toolkit,
        /// Nobody yet: the program has no implementation, the headless default answers.
        Nobody,
    };

    /// One seam: a lower folder's interface that a higher layer implements.
    struct TSeam
    {
        /// The interface (or, for the two older hooks, what is registered).
        const char* name;
        /// The implementing class and its folder; null while the program has none.
        const char* implementer;
        ERegistrar registrar;
        /// Whether an implementation is registered now.
        bool (*isRegistered)();
        /// Registers the application's implementation (Application rows only).
        void (*install)(CStartupServices& services, const TInputs& inputs);
        /// The commands that cannot work without an implementation: disabled while none is
        /// registered.
        std::span<const UINT> commands;
    };

    explicit CStartupServices(const TInputs& inputs);
    ~CStartupServices();
    CStartupServices(const CStartupServices&) = delete;
    CStartupServices& operator=(const CStartupServices&) = delete;

    /// Every seam of the program, in registration order.
    static std::span<const TSeam> GetSeams();
    /// False for a command that needs a seam with no registered implementation.
    static bool IsCommandServed(UINT id);

private:
    template <class Interface> void Register(Interface& instance);
    void RegisterCommands(EDocFeature feature, IDocCommandSet& set);
    /// Registers the command set of every feature (one row of the table): CEditToolCommands,
    /// CEditDialogCommands and CSettingsCommands (dialogs/editing), CPcbCommands (dialogs/pcb),
    /// CExchangeCommands (exchange/commands), CModelCheckWindow (dialogs/check),
    /// CConstructorCommands and CAppearanceCommands (dialogs/properties) and CSolverCommands
    /// (solver/run).
    static void RegisterCommandSets(CStartupServices& services, const TInputs& inputs);
    /// The table's rows by group, in registration order (GetSeams joins them).
    static std::span<const TSeam> GetHostSeams();
    static std::span<const TSeam> GetDialogSeams();
    static std::span<const TSeam> GetCommandAndWindowSeams();
    void Remember(std::function<void()> restore) { m_restore.push_back(std::move(restore)); }

    CObjectGridFactory m_gridFactory;
    CPreprocModelDataFactory m_preprocFactory;
    CPcbBoardAccess m_pcbBoardAccess;
    CPcbBoardPropsQuery m_pcbBoardProps;
    CProgressRunner m_progressRunner;
    CImportedBodies m_importedBodies;
    CConstraintFuncTable m_constraintTable;
    CAppStudyRunHost m_studyRunHost;
    CAppManipulatorHost m_manipulatorHost;
    CAppStatusText m_statusText;
    CAppModelCheckHost m_modelCheckHost;
    CLocaleNumberFormat m_numberFormat;
    CPropsDialogs m_propsDialogs;
    CPackageDialogs m_parametricDialogs;
    CPcbLayoutDialogs m_pcbLayoutDialogs;
    CDataCenterDialogs m_dataCenterDialogs;
    CConstructorDialogs m_constructorDialogs;
    CAppPropDialogHost m_propDialogHost;
    /// The application's recently used paintings, asked for when a dialog opens.
    CVisualPropsEditor m_visualPropsEditor;
    CPanelAlignView m_alignView;
    CProjectReportWriter m_projectReport;
    CAppDialogs m_appDialogs;
    CEditingDialogs m_editingDialogs;
    CAppMaterialsDialogHost m_materialsDialogHost;
    CRackClipboardImport m_rackImport;
    CModelExport m_modelExport;
    CHvacImportDialogs m_hvacImportDialogs;
    CTarrowConverter m_stepConverter;
    CEquipmentPainter2D m_equipmentPainter;
    CGlobalSettingsOpener m_globalSettings;
    CEnclosureDialogs m_enclosureDialogs;
    /// The equipment dialogs' library, over the application's data-centre library manager.
    CDCLibraryPicker m_dcLibraryPicker;
    /// The package dialog's library browser, over the application's IC packages libraries.
    CChipsLibraryBrowser m_chipsLibraryBrowser;
    /// The PCB components library file for its dialog.
    CAppPcbComponentsLibrary m_pcbComponentsLibrary;
    /// The board artwork import of the PCB layers panel.
    CAppArtworkImport m_artworkImport;
    /// The options and component type dialogs and the box reader of the DXF import.
    CAppDxfImport m_dxfImport;
    CEditToolDialogs m_editToolDialogs;
    CModelCheckWindow m_modelCheckWindow;
    CDocDialogs m_docDialogs;
    CGridSettingsSheets m_gridSettingsSheets;
    CSolverSettingsOpener m_solverSettings;
    CStudyDialogs m_studyDialogs;
    CEditToolCommands m_editToolCommands;
    CSettingsCommands m_settingsCommands;
    CPcbCommands m_pcbCommands;
    CExchangeCommands m_exchangeCommands;
    CEditDialogCommands m_editDialogCommands;
    CConstructorCommands m_constructorCommands;
    CAppearanceCommands m_appearanceCommands;
    CSolverCommands m_solverCommands;
    /// Puts back the registrations before ours, newest first.
    std::vector<std::function<void()>> m_restore;
};
