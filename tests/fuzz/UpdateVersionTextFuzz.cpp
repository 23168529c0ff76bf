// Fuzz target: the update server's answer read as its version text, as the update check reads
// it. Whatever the bytes, the reader ends, and a text it accepts holds four pairs of numbers
// from 0 to 255.
#include "tests/fuzz/FuzzSupport.h"

#include "app/UpdateVersionText.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto versions =
        ParseUpdateVersionText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (versions)
    {
        for (const TUpdateVersion& version : *versions)
        {
            if (version.major < 0 || version.major > 255 || version.minor < 0 ||
                version.minor > 255)
                std::abort();
            (void)PackUpdateVersion(version);
        }
    }
    return 0;
}
