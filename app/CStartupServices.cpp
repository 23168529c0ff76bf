// Registration of the seams' implementations at start-up.
#include "app/CStartupServices.h"

#include "document/CSorvikDoc.h"
#include "document/IDocumentHost.h"
#include "document/IManipulatorHost.h"
#include "document/IMaterialNames.h"
#include "document/IProgramLog.h"
#include "document/IUndoHost.h"

#include "model/ActiveDocument.h"
#include "model/IDefaultDocSettings.h"
#include "model/IObjectGrid.h"
#include "model/IPcbBoardAccess.h"
#include "model/IStudyConstraintTable.h"
#include "model/looks/IColorLookupTable.h"
#include "model/looks/ITextureLookup.h"
#include "model/materials/MaterialNameLookup.h"

#include "views/IFontLookupTable.h"

#include "ui/IDialogServices.h"

#include "platform/TRegistry.h"

template <class Interface> void CStartupServices::Register(Interface& instance)
{
    Interface* const previous = TRegistry<Interface>::Set(&instance);
    m_restore.push_back([previous] { TRegistry<Interface>::Set(previous); });
}

CStartupServices::CStartupServices(const TInputs& inputs)
{
    Register<IActiveDocumentSource>(inputs.activeDocument);
    Register<const IColorLookupTable>(inputs.colors);
    Register<const IFontLookupTable>(inputs.fonts);
    Register<const IDefaultDocSettings>(inputs.newDocumentDefaults);
    Register<ITextureLookup>(inputs.textures);
    Register<const IMaterialNames>(inputs.materialNames);
    Register<const IUndoHost>(inputs.undoHost);
    Register<IProgramLog>(inputs.programLog);
    Register<IDocumentHost>(inputs.documentHost);
    Register<IDialogServices>(inputs.dialogServices);
    const CMaterialsContainer* const previousMaterials =
        SetBuiltInMaterials(&inputs.builtInMaterials);
    m_restore.push_back([previousMaterials] { SetBuiltInMaterials(previousMaterials); });
    Register<IObjectGridFactory>(m_gridFactory);
    Register<IPcbBoardAccess>(m_pcbBoardAccess);
    Register<IStudyConstraintTable>(m_constraintTable);
    Register<IManipulatorHost>(m_manipulatorHost);
    Register<const IUserNumberFormat>(m_numberFormat);
    IUpdateListener* const previous =
        CSorvikDoc::SetApplicationListener(&inputs.applicationListener);
    m_restore.push_back([previous] { CSorvikDoc::SetApplicationListener(previous); });
}

CStartupServices::~CStartupServices()
{
    for (auto it = m_restore.rbegin(); it != m_restore.rend(); ++it)
        (*it)();
}
