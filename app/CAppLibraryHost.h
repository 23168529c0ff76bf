// CAppLibraryHost: the application's side of the user libraries (objects, PCB components,
// materials): their remembered paths in the profile, the undo settings, the private temporary
// folder, the version written into library files, the change notices, and the current
// document's selection that the objects library's undo keeps. The document's undo history
// asks it for the same undo settings and folder, and for the open objects library.
#pragma once

#include "document/IUndoHost.h"

#include "model/library/ILibraryHost.h"

class CAppObj;

class CAppLibraryHost : public ILibraryHost, public IUndoHost
{
public:
    explicit CAppLibraryHost(CAppObj& app) : m_app(app) {}

    void UpdateAll(std::uint64_t hint) override;
    CString& GetLibraryPath(TLibraryKind kind) override;
    /// The project's undo settings hold for the objects library too.
    bool IsUndoEnabled() const override;
    int GetMaxUndoLevels() const override;
    CString GetTempFolder() const override;
    CObjLib* GetOpenObjLib() const override;
    CString GetVersionText() const override;

    CNodeObj* GetSelectionNode(int index) const override;
    int GetNodeTree(const CNodeObj* node) const override;
    void RestoreSelection(const TLibSelectionRef* refs) override;

    /// The document has no objects-library mode yet: never in it.
    bool IsObjectsLibraryMode() const override { return false; }
    void SelectModelRoot() override;

    /// Opens the synchronisation dialog on the active document when it finds outdated
    /// copies, and marks the document as synchronising; the waiting command runs when it
    /// closes.
    bool OfferToSynchronization(int mode) override;
    bool CanSynchronize() override;

private:
    CAppObj& m_app;
};
