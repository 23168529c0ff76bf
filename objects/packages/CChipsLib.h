// CChipsLib: one IC packages library: the root folder of its tree, its name (the file path once
// it has a file), whether it has a file and unsaved changes, and its .scl file. It has no
// archive class of its own: the file holds the root's folder body alone.
#pragma once

#include "objects/packages/CChipsBrowserNode.h"

#include "model/library/TLibRoot.h"

class CChipsLib : public TLibRoot<CChipsBrowserNode_Dir>
{
public:
    /// A library named `name`: capacity -1 keeps it writable and reserves nothing.
    CChipsLib(const CString& name, int capacity, int readOnly)
        : TLibRoot<CChipsBrowserNode_Dir>(name, capacity, readOnly)
    {
    }
};
