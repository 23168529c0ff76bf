// Fuzz target: the units table's stored forms: the profile's object value (class tag, then
// the table) as read at start-up, and the selection form (the selected unit of each quantity)
// read into the built-in table.
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/CUnitsTable.h"
#include "foundation/ProfileHelpers.h"

#include <exception>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    TProfileBlob blob;
    blob.bytes.assign(data, data + size);
    CObject* object = nullptr;
    if (ReadObjectFromBlob(blob, object) && object)
    {
        // As GetProfileObject does: an object of another class is dropped.
        if (auto* table = dynamic_cast<CUnitsTable*>(object))
        {
            (void)table->IsCurrentVersion();
            for (int q = 0; q < table->GetQuantityCount(); ++q)
                (void)table->ToDisplay(q, 1.0, false);
        }
        fuzz::DisposeObject(object);
    }

    CUnitsTable table;
    table.SetDefaults();
    fuzz::CInputFile file(data, size);
    try
    {
        CArchive ar(&file, CArchive::load);
        table.SerializeSelection(ar);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
