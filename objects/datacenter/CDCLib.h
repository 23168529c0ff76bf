// CDCLib: one data-centre library: the root folder of its tree, its name (the file path once it
// has a file), whether it has a file and unsaved changes, and its .dcl file. It has no archive
// class of its own: the file holds the root's folder body alone.
#pragma once

#include "objects/datacenter/CDCLibNode.h"

#include "model/library/TLibRoot.h"

class CDCLib : public TLibRoot<CDCLibDir>
{
public:
    /// A library named `name`: capacity -1 keeps it writable and reserves nothing.
    CDCLib(const CString& name, int capacity, int readOnly)
        : TLibRoot<CDCLibDir>(name, capacity, readOnly)
    {
    }
};
