// The older board: geometry and material, their defaults, copies and archive form.
#include "objects/pcb/CPcbBoard.h"

#include "objects/pcb/PcbArchive.h"

#include "platform/CArchive.h"

// Handles geometry and material as two separately owned parts, either of which may be missing and
// then stays missing in a copy. Setting defaults replaces both, so pointers to the earlier parts
// become invalid.
IMPLEMENT_SERIAL(CPcbBoard, CObject, 1)

CPcbBoard::CPcbBoard() = default;

CPcbBoard::CPcbBoard(const CPcbBoard& other) : CObject()
{
    if (other.Geom)
        Geom = std::make_unique<CPcbBoardGeom>(*other.Geom);
    if (other.Props)
        Props = std::make_unique<CPcbBoardProps>(*other.Props);
}

CPcbBoard::~CPcbBoard() = default;

void CPcbBoard::SetDefaults(double size)
{
    Geom = std::make_unique<CPcbBoardGeom>();
    Geom->SetDefaults(size);
    Props = std::make_unique<CPcbBoardProps>();
}

void CPcbBoard::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(Geom.get());
        ar.WriteObject(Props.get());
        return;
    }
    // Must follow the writing order above, geometry before material.
    Geom = ReadOwned<CPcbBoardGeom>(ar);
    Props = ReadOwned<CPcbBoardProps>(ar);
}
