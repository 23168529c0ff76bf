// CPcbBoard: the board of an older parametric PCB: its geometry and its material, both owned.
#pragma once

#include "objects/pcb/CPcbBoardGeom.h"
#include "objects/pcb/CPcbBoardProps.h"

#include "platform/CObject.h"

#include <memory>

class CPcbBoard : public CObject
{
    DECLARE_SERIAL(CPcbBoard)

public:
    CPcbBoard();
    /// A deep copy of both parts.
    CPcbBoard(const CPcbBoard& other);
    CPcbBoard& operator=(const CPcbBoard&) = delete;
    ~CPcbBoard() override;

    /// New geometry of the size (CPcbBoardGeom::SetDefaults) and new default material.
    void SetDefaults(double size);

    /// The geometry, then the material, as objects.
    void Serialize(CArchive& ar) override;

    std::unique_ptr<CPcbBoardGeom> Geom;
    std::unique_ptr<CPcbBoardProps> Props;
};
