// Fuzz target: a PCB object's record as a project holds it (the group with its board group,
// the copper layers with their artwork, old packed traces, old boards), then the board's
// questions, the conversion of an old board and the coverage of a few boxes.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbObj.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    ObjRefHolder<CNewPcbObj> pcb;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.hcc";
        pcb = ObjRefHolder<CNewPcbObj>(
            static_cast<CNewPcbObj*>(ar.ReadObject(RUNTIME_CLASS(CNewPcbObj))));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    if (!pcb)
        return 0;
    pcb->ConvertOldBoard();
    (void)pcb->GetBoardThickness();
    (void)pcb->LayersFitBoard();
    (void)pcb->IsBoardFlat();
    (void)pcb->GetThermalModelKind();
    pcb->UpdateArtworkCoverage();
    pcb->UpdateLayerJouleHeat();
    pcb->UpdateBoardProperties();
    for (int i = 0; i < pcb->GetLayerCount(); ++i)
        if (const CNewPcbLayer* layer = pcb->GetLayer(i))
        {
            (void)layer->GetCoverageInBox(TBox2D({0.0, 0.0}, {0.1, 0.1}));
            (void)layer->GetCoverageInBox(TBox2D({-1e3, -1e3}, {1e3, 1e3}));
        }
    return 0;
}
