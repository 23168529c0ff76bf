// ISettingsDocument: what the settings objects of a project need of the document that owns
// them (the model's size, the preprocessed model, the project's path and the current object).
// The project document implements it. Settings loaded from an archive find their owner through
// the archive's document pointer; without one (tools that read settings alone) they have no
// owner and the operations that need it do nothing.
#pragma once

#include "platform/CString.h"

class CArchive;
class CDocument;
class CNodeObj;
class CTransform;
class TBox3D;

class ISettingsDocument
{
public:
    /// The largest absolute component of the model root's size.
    virtual double GetLargestModelDimension() const = 0;
    /// The count of active fans of the model's preprocessed data, brought up to date; false
    /// when the document has no preprocessed data.
    virtual bool GetActiveFanCount(int& count) const = 0;
    /// The bounding box of the package's interior; false when there is none.
    virtual bool GetInteriorBox(TBox3D& box) const = 0;
    /// The characteristic size of the preprocessed model.
    virtual double GetModelScale() const = 0;

    /// A partial file name completed from the project file's path: empty gives the project
    /// path, an extension alone the project stem with it, a bare name the project folder with
    /// it, anything else unchanged.
    virtual CString CompleteProjectPath(const CString& name) const = 0;
    /// The shortest tail of a path that differs from the project file's path: the extension
    /// when the stems match, the file name when the folders match, else the whole path.
    virtual CString GetProjectPathTail(const CString& path) const = 0;

    /// The node's placement relative to the shown root; false when it is not below it.
    virtual bool GetTransformInShownRoot(const CNodeObj* node, CTransform& transform) const = 0;
    virtual CNodeObj* GetCurrentObject() const = 0;
    /// Makes the node current with refresh, tree switch and notification.
    virtual void SetCurrentObject(CNodeObj* node) = 0;
    /// Gives the current object a new placement in the shown root as one undoable edit.
    virtual void SetCurrentObjectPlacement(const CTransform& placement) = 0;

protected:
    ISettingsDocument() = default;
    ISettingsDocument(const ISettingsDocument&) = default;
    ISettingsDocument& operator=(const ISettingsDocument&) = default;
    ~ISettingsDocument() = default;
};

/// The owner of settings being loaded: the archive's document when it is a settings document;
/// null without one.
ISettingsDocument* GetArchiveSettingsDocument(const CArchive& ar);
