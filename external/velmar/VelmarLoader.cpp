// The loader library's entry: a loader that reads IDF 3.0 files from disk with the reader.
#include "external/velmar/CIdfFileReader.h"
#include "external/velmar/VelmarInterface.h"

namespace
{
class CVelmarLoader final : public IIdfModelLoader
{
public:
    TIdfBoard LoadBoard(const std::string& path, IIdfProgress* progress) override
    {
        return CIdfFileReader::LoadBoardFile(path, progress);
    }
    TIdfLibrary LoadLibrary(const std::string& path, IIdfProgress* progress) override
    {
        return CIdfFileReader::LoadLibraryFile(path, progress);
    }
};
} // namespace

VELMAR_API IIdfModelLoader* VelmarCreateLoader()
{
    return new CVelmarLoader;
}
