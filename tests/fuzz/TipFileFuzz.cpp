// Fuzz target: "TipOfTheDay.txt" as the Tip of the Day reads it. Whatever the bytes, the
// reader ends; it gives tips or a reason, never both, and what it keeps stays within its
// limits (a Windows-1252 byte becomes at most three UTF-8 bytes).
#include "tests/fuzz/FuzzSupport.h"

#include "app/frame/TipFile.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TTipFile file = ParseTipFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!file.error.IsEmpty() && !file.tips.empty())
        std::abort();
    if (size > TTipFile::kMaxBytes && file.error.IsEmpty())
        std::abort();
    if (file.tips.size() > TTipFile::kMaxTips)
        std::abort();
    for (const CString& tip : file.tips)
    {
        if (static_cast<std::size_t>(tip.GetLength()) > 3 * TTipFile::kMaxTipLength)
            std::abort();
    }
    return 0;
}
