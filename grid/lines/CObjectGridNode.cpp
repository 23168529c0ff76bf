// A grid line of an object grid.
#include "grid/lines/CObjectGridNode.h"

#include "grid/lines/CObjectGridAxis.h"

#include "platform/CArchive.h"

// Stores a grid line as its coordinate and then its axis, and reads them in that order.
IMPLEMENT_SERIAL(CObjectGridNode, CObject, VERSIONABLE_SCHEMA | 0)

void CObjectGridNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_coordinate;
        ar.WriteObject(m_pOwner);
        return;
    }
    ar >> m_coordinate;
    // The axis compares this owner with itself after reading and refuses the line on a mismatch.
    m_pOwner = static_cast<CObjectGridAxis*>(ar.ReadReferenceBack(RUNTIME_CLASS(CObjectGridAxis)));
}
