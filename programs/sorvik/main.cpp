// The modeller's entry point. Until the main window exists it reports its version.
#include "platform/CString.h"
#include "platform/Version.h"

#include <cstdio>

int main()
{
    const CString version = FormatString("%d.%02d.%04d", kProgramVersion >> 24,
                                         (kProgramVersion >> 16) & 0xFF, kProgramVersion & 0xFFFF);
    std::printf("Sorvik %s\n", version.GetString());
    return 0;
}
