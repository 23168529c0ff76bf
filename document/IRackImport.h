// IRackImport: what the document's Rack Import command needs of the data-centre objects: the
// racks that tab-separated clipboard text (as a spreadsheet copies it) describes, built into a
// new group. The data-centre objects register it; headless, no text holds a rack.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"
#include "platform/TRegistry.h"

class CGroupObj;
class IModelDocument;

class IRackImport
{
public:
    /// The group of racks the text describes, named uniquely among the children of
    /// `treeRoot`; empty when the text is invalid or holds no rack, with `errorPlace` the
    /// position to name in the message (empty when there is none).
    virtual ObjRefHolder<CGroupObj> ImportRacks(const CString& text, const CGroupObj* treeRoot,
                                                IModelDocument* document,
                                                CString& errorPlace) = 0;

protected:
    IRackImport() = default;
    IRackImport(const IRackImport&) = default;
    IRackImport& operator=(const IRackImport&) = default;
    ~IRackImport() = default;
};

/// Headless: no text holds a rack.
template <> IRackImport& TRegistry<IRackImport>::Headless();
