// The PCB components library and its manager.
#include "model/library/CPcbLib.h"

#include "foundation/CommandIds.h"

#include "platform/CArchive.h"
#include "platform/window/CCmdUI.h"

#include <stdexcept>
#include <string>

// Holds the PCB components in an object known here only as a CObject and by its registered class
// name. That name is looked up each time a content is created or read, and both fail when it is
// not registered. The manager makes the library for its host and reports changes and closing as
// update hints.
IMPLEMENT_DYNAMIC(CPcbLib, CSorvikLib)

namespace
{
const CRuntimeClass* ContentClass()
{
    return CRuntimeClass::FromName(kPcbCompsContainerClass);
}
} // namespace

CPcbLib::CPcbLib(ILibraryHost* host) : CSorvikLib(host)
{
}

CPcbLib::~CPcbLib() = default;

void CPcbLib::DeleteContent()
{
    // The container is deleted through CObject, whose destructor is virtual.
    m_content.reset();
}

void CPcbLib::CreateContent()
{
    const CRuntimeClass* cls = ContentClass();
    CObject* content = cls ? cls->CreateObject() : nullptr;
    // Thrown before m_content is touched; CSorvikLib::New has deleted the old content by then, so
    // the library is left without any.
    if (!content)
        throw std::logic_error(std::string("class not registered: ") + kPcbCompsContainerClass);
    m_content.reset(content);
}

void CPcbLib::Serialize(CArchive& ar)
{
    CSorvikLib::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_content.get());
        return;
    }
    // An unregistered class is an archive error here, so Open can fail as for an unreadable file.
    const CRuntimeClass* cls = ContentClass();
    if (!cls)
        ar.ThrowException(CArchiveException::badClass);
    std::unique_ptr<CObject> object(ar.ReadObject(cls));
    if (!object)
        ar.ThrowException(CArchiveException::genericException);
    m_content = std::move(object);
}

BEGIN_MESSAGE_MAP(CPcbLib::CUiManager, CSorvikLibUi)
    ON_COMMAND(ID_PCBLIB_NEW, OnNew)
    ON_COMMAND(ID_PCBLIB_OPEN, OnOpen)
    ON_COMMAND(ID_PCBLIB_CLOSE, OnClose)
    ON_COMMAND(ID_PCBLIB_SAVE, OnSave)
    ON_COMMAND(ID_PCBLIB_SAVE_AS, OnSaveAs)
    ON_UPDATE_COMMAND_UI(ID_PCBLIB_CLOSE, OnUpdateClose)
    ON_UPDATE_COMMAND_UI(ID_PCBLIB_SAVE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_PCBLIB_SAVE_AS, OnUpdateSaveAs)
END_MESSAGE_MAP()

CString& CPcbLib::CUiManager::GetLibraryPath()
{
    return m_host.GetLibraryPath(TLibraryKind::pcbComponents);
}

CSorvikLib* CPcbLib::CUiManager::CreateLibrary()
{
    return new CPcbLib(&m_host);
}

unsigned int CPcbLib::CUiManager::GetTextId(int index) const
{
    // Valid for index 0 to 6; the last two positions share one text.
    static constexpr unsigned int kIds[] = {546, 547, 705, 387, 389, 560, 560};
    return kIds[index];
}

void CPcbLib::CUiManager::OnLibraryChanged()
{
    m_host.UpdateAll(kHintPcbLibChanged);
}

void CPcbLib::CUiManager::OnLibraryClosing()
{
    m_host.UpdateAll(kHintPcbLibClosing);
}
