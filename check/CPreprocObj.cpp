// The preprocessed component record.
#include "check/CPreprocObj.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

// Holds one component's record for the pair tests: its tree nodes, and a region that ResetRegion
// restores to the whole box before its pieces are mirrored into a plain list.
CPreprocObj::CPreprocObj() = default;

CPreprocObj::~CPreprocObj() = default;

void CPreprocObj::SetComponent(CCompObj* component)
{
    m_component.Assign(component);
}

void CPreprocObj::SetPcbObject(CNodeObj* pcbObject)
{
    m_pcbObject.Assign(pcbObject);
}

bool CPreprocObj::IsPackage() const
{
    // The walk starts at the component itself, so an enclosure object counts as well as whatever
    // is nested under it.
    for (const CNodeObj* node = GetComponent(); node; node = node->GetParent())
        if (node->AsEnclosureObj())
            return true;
    return false;
}

void CPreprocObj::ResetRegion()
{
    m_region.SetBox(m_box);
    for (std::uint32_t& mask : sliceMask)
        mask = ~0u;
    UpdatePieces();
}

void CPreprocObj::UpdatePieces()
{
    m_pieces.clear();
    for (const TBoxPiece& piece : m_region.GetPieces())
        m_pieces.push_back({piece.box, piece.flags});
}
