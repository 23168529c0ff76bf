// Fuzz target: textures library files (.txl), opened read-only as the container opens them,
// then every texture's picture decoded as drawing it would.
#include "tests/fuzz/FuzzSupport.h"

#include "common/textures/CTexture.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// Passes each input to the library reader through a real temporary file, since the library is
// opened by path, then asks each collected texture for its name and width. The container and the
// path are static and serve every run of the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    static CTexturesLibsContainer container(nullptr, nullptr);
    // The process id in the name keeps fuzzing processes that run side by side from overwriting
    // each other's input.
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("fuzz_textures_" + std::to_string(::getpid()) + ".txl"))
                                        .string();
    fuzz::WriteInputFile(path, data, size);
    const std::unique_ptr<CTexturesLib> library(
        CTexturesLib::Open(&container, path.c_str(), false, true, false));
    ::unlink(path.c_str());
    if (!library)
        return 0;
    std::vector<CTexture*> textures;
    library->CollectTextures(textures);
    for (CTexture* texture : textures)
    {
        (void)texture->GetFullName();
        (void)texture->GetWidth();
    }
    return 0;
}
