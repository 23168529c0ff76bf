// Fuzz target: the record of a radial heat sink, a components array, an objects array, one
// of the fan kinds (blower, axial, crossflow), a hollow box, an inclined block or an LED as a
// project or a clipboard holds it (the parametric part with its generated parts, then the
// layout with the forms of older files), rebuilt from what was read and resized.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CCompArrayLayout.h"
#include "objects/parametric/CCompArrayObj.h"
#include "objects/parametric/CCrossflowFanObj.h"
#include "objects/parametric/CFanHubShroudObj.h"
#include "objects/parametric/CHollowBoxObj.h"
#include "objects/parametric/CInclinedObj.h"
#include "objects/parametric/CLedObj.h"
#include "objects/parametric/CObjArrayLayout.h"
#include "objects/parametric/CObjArrayObj.h"
#include "objects/parametric/CRadialHeatSinkLayout.h"
#include "objects/parametric/CRadialHeatSinkObj.h"

#include <exception>

namespace
{
/// Layouts whose rebuild stays small: a large but valid array only costs time.
bool IsSmall(const CObjLayout* layout)
{
    if (const auto* radial = dynamic_cast<const CRadialHeatSinkLayout*>(layout))
        return radial->FinCount <= 200;
    if (const auto* comps = dynamic_cast<const CCompArrayLayout*>(layout))
        return static_cast<long long>(comps->CountX) * comps->CountY * comps->CountZ <= 400;
    if (const auto* copies = dynamic_cast<const CObjArrayLayout*>(layout))
        return static_cast<long long>(copies->CountX) * copies->CountY * copies->CountZ <= 64;
    // The fan kinds, the hollow box and the LED build a fixed number of parts whatever their
    // lengths; the inclined block bounds its steps itself.
    return layout != nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    // The classes of the kinds, named so that the linker keeps them.
    (void)RUNTIME_CLASS(CRadialHeatSinkObj);
    (void)RUNTIME_CLASS(CBlowerObj);
    (void)RUNTIME_CLASS(CFanHubShroudObj);
    (void)RUNTIME_CLASS(CCrossflowFanObj);
    (void)RUNTIME_CLASS(CCompArrayObj);
    (void)RUNTIME_CLASS(CObjArrayObj);
    (void)RUNTIME_CLASS(CHollowBoxObj);
    (void)RUNTIME_CLASS(CInclinedObj);
    (void)RUNTIME_CLASS(CLedObj);
    fuzz::CInputFile file(data, size);
    ObjRefHolder<CParametricObj> object;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.hcc";
        object = ObjRefHolder<CParametricObj>(
            static_cast<CParametricObj*>(ar.ReadObject(RUNTIME_CLASS(CParametricObj))));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    if (!object)
        return 0;
    (void)object->GetSize();
    if (IsSmall(object->GetLayout()))
    {
        object->SetSize({0.5, 0.5, 0.3});
        object->Regenerate();
        object->SetSize({0.2, 0.2, 0.1});
        (void)object->GetSize();
    }
    return 0;
}
