// CObjFuncInstance: one objective-function row of an optimiser study: the function, the
// object it is measured on, whether it is minimised or maximised and its weight.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

class CArchive;
class CNodeObj;

class CObjFuncInstance : public CObject
{
    DECLARE_SERIAL(CObjFuncInstance)

public:
    CObjFuncInstance() = default;

    /// Object, function (int32); sense (int32) and weight (double) from schema 1 on.
    void Serialize(CArchive& ar) override;
    /// Whether the row can be used; otherwise `message` says why (emptied when usable).
    [[nodiscard]] bool IsValid(CString& message) const;

    /// Not counted: the study drops the row when the node goes.
    CNodeObj* object = nullptr;
    /// Objective-function id; -1 none.
    int function = -1;
    /// 0 minimise, 1 maximise.
    int sense = 0;
    double weight = 1.0;
};
