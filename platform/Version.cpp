// Text of packed version words.
#include "platform/Version.h"

// Unpacks the fields by shift and mask: 0x15000064 gives 21.00.0100.
CString FormatPackedVersion(std::uint32_t packed)
{
    return FormatString("%d.%02d.%04d", static_cast<int>(packed >> 24),
                        static_cast<int>((packed >> 16) & 0xFFu),
                        static_cast<int>(packed & 0xFFFFu));
}
