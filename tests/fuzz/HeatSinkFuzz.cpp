// Fuzz target: a fin heat sink's record as a project or a clipboard holds it (the parametric
// part with its generated parts, then the layout with the forms of older files), rebuilt from
// what was read and resized.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    fuzz::CInputFile file(data, size);
    ObjRefHolder<CHeatSinkPinsObj> sink;
    try
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = "fuzz.hcc";
        sink = ObjRefHolder<CHeatSinkPinsObj>(
            static_cast<CHeatSinkPinsObj*>(ar.ReadObject(RUNTIME_CLASS(CHeatSinkPinsObj))));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    if (!sink)
        return 0;
    (void)sink->GetSize();
    const CHeatSinkPinsLayout* layout = sink->GetHeatSinkLayout();
    // A large but valid field of fins only costs time: the replay keeps to small ones.
    if (layout && static_cast<long long>(layout->FinsX) * layout->FinsY <= 400)
    {
        sink->Regenerate();
        sink->SetSize({0.2, 0.2, 0.1});
        (void)sink->GetSize();
    }
    return 0;
}
