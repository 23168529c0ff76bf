// CStartupServices: the one place where the modeller registers its implementations of the
// seams through which lower folders reach higher ones (the active document, the colours, the
// textures, the defaults of new documents, the built-in materials and the names of known
// fluids, the program log, object grids, PCB boards, study constraints, the application's ring
// of update listeners, the host of the documents' undo histories, the document commands' way
// to the application, the drags' snapping switches and confirmation, the dialog bases'
// services and the user's number format). Made by the application object at
// start-up; its end puts back what stood before, in reverse order.
//
// Seams registered elsewhere: the window host and message boxes (the toolkit back end, as it
// starts). Seams with no implementation yet keep their headless defaults: the visual-props,
// editing, property and enclosure dialogs, the PCB board values, the imported bodies, the
// progress runner and the preprocessed-data factory.
#pragma once

#include "app/CAppManipulatorHost.h"
#include "app/CLocaleNumberFormat.h"

#include "grid/CObjectGridFactory.h"
#include "objects/pcb/CPcbBoardAccess.h"
#include "studies/CConstraintFuncTable.h"

#include <functional>
#include <vector>

class CMaterialsContainer;
class IActiveDocumentSource;
class IColorLookupTable;
class IDefaultDocSettings;
class IDialogServices;
class IDocumentHost;
class IFontLookupTable;
class IMaterialNames;
class IProgramLog;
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
    };

    explicit CStartupServices(const TInputs& inputs);
    ~CStartupServices();
    CStartupServices(const CStartupServices&) = delete;
    CStartupServices& operator=(const CStartupServices&) = delete;

private:
    template <class Interface> void Register(Interface& instance);

    CObjectGridFactory m_gridFactory;
    CPcbBoardAccess m_pcbBoardAccess;
    CConstraintFuncTable m_constraintTable;
    CAppManipulatorHost m_manipulatorHost;
    CLocaleNumberFormat m_numberFormat;
    /// Puts back the registrations before ours, newest first.
    std::vector<std::function<void()>> m_restore;
};
