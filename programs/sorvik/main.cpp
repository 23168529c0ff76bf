// The modeller's entry point. Until the main window exists it reports its version.
#include "platform/Version.h"

#include <cstdio>

int main()
{
    std::printf("Sorvik %s\n", FormatPackedVersion(kProgramVersion).GetString());
    return 0;
}
