// Reading symbols for a crash report, through the symbol module. Reading debug information
// allocates and reads files, so it never runs inside the signal handler, only here, at the
// next start.
#include "common/CrashSymbols.h"

#include "platform/CSharedLibrary.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

std::uint64_t TranslateCrashAddress(std::uint64_t address,
                                    const std::vector<TCrashModuleMapping>& crashed,
                                    const std::vector<TCrashModuleMapping>& current)
{
    const TCrashModuleMapping* const from = FindModuleMapping(crashed, address);
    if (!from)
        return 0;
    const std::uint64_t fileOffset = address - from->start + from->offset;
    for (const TCrashModuleMapping& to : current)
    {
        if (to.path == from->path && to.inode == from->inode && fileOffset >= to.offset &&
            fileOffset - to.offset < to.end - to.start)
            return to.start + (fileOffset - to.offset);
    }
    return 0;
}

std::vector<TResolvedFrame> ResolveCrashFrames(const TCrashReport& report)
{
    std::vector<TResolvedFrame> resolved(report.frames.size());
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)),
                           std::istreambuf_iterator<char>());
    const std::vector<TCrashModuleMapping> current = ParseModuleMappings(text);
    // The first frame at the fault is the faulting instruction itself; every frame after it is
    // a return address, which lies one instruction past the call it belongs to.
    std::uint64_t fault = 0;
    const std::string faultText = report.GetValue(kCrashKeyFault);
    std::size_t faultFrame = report.frames.size();
    if (faultText.size() > 2 && faultText.compare(0, 2, "0x") == 0 &&
        std::from_chars(faultText.data() + 2, faultText.data() + faultText.size(), fault, 16)
                .ec == std::errc())
    {
        for (std::size_t i = 0; i < report.frames.size(); ++i)
        {
            if (report.frames[i] == fault)
            {
                faultFrame = i;
                break;
            }
        }
    }
    std::vector<std::uint64_t> addresses(report.frames.size());
    for (std::size_t i = 0; i < report.frames.size(); ++i)
    {
        std::uint64_t address = TranslateCrashAddress(report.frames[i], report.modules, current);
        if (address != 0 && i != faultFrame)
            --address;
        addresses[i] = address;
    }
    CSharedLibrary module(CSharedLibrary::GetProgramFolder() + "/" + kCrashSymbolModule);
    TResolveAddresses resolve = nullptr;
    if (module.Resolve(resolve, kCrashSymbolEntry))
        resolve(addresses.data(), addresses.size(), resolved.data());
    return resolved;
}
