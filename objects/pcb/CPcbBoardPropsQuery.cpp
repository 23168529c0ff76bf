// The board group's values, layers and vias as the model and the solver preparation ask them.
#include "objects/pcb/CPcbBoardPropsQuery.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbObj.h"

#include "model/props/CProps_THV.h"

#include "foundation/ObjRefHolder.h"

namespace
{
// Answers questions about a board group by taking the node as a board and, for all but
// GetBoardProps, going on to the PCB object that is its parent. When either step fails, the caller
// gets false, 0 or 0.0, or nothing is done. RefreshLayers is the one call that updates the PCB
// object, and the others do not call it, so a caller who needs refreshed layers must do so first.
const CNewPcbObj* OwnerOf(const CNewPcbBoardGrp& board)
{
    return board.GetParent() ? board.GetParent()->AsNewPcbObj() : nullptr;
}
} // namespace

bool CPcbBoardPropsQuery::GetBoardProps(const CNodeObj& boardGroup, TPcbBoardProps& props) const
{
    const CNewPcbBoardGrp* board = boardGroup.AsNewPcbBoardGrp();
    if (!board)
        return false;
    // The board fills the array in a fixed order: density, heat capacity, initial temperature.
    double values[3] = {};
    board->GetBoardProps(props.conductivity, values);
    props.density = values[0];
    props.heatCapacity = values[1];
    props.initialTemperature = values[2];
    return true;
}

int CPcbBoardPropsQuery::GetResolutionMode(const CNodeObj& boardGroup) const
{
    const CNewPcbBoardGrp* board = boardGroup.AsNewPcbBoardGrp();
    const CNewPcbObj* pcb = board ? OwnerOf(*board) : nullptr;
    // A result of 0 also stands for a node without a board or PCB object, so it does not prove
    // that a PCB object was found.
    return pcb ? pcb->GetThermalModelKind() : 0;
}

void CPcbBoardPropsQuery::RefreshLayers(CNodeObj& boardGroup) const
{
    CNewPcbBoardGrp* board = boardGroup.AsNewPcbBoardGrp();
    // The parent is looked up here directly, because OwnerOf returns a const object and the
    // updates below need one they can change.
    CNewPcbObj* pcb = board && board->GetParent() ? board->GetParent()->AsNewPcbObj() : nullptr;
    if (!pcb)
        return;
    pcb->UpdateArtworkCoverage();
    pcb->UpdateLayerJouleHeat();
}

bool CPcbBoardPropsQuery::GetBoardData(const CNodeObj& boardGroup, TPcbBoardData& data) const
{
    const CNewPcbBoardGrp* board = boardGroup.AsNewPcbBoardGrp();
    const CNewPcbObj* pcb = board ? OwnerOf(*board) : nullptr;
    // On this path data is left as the caller passed it.
    if (!pcb)
        return false;
    data.resolutionMode = pcb->GetThermalModelKind();
    data.viaModel = board->m_nConductionMode;
    const TPoint3D size = board->GetSize();
    data.size[0] = size.x;
    data.size[1] = size.y;
    data.size[2] = size.z;
    double density = 0.0;
    double heatCapacity = 0.0;
    // Density and heat capacity are needed only to make the call; the conductivity alone goes into
    // data.
    board->GetDielectricProps(data.dielectricConductivity, density, heatCapacity);
    if (const CProps_THV* held = board->GetViaProps())
    {
        // The plating and fill of a material row are filled in as the via props compute;
        // a copy computes so that the board's own values stay as they are.
        const ObjRefHolder<CProps_THV> via(static_cast<CProps_THV*>(held->Clone()));
        // The call is made for what it fills in on the copy, which is read below, so neutral
        // arguments and default board values are passed.
        via->ComputeEffectiveProps(1.0, 1.0, TPcbBoardProps());
        data.viaDiameter = via->GetViaDiameter();
        data.platingThickness = via->GetPlatingThickness();
        data.platingConductivity = via->GetPlatingConductivity();
        data.fillConductivity = via->GetFillConductivity();
        data.fillPercent = via->GetFillPercent();
        data.viaCount = via->GetViaCount();
    }
    // Vias and layers are cleared before they are filled, so the same data object can be used for
    // several boards without their entries piling up.
    data.vias.clear();
    for (const ImportedVia& via : board->GetImportedVias())
        data.vias.push_back({via.x, via.y, via.diameter});
    data.layers.clear();
    for (int i = 0; i < pcb->GetLayerCount(); ++i)
    {
        const CNewPcbLayer* layer = pcb->GetLayer(i);
        if (!layer)
        {
            // Kept in place, so that layer indexes stay those of the PCB object.
            data.layers.push_back({0.0, 0.0, 0.0, 0.0, 0.0});
            continue;
        }
        // The values are matched to the members by position, so their order must stay that of the
        // layer type in TPcbBoardData.
        data.layers.push_back({layer->m_dZ, layer->m_dThickness, layer->m_dConductivity,
                               layer->m_dArtworkArea, layer->m_dJouleHeat});
    }
    return true;
}

double CPcbBoardPropsQuery::GetLayerCoverage(const CNodeObj& boardGroup, int index,
                                             const TBox2D& box) const
{
    const CNewPcbBoardGrp* board = boardGroup.AsNewPcbBoardGrp();
    const CNewPcbObj* pcb = board ? OwnerOf(*board) : nullptr;
    const CNewPcbLayer* layer = pcb ? pcb->GetLayer(index) : nullptr;
    // A missing board, PCB object or layer counts as no coverage. The index is the one
    // GetBoardData uses, since that keeps a place for null layers.
    return layer ? layer->GetCoverageInBox(box) : 0.0;
}
