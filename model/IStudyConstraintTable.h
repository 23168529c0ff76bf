// IStudyConstraintTable: the design studies' table of constraint types as far as the model
// asks it: whether every node supports a type (the temperatures and pressures the solver
// evaluates), as opposed to types that only some objects compute themselves (the total mass).
// The studies layer registers the table; without it no type is supported by every node.
#pragma once

#include "platform/TRegistry.h"

class IStudyConstraintTable
{
public:
    /// The table's flag for the type; false for a type the table does not have.
    virtual bool IsSupportedByEveryNode(int type) const = 0;

protected:
    IStudyConstraintTable() = default;
    IStudyConstraintTable(const IStudyConstraintTable&) = default;
    IStudyConstraintTable& operator=(const IStudyConstraintTable&) = default;
    ~IStudyConstraintTable() = default;
};

/// Headless: no type is supported by every node.
template <> IStudyConstraintTable& TRegistry<IStudyConstraintTable>::Headless();

/// Whether every node supports the constraint type: the registered table's flag; false for -1
/// and while no table is registered.
bool IsConstraintSupportedByEveryNode(int type);
