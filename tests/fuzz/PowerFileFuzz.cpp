// Fuzz target: power files as the import reads them: the bytes as a workbook (zip archive,
// relationships, shared strings, worksheet cells) and its power rows and tables, and the same
// bytes as a text table with either list separator.
#include "tests/fuzz/FuzzSupport.h"

#include "document/PowerFile.h"

#include "foundation/xlsx/CXlsxException.h"
#include "foundation/xlsx/CXlsxWorkbook.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try
    {
        const CXlsxWorkbook book = CXlsxWorkbook::FromZipBytes(bytes);
        std::vector<TPowerEntry> entries;
        ReadPowerWorksheet(book.GetWorksheet(0), entries);
    }
    catch (const CXlsxException&)
    {
    }
    for (const char* separator : {",", ";"})
    {
        std::istringstream in{std::string(bytes)};
        std::vector<TPowerEntry> entries;
        (void)ReadPowerCsv(in, separator, entries);
    }
    return 0;
}
