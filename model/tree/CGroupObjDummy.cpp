// The placeholder group of the objects-manager pane.
#include "model/tree/CGroupObjDummy.h"

IMPLEMENT_DYNAMIC(CGroupObjDummy, CGroupObj)

CGroupObjDummy::CGroupObjDummy(int tag) : m_nTag(tag)
{
}

CNodeObj* CGroupObjDummy::Clone() const
{
    return new CGroupObjDummy(*this);
}
