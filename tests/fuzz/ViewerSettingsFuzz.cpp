// Fuzz target: the viewer's settings records as its profile holds them. The first byte picks
// the class (or the old inline model-view form); the rest is the stored value, read as the
// profile reads it and, when it reads, written and read back again.
#include "tests/fuzz/FuzzSupport.h"

#include "viewer/settings/CFrameLayout.h"
#include "viewer/settings/CImageSize.h"
#include "viewer/settings/CMiscSettings.h"
#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CReportSettings.h"
#include "viewer/settings/CSectionViewSettings.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/settings/CTexturesSettings.h"
#include "viewer/settings/CViewLayout.h"
#include "viewer/settings/CXyPlotViewSettings.h"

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
