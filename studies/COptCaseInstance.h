// COptCaseInstance: one parameter row of a design study: which property of which model object
// is varied, and the user parameter whose values it takes.
#pragma once

#include "studies/CCmdParameter.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CObject.h"
#include "platform/CString.h"

class CArchive;
class CNodeObj;

class COptCaseInstance : public CObject
{
    DECLARE_SERIAL(COptCaseInstance)

public:
    COptCaseInstance() = default;
    COptCaseInstance(const COptCaseInstance&) = delete;
    COptCaseInstance& operator=(const COptCaseInstance&) = delete;

    /// Object (a reference), property (int32), parameter (a reference).
    void Serialize(CArchive& ar) override;

    /// The varied model object; not counted: the study drops the row when the node goes.
    CNodeObj* GetObject() const { return m_pObject; }
    void SetObject(CNodeObj* object) { m_pObject = object; }
    void ClearObject() { m_pObject = nullptr; }
    /// Parameter-type id of the varied property; -1 none.
    int GetProperty() const { return m_nProperty; }
    void SetProperty(int property) { m_nProperty = property; }
    CCmdParameter* GetParameter() const { return m_pParameter.Get(); }
    /// Takes a reference to the new parameter before giving back the old one's.
    void SetParameter(CCmdParameter* parameter) { m_pParameter.Assign(parameter); }
    void ReleaseParameter() { m_pParameter.Clear(); }

    /// Whether the row can be used; otherwise `message` says why (emptied when usable). The
    /// parameter's quantity must be the property's before the object is asked.
    [[nodiscard]] bool IsValid(CString& message) const;

private:
    CNodeObj* m_pObject = nullptr;
    int m_nProperty = -1;
    ObjRefHolder<CCmdParameter> m_pParameter;
};
