// IModelDocument: what the model objects need of the project document that holds them. The
// document (a higher layer) implements it; model code reaches the active document through
// GetActiveSorvikDoc and treats a missing one as "no document": it does nothing, or answers
// false or an empty result.
#pragma once

#include "model/IGlobalSettings.h"
#include "model/NodeTreeCodes.h"

#include "foundation/UpdateHints.h"

#include "platform/CString.h"

#include <cstdint>

class CGroupObj;
class CNodeObj;
class CObject;

class IModelDocument
{
public:
    /// The model root (the package); null while the document has none. A document may answer
    /// with the package's own class.
    virtual CGroupObj* GetModelRoot() const = 0;
    /// kTreeModel when the node is the model root or below it, kTreeComponents the
    /// components-tree root or below it, kTreeLibrary the open objects library's content root
    /// or below it; kTreeNone otherwise (also for null).
    virtual int GetNodeTree(const CNodeObj* node) const = 0;
    /// Set while a new document is being set up (added nodes then keep their identifiers).
    virtual bool IsSettingUp() const = 0;
    /// Whether the document's room settings make it a data-centre room model.
    virtual bool IsRoomModel() const = 0;
    /// Removes and makes again the floor and ceiling of the room model (after the model's size
    /// changed).
    virtual void CreateRoomFloorAndCeiling() = 0;
    /// Length below which the enclosure's clipping treats a coordinate as 0.
    virtual double GetLengthTolerance() const = 0;
    /// The project's minimum object size; false when the document has no project settings.
    virtual bool GetMinObjectSize(double& size) const = 0;
    /// Whether the solver settings select a transient (time-dependent) run.
    virtual bool IsTransient() const = 0;
    /// The global physics settings; null while the document has none.
    virtual const IGlobalSettings* GetGlobalSettings() const = 0;
    /// The ambient temperature of the document's global settings (K); false, leaving
    /// `temperature` alone, when the document has no global settings.
    bool GetAmbientTemperature(double& temperature) const
    {
        const IGlobalSettings* settings = GetGlobalSettings();
        if (!settings)
            return false;
        temperature = settings->GetTemperature();
        return true;
    }
    /// The index among the model's temperature probes (gauges not counted) of the node at
    /// `path` below the model root; -1 for an empty path, a path naming no node and a node that
    /// is no probe.
    virtual int GetProbeIndex(const CString& path) = 0;
    /// The folder of the project file, with its closing separator; empty for a project that
    /// was never saved. Relative file names that sets keep are relative to it.
    virtual const CString& GetFolder() const = 0;
    /// The text that heads the file name of a new submodel; may be empty.
    virtual CString GetSubmodelNameText() const = 0;
    /// `name` made unique among the file names of the submodels in the model: the first free
    /// "-%d" number goes between the name and its extension. True when `unique` holds the
    /// result (`name` itself when it is unique already).
    virtual bool MakeUniqueSubmodelFileName(const CString& name, CString& unique) const = 0;

    /// Sends the hint bits to the document's listeners, or, while an update batch is open,
    /// gathers them until the batch closes.
    virtual void NotifyUpdate(CObject* sender, std::uint64_t hint, CNodeObj* node) = 0;
    /// Opens a level of gathered hints.
    virtual void BeginUpdateBatch() = 0;
    /// Closes a level; with `notify` the gathered bits are sent when the last level closes.
    virtual void EndUpdateBatch(bool notify) = 0;
    /// Sets or clears the disabled flag over the node's subtree and notifies.
    virtual void SetNodeDisabled(CNodeObj* node, bool disable) = 0;
    /// What a click on the node selects: its outermost ancestor group that is a closed
    /// assembly (collapsed, without NODE_DROP_INSIDE), else the node itself.
    virtual CNodeObj* GetSelectableAncestor(CNodeObj* node) const = 0;

protected:
    IModelDocument() = default;
    IModelDocument(const IModelDocument&) = default;
    IModelDocument& operator=(const IModelDocument&) = default;
    ~IModelDocument() = default;
};
