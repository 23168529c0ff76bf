// The placeholder node of the objects-manager pane.
#include "model/tree/CNodeObjDummy.h"

IMPLEMENT_DYNAMIC(CNodeObjDummy, CNodeObj)

CNodeObjDummy::CNodeObjDummy(int tag) : m_nTag(tag)
{
}

CNodeObj* CNodeObjDummy::Clone() const
{
    return new CNodeObjDummy(*this);
}
