// Fuzz target: an IC package's record as a project or a clipboard holds it (the parametric part
// with its generated parts, then the package layout in its current or an older form), rebuilt
// from what was read and resized.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout.h"
#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CChipObjLayout_Dip.h"
#include "objects/packages/CChipObjLayout_Qfp.h"
#include "objects/packages/CChipObjLayout_TO2.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    ObjRefHolder<CChipObj> package;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.hcc";
        package = ObjRefHolder<CChipObj>(
            static_cast<CChipObj*>(ar.ReadObject(RUNTIME_CLASS(CChipObj))));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    if (!package)
        return 0;
    (void)package->GetSize();
    CChipObjLayout* layout = package->GetChipLayout();
    // A compact package would start the resistor-network solver, and a large but valid ball
    // matrix only costs time: the replay builds small detailed ones only.
    const auto* bga = dynamic_cast<const CChipObjLayout_Bga*>(layout);
    const auto* dip = dynamic_cast<const CChipObjLayout_Dip*>(layout);
    const auto* qfp = dynamic_cast<const CChipObjLayout_Qfp*>(layout);
    const auto* to = dynamic_cast<const CChipObjLayout_TO2*>(layout);
    const bool small = (!bga || static_cast<long long>(bga->BallsAcross) * bga->BallsAlong <= 400) &&
                       (!dip || dip->LeadCount <= 400) && (!qfp || qfp->LeadCount <= 400) &&
                       (!to || to->LeadCount <= 400);
    if (layout && layout->CompactFlag == 0 && small)
    {
        package->Regenerate();
        package->SetSize({0.02, 0.02, 0.003});
    }
    return 0;
}
