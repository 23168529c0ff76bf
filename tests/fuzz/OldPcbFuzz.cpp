// Fuzz target: the older parametric PCB as a project holds it (the object with its layout,
// board, cut-outs, layers, placements and their shared component types), then its build, the
// radiation of its small parts, its summary and the binding of its types to a project's.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/pcb/CPcbCompsContainer.h"
#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"
#include "objects/pcb/PcbReport.h"

#include "foundation/CUnitsTable.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    ObjRefHolder<CPcbObj> pcb;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.hcc";
        pcb = ObjRefHolder<CPcbObj>(static_cast<CPcbObj*>(ar.ReadObject(RUNTIME_CLASS(CPcbObj))));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    CPcbLayout* layout = pcb ? pcb->GetPcbLayout() : nullptr;
    if (!layout)
        return 0;
    pcb->Regenerate();
    const double threshold = 0.01;
    (void)layout->IsSmallRadiatingBody(&threshold);
    layout->SwitchOffSmallBodyRadiation(&threshold);
    CUnitsTable units;
    units.SetDefaults();
    (void)BuildPcbReport(pcb->GetName(), *layout, units);
    CPcbCompsContainer project;
    layout->MergeCompTypes(project);
    return 0;
}
