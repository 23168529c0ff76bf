// IObjectEditDocument: what a property dialog needs of the document whose current object it
// edits: the change notice after an accepted edit, carrying the accepted values over to the
// other objects edited together (and giving them their saved state back), and the end of the
// object edit, committed or not. The project document implements it; a dialog without a
// document skips these steps.
#pragma once

#include "foundation/UpdateHints.h"

#include "platform/window/WinTypes.h"

#include <cstdint>

class CNodeObj;
class CObject;

class IObjectEditDocument
{
public:
    /// Tells the document's listeners about a change.
    virtual void NotifyUpdate(CObject* sender, std::uint64_t hint, CNodeObj* node) = 0;
    /// The other objects of the edit group take the first object's accepted settings.
    virtual void ApplyToSelectedObjects() = 0;
    /// The other objects of the edit group take their saved state back.
    virtual void RevertSelectedObjects() = 0;
    /// The property dialog of the current object ends; `commit` keeps its edit.
    virtual void EndCurrentObjectEdit(BOOL commit) = 0;

protected:
    IObjectEditDocument() = default;
    IObjectEditDocument(const IObjectEditDocument&) = default;
    IObjectEditDocument& operator=(const IObjectEditDocument&) = default;
    ~IObjectEditDocument() = default;
};
