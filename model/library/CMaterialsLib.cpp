// The materials library and its manager.
#include "model/library/CMaterialsLib.h"

#include "model/materials/CMaterialsContainer.h"

#include "foundation/CommandIds.h"

#include "platform/CArchive.h"
#include "platform/window/CCmdUI.h"

// Keeps the materials container as the one content object of a library file. The base class drives
// New, Open and Save and calls back here to delete, create or serialize the content. The manager
// creates the library for its host and sends the same update hint after a change and after a save.
IMPLEMENT_DYNAMIC(CMaterialsLib, CSorvikLib)

CMaterialsLib::CMaterialsLib(ILibraryHost* host) : CSorvikLib(host)
{
}

// Defined here because deleting the content needs the complete container type, which the header
// only declares.
CMaterialsLib::~CMaterialsLib() = default;

void CMaterialsLib::DeleteContent()
{
    m_content.reset();
}

void CMaterialsLib::CreateContent()
{
    m_content = std::make_unique<CMaterialsContainer>();
}

void CMaterialsLib::Serialize(CArchive& ar)
{
    CSorvikLib::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_content.get());
        return;
    }
    // Held by a local pointer until the null check has passed, so a failed read leaves m_content
    // as it was.
    std::unique_ptr<CObject> object(ar.ReadObject(RUNTIME_CLASS(CMaterialsContainer)));
    if (!object)
        ar.ThrowException(CArchiveException::genericException);
    m_content.reset(static_cast<CMaterialsContainer*>(object.release()));
}

BEGIN_MESSAGE_MAP(CMaterialsLib::CUiManager, CSorvikLibUi)
    ON_COMMAND(ID_MATLIB_NEW, OnNew)
    ON_COMMAND(ID_MATLIB_OPEN, OnOpen)
    ON_COMMAND(ID_MATLIB_SAVE, OnSave)
    ON_COMMAND(ID_MATLIB_SAVE_AS, OnSaveAs)
    ON_UPDATE_COMMAND_UI(ID_MATLIB_SAVE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_MATLIB_SAVE_AS, OnUpdateSaveAs)
END_MESSAGE_MAP()

CString& CMaterialsLib::CUiManager::GetLibraryPath()
{
    return m_host.GetLibraryPath(TLibraryKind::materials);
}

CSorvikLib* CMaterialsLib::CUiManager::CreateLibrary()
{
    return new CMaterialsLib(&m_host);
}

unsigned int CMaterialsLib::CUiManager::GetTextId(int index) const
{
    // Valid for index 0 to 6; the last two positions share one text.
    static constexpr unsigned int kIds[] = {544, 545, 704, 380, 382, 559, 559};
    return kIds[index];
}

void CMaterialsLib::CUiManager::OnLibraryChanged()
{
    m_host.UpdateAll(kHintMaterialsLibChanged);
}

void CMaterialsLib::CUiManager::OnLibrarySaved()
{
    m_host.UpdateAll(kHintMaterialsLibChanged);
}
