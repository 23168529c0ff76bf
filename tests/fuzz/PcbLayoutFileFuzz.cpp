// Fuzz target: PCB layout text files read into records and imported into model objects with
// the built-in units.
#include "tests/fuzz/FuzzSupport.h"

#include "objects/pcb/PcbLayoutFile.h"
#include "objects/pcb/PcbLayoutImport.h"

#include "model/tree/CGroupObj.h"

#include "foundation/CUnitsTable.h"

#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    static const CUnitsTable* const units = []
    {
        auto* table = new CUnitsTable;
        table->SetDefaults();
        return table;
    }();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<PcbLayoutFile> file;
    const int result = ParsePcbLayout(in, file);
    // A record exactly when the file was read, always with its board; every component takes
    // more bytes than its ten numbers.
    if ((result == kPcbLayoutRead) != (file != nullptr) ||
        (file && (!file->board || file->components.size() * 20 > size)))
        std::abort();
    if (!file)
        return 0;
    unsigned int message = 0;
    const ObjRefHolder<CGroupObj> group = BuildPcbLayoutGroup(*file, "fuzz", *units, message);
    if ((group == nullptr) == (message == 0))
        std::abort();
    if (group && group->GetChildCount() != 1 + static_cast<int>(file->components.size()))
        std::abort();
    return 0;
}
