// The user libraries' view of the application and of its current document.
#include "app/CAppLibraryHost.h"

#include "app/CAppObj.h"

#include "dialogs/editing/CChangeObjectsPropertiesDlg.h"
#include "document/CSorvikDoc.h"

#include "model/ActiveDocument.h"
#include "model/tree/CGroupObj.h"

#include <memory>

// Gives the user libraries access to the application's settings, temporary folder, open object
// library and current document. Selection calls work on the application's current document, while
// synchronisation works on the active one, and the two can differ. Restoring a selection ends with
// an update to all views. Synchronisation is probed with CanSynchronize and started with
// OfferToSynchronization, both of which need a document with an object library root.
void CAppLibraryHost::UpdateAll(std::uint64_t hint)
{
    m_app.UpdateAll(nullptr, hint, nullptr);
}

// The reference leads into the profile itself, so assigning to it changes the stored path. Any
// kind other than objects and pcbComponents gets the materials path.
CString& CAppLibraryHost::GetLibraryPath(TLibraryKind kind)
{
    CAppProfile& profile = m_app.GetProfile();
    switch (kind)
    {
    case TLibraryKind::objects:
        return profile.m_strObjectsLibrary;
    case TLibraryKind::pcbComponents:
        return profile.m_strPcbComponentsLibrary;
    default:
        return profile.m_strMaterialsLibrary;
    }
}

bool CAppLibraryHost::IsUndoEnabled() const
{
    return GetMaxUndoLevels() > 0;
}

int CAppLibraryHost::GetMaxUndoLevels() const
{
    return m_app.GetProfile().m_misc.nUndoDepth;
}

CString CAppLibraryHost::GetTempFolder() const
{
    return m_app.GetTempFolder();
}

CObjLib* CAppLibraryHost::GetOpenObjLib() const
{
    return m_app.GetObjLib();
}

CString CAppLibraryHost::GetVersionText() const
{
    return m_app.GetOwnVersionText();
}

CNodeObj* CAppLibraryHost::GetSelectionNode(int index) const
{
    const CSorvikDoc* const document = m_app.GetCurrentDocument();
    if (!document)
        return nullptr;
    switch (index)
    {
    case kSelCurrentObject:
        return document->GetCurrentObject();
    case kSelWorkingRoot:
        return document->GetShownRoot();
    default:
        return nullptr;
    }
}

int CAppLibraryHost::GetNodeTree(const CNodeObj* node) const
{
    const CSorvikDoc* const document = m_app.GetCurrentDocument();
    // Tree code 0 stands for both no document and no node.
    return document && node ? document->GetNodeTree(node) : 0;
}

void CAppLibraryHost::RestoreSelection(const TLibSelectionRef* refs)
{
    // A current object that the restored library no longer has falls back to the model root,
    // never to a node that was deleted with the old content.
    if (CSorvikDoc* const document = m_app.GetCurrentDocument())
    {
        CNodeObj* const current = refs[kSelCurrentObject].node;
        if (current)
            document->SetCurrentObject(current);
        else if (refs[kSelCurrentObject].treeCode == kTreeLibrary)
            document->SetCurrentObject(document->GetModelRoot());
    }
    // The views are told even without a current document, since the library content has changed
    // either way.
    UpdateAll(kHintObjLibRestored);
}

void CAppLibraryHost::SelectModelRoot()
{
    if (CSorvikDoc* const document = m_app.GetCurrentDocument())
        document->SetCurrentObject(document->GetModelRoot());
}

namespace
{
/// The document the synchronisation works on: the main window's active one.
CSorvikDoc* SynchronizedDocument()
{
    // The cast gives null both for no active document and for one of another type, so callers need
    // a single test.
    return dynamic_cast<CSorvikDoc*>(GetActiveSorvikDoc());
}
} // namespace

bool CAppLibraryHost::OfferToSynchronization(int mode)
{
    CSorvikDoc* const document = SynchronizedDocument();
    if (!document || !document->GetObjLibRoot())
        return false;
    auto dialog =
        std::make_unique<CChangeObjectsPropertiesDlg>(*document, mode, &m_app.GetObjLibUi());
    // If the window cannot be created, the unique_ptr still owns the dialog and destroys it.
    if (!dialog->Create())
        return false;
    // The window owns itself until it closes.
    (void)dialog.release();
    // Set only once the window exists, so a failed start does not leave the document marked as
    // synchronising.
    document->SetSynchronizing(true);
    return true;
}

bool CAppLibraryHost::CanSynchronize()
{
    CSorvikDoc* const document = SynchronizedDocument();
    if (!document || !document->GetObjLibRoot())
        return false;
    // The dialog object serves only to search for pairs here; its window is never created, and it
    // is destroyed on return.
    CChangeObjectsPropertiesDlg probe(*document, CChangeObjectsPropertiesDlg::kNoAction);
    return probe.FindPairs();
}
