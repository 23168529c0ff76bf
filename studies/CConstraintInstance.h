// CConstraintInstance: one constraint row of an optimiser study: a function of an object that
// must stay at most, equal to or at least a limit.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

class CArchive;
class CNodeObj;

class CConstraintInstance : public CObject
{
    DECLARE_SERIAL(CConstraintInstance)

public:
    CConstraintInstance() = default;

    /// Object, function (int32), kind (int32), limit (double).
    void Serialize(CArchive& ar) override;
    /// Whether the row can be used; otherwise `message` says why (emptied when usable).
    [[nodiscard]] bool IsValid(CString& message) const;

    /// Not counted: the study drops the row when the node goes.
    CNodeObj* object = nullptr;
    /// Constraint-function id; -1 none.
    int function = -1;
    /// 0 value at most the limit, 1 equal to it, 2 at least the limit.
    int kind = 0;
    double limit = 0.0;
};
