// The Kessel library carries the version of the build it came with.
#include "external/kessel/KesselVersion.h"

extern "C" std::uint32_t KesselVersion()
{
    return (KESSEL_MAJOR & 0xFFu) << 24 | (KESSEL_MINOR & 0xFFu) << 16 | (KESSEL_BUILD & 0xFFFFu);
}
