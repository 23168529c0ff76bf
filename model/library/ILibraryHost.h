// ILibraryHost: what the user libraries and their managers need of the application and of the
// project document above them: update hints, the remembered library paths, the undo settings,
// the temporary folder, the program's version text, the document's selection kept in the
// objects library's undo snapshots, and the objects-library synchronisation dialog.
#pragma once

#include "model/NodeTreeCodes.h"

#include "foundation/UpdateHints.h"

#include "platform/CString.h"

#include <cstdint>

class CNodeObj;

/// Which library a manager drives.
enum class TLibraryKind
{
    objects,
    materials,
    pcbComponents,
};

/// One of the document's three selection references as an undo snapshot keeps it: the node's
/// path inside the library content (empty when it lies elsewhere), its tree code, and on
/// reading the node found by that path (null when none).
struct TLibSelectionRef
{
    CString path;
    int treeCode = 0;
    CNodeObj* node = nullptr;
};

/// The document's selection references in the order the snapshot keeps them.
enum TLibSelectionIndex
{
    kSelCurrentObject = 0,
    kSelWorkingRoot = 1,
    kSelComponentsNode = 2,
    kSelCount = 3,
};

class ILibraryHost
{
public:
    /// Sends the update hint to the current document's listener and every registered one.
    virtual void UpdateAll(std::uint64_t hint) = 0;
    /// The remembered file path of the library kind, kept between runs.
    virtual CString& GetLibraryPath(TLibraryKind kind) = 0;

    /// Whether edits keep an undo history, and how many levels at most.
    virtual bool IsUndoEnabled() const = 0;
    virtual int GetMaxUndoLevels() const = 0;
    /// The application's temporary folder (with a trailing separator).
    virtual CString GetTempFolder() const = 0;
    /// The running program's version as written into file headers (10 characters).
    virtual CString GetVersionText() const = 0;

    /// The document's selection reference `index` (TLibSelectionIndex); null when none.
    virtual CNodeObj* GetSelectionNode(int index) const = 0;
    /// The document's tree code of a node (3 inside the objects library's content).
    virtual int GetNodeTree(const CNodeObj* node) const = 0;
    /// Puts back the selection read from a snapshot (kSelCount entries) and tells the
    /// document that the library content was restored.
    virtual void RestoreSelection(const TLibSelectionRef* refs) = 0;

    /// Whether the document is in its objects-library mode; and leaving it by selecting the
    /// model root, before the objects library closes.
    virtual bool IsObjectsLibraryMode() const = 0;
    virtual void SelectModelRoot() = 0;

    /// Offers an objects-library command (mode: 0 Close, 1 New, 2 Save, 3 Save As, 4 Open,
    /// -1 Synchronize only) to the synchronisation dialog. True when the dialog opened and
    /// will run the command when it closes; false when the command is to run now.
    virtual bool OfferToSynchronization(int mode) = 0;
    /// Whether the synchronisation dialog would find objects to pair.
    virtual bool CanSynchronize() = 0;

protected:
    ILibraryHost() = default;
    ILibraryHost(const ILibraryHost&) = default;
    ILibraryHost& operator=(const ILibraryHost&) = default;
    ~ILibraryHost() = default;
};
