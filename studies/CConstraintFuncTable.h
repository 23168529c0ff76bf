// CConstraintFuncTable: the design studies' read-only table of constraint functions, one row
// per constraint-function id: its name's string id, whether the solver evaluates it and the
// solver's code for it. A function the solver evaluates can be asked of every node; the total
// mass (id 0) is computed by the objects that have one. Registered for the model with
// SetStudyConstraintTable.
#pragma once

#include "model/IStudyConstraintTable.h"

class CConstraintFuncTable : public IStudyConstraintTable
{
public:
    /// Number of rows (ids 0 .. count - 1).
    static int GetCount();
    /// String id of the function's name; 0 for an id without a row.
    static unsigned int GetNameId(int id);
    /// Whether the solver evaluates the function; false for -1 and ids without a row.
    static bool IsSolverConstraintFunc(int id);
    /// The objective-function id the solver computes for it; -1 for -1, ids without a row and
    /// functions the solver does not evaluate.
    static int GetSolverFuncCode(int id);

    bool IsSupportedByEveryNode(int type) const override { return IsSolverConstraintFunc(type); }
};
