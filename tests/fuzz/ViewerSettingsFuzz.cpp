// Fuzz target: the viewer's settings records as its profile holds them. The first byte picks
// the class (or the old inline model-view form); the rest is the stored value, read as the
// profile reads it and, when it reads, written and read back again.
#include "tests/fuzz/FuzzSupport.h"

#include "viewer/app/CFrameLayout.h"
#include "viewer/app/CImageSize.h"
#include "viewer/app/CMiscSettings.h"
#include "viewer/app/CModelViewSettings.h"
#include "viewer/app/CReportSettings.h"
#include "viewer/app/CSectionViewSettings.h"
#include "viewer/app/CStreamtraceSettings.h"
#include "viewer/app/CTexturesSettings.h"
#include "viewer/app/CViewLayout.h"
#include "viewer/app/CXyPlotViewSettings.h"

#include "foundation/ProfileHelpers.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || fuzz::IsTooLarge(size))
        return 0;
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CModelViewSettings),
        RUNTIME_CLASS(CSectionViewSettings),
        RUNTIME_CLASS(CXyPlotViewSettings),
        RUNTIME_CLASS(CMiscSettings),
        quenvale::CTexturesSettings::GetThisClass(),
        RUNTIME_CLASS(CStreamtraceSettings),
        RUNTIME_CLASS(CReportSettings),
        RUNTIME_CLASS(CImageSize),
        RUNTIME_CLASS(CWndPlacement),
        RUNTIME_CLASS(CFrameLayout),
        RUNTIME_CLASS(CXyPlotViewTableLayout),
    };
    const std::size_t pick = data[0] % (std::size(classes) + 1);
    ++data;
    --size;
    if (pick == std::size(classes))
    {
        fuzz::CInputFile file(data, size);
        try
        {
            CArchive ar(&file, CArchive::load);
            CModelViewSettings settings;
            settings.ReadLegacy(ar);
        }
        catch (const std::exception&)
        {
        }
        return 0;
    }
    TProfileBlob blob;
    blob.bytes.assign(data, data + size);
    CObject* object = nullptr;
    if (!ReadObjectFromBlob(blob, object, classes[pick]) || !object)
        return 0;
    const std::unique_ptr<CObject> read(object);
    if (!read->IsKindOf(classes[pick]))
        std::abort();
    // What was read is written in the newest layout, which must read back.
    const TProfileBlob again = WriteObjectToBlob(read.get());
    CObject* second = nullptr;
    if (again.IsEmpty() || !ReadObjectFromBlob(again, second, classes[pick]) || !second)
        std::abort();
    delete second;
    return 0;
}
