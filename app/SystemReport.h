// The system-information report of the support package as text: the byte-size format, the
// processor text from CPUID values, the operating system's line, the mount table and the
// report's sections, and the scrambling of the written file. Pure functions over gathered
// values, so that the exact text is tested apart from the machine it runs on.
#pragma once

#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// The byte count divided by 1024 while above 1000, in fixed point with `decimals` decimals,
/// followed by the unit of the number of divisions (" bytes", " KB", " MB", " GB", " TB"; none
/// beyond).
CString FormatByteSize(std::uint64_t bytes, int decimals);

/// The values of one CPUID leaf.
struct TCpuidRegisters
{
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};

/// The CPUID leaves the processor text is made of; a leaf above the highest one the processor
/// has stays all zero.
struct TCpuidValues
{
    TCpuidRegisters leaf0; ///< EAX the highest standard leaf; vendor in EBX, EDX, ECX
    TCpuidRegisters leaf1; ///< version and feature bits
    std::uint32_t highestExtended = 0;
    TCpuidRegisters ext1;                 ///< 0x80000001: extended feature bits
    std::array<TCpuidRegisters, 3> brand; ///< 0x80000002 to 0x80000004
    TCpuidRegisters ext6;                 ///< 0x80000006: L2 cache
    TCpuidRegisters ext8;                 ///< 0x80000008: address sizes
    TCpuidRegisters extA;                 ///< 0x8000000A: virtualisation features
    TCpuidRegisters ext1A;                ///< 0x8000001A: performance hints
};

/// The processor text of the report: vendor, version fields, feature names, brand, cache and
/// address sizes.
CString BuildCpuText(const TCpuidValues& values);

/// The keys and values of an os-release file ("KEY=value", values optionally quoted).
std::map<std::string, std::string> ParseOsRelease(std::string_view text);

/// What uname tells of the running kernel.
struct TKernelInfo
{
    std::string release;
    std::string version;
    std::string machine;
};

/// The operating system's line: its name from os-release, " Version " and the kernel release,
/// " (build " the kernel's version ")", then ", 64-bit" or ", 32-bit" by the machine.
CString BuildOsDescription(const std::map<std::string, std::string>& osRelease,
                           const TKernelInfo& kernel);

/// One mounted file system of the mount table.
struct TMountEntry
{
    std::string source;
    std::string mountPoint;
    std::string fsType;
};

/// The entries of a mount table (/proc/self/mounts), octal escapes ("\040") decoded; lines
/// with fewer than three fields are skipped.
std::vector<TMountEntry> ParseMountTable(std::string_view text);

/// Drive types, as the report names them.
enum EDriveType : int
{
    kDriveUnknown = 0,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveNetwork = 4,
    kDriveCdRom = 5,
    kDriveRamDisk = 6,
};

/// The drive type of a mounted file system; pseudo file systems are unknown.
EDriveType GetMountDriveType(const TMountEntry& mount);
/// "Fixed drive", "Network drive", ...
const char* GetDriveTypeText(EDriveType type);
/// Whether the drive-kind mask (1 fixed, 2 network, 4 removable, 8 CD-ROM) asks for the type.
bool IsDriveTypeWanted(EDriveType type, int mask);

/// The values of the report, each a ready-made text.
struct TSystemReportData
{
    struct TDrive
    {
        CString name;
        CString type;
        CString total;
        CString free;
    };

    /// The network tool's output, byte for byte.
    std::string networkConfiguration;
    CString processorCount;
    CString processorText;
    CString osDescription;
    /// Total and available physical, page file and virtual memory.
    std::array<CString, 6> memory;
    /// Version, highest version, description, system status, maximum sockets, addresses,
    /// host name, maximum datagram size.
    std::array<CString, 8> sockets;
    std::vector<TDrive> drives;
    CString versions;
    CString commandStatistics;
};

/// The report's text: "CSI", then the sections with their rulers in their fixed order.
std::string BuildSystemReportText(const TSystemReportData& data);

/// Scrambles (or, applied again, unscrambles) the report's bytes in place: 16-bit words XORed
/// with a running state, a last odd byte with the low byte of the next state.
void ScrambleSupportBytes(std::string& bytes);
