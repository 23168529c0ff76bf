// The system-information report's texts and its scrambling.
#include "app/SystemReport.h"

#include <cstdio>
#include <cstring>

namespace
{
// The support staff's reading tool uses the same three numbers.
constexpr std::uint16_t kScrambleSeed = 0x4B1D;
// The multiplier is odd, so a step maps the 65536 possible states one to one, and two different
// states never merge into the same key sequence.
constexpr std::uint16_t kScrambleMultiplier = 0x2F7B;
constexpr std::uint16_t kScrambleAddend = 0x9E37;

// One named bit of a CPUID register; `bit` is the shift count given to HasBit and must stay within
// 0 to 31.
struct TFeature
{
    int bit;
    const char* name;
};

// Tested against ECX of leaf 1. Table order is print order, and a set bit without an entry here
// leaves no trace in the report.
constexpr TFeature kLeaf1EcxFeatures[] = {
    {0, "SSE3"},
    {3, "MONITOR/MWAIT"},
    {4, "CPL Qualified Debug Store"},
    {5, "Virtual Machine Extensions"},
    {7, "Enhanced Intel SpeedStep Technology"},
    {8, "Thermal Monitor 2"},
    {9, "Supplemental Streaming SIMD Extensions 3"},
    {10, "L1 Context ID"},
    {13, "CMPXCHG16B Instruction"},
    {14, "xTPR Update Control"},
    {15, "Perf\\Debug Capability MSR"},
    {19, "SSE4.1 Extensions"},
    {20, "SSE4.2 Extensions"},
    {23, "PPOPCNT Instruction"},
};

// Tested against ECX of leaf 0x80000001. That leaf stays all zero when the processor lacks it, so
// the table then adds no lines.
constexpr TFeature kExt1EcxFeatures[] = {
    {0, "LAHF/SAHF in 64-bit mode"},
    {1, "Core multi-processing legacy mode"},
    {2, "Secure Virtual Machine"},
    {3, "Extended APIC Register Space"},
    {4, "AltMovCr8"},
    {5, "LZCNT instruction"},
    {6, "SSE4A (EXTRQ, INSERTQ, MOVNTSD, MOVNTSS)"},
    {7, "Misaligned SSE mode"},
    {8, "PREFETCH and PREFETCHW Instructions"},
    {12, "SKINIT and DEV support"},
};

constexpr TFeature kExt1EdxFeatures[] = {
    {11, "SYSCALL/SYSRET in 64-bit mode"},
    {20, "Execute Disable Bit"},
    {22, "Extensions to MMX Instructions"},
    {25, "FFXSR"},
    {26, "1GB page support"},
    {27, "RDTSCP instruction"},
    {29, "64 bit Technology"},
    {30, "3Dnow Ext"},
    {31, "3Dnow! instructions"},
};

constexpr TFeature kExtAEdxFeatures[] = {
    {0, "Nested Paging"},
    {1, "LBR Visualization"},
};

constexpr TFeature kExt1AEaxFeatures[] = {
    {0, "FP128 optimization"},
    {1, "MOVU Optimization"},
};

// Indexed directly by bit number of leaf 1 EDX, so an entry's position is its meaning. The
// "Unknown" entries hold the places of bits 10, 20 and 30; removing one would shift every later
// name to the wrong bit.
constexpr const char* kLeaf1EdxNames[32] = {
    "x87 FPU On Chip",
    "Virtual-8086 Mode Enhancement",
    "Debugging Extensions",
    "Page Size Extensions",
    "Time Stamp Counter",
    "RDMSR and WRMSR Support",
    "Physical Address Extensions",
    "Machine Check Exception",
    "CMPXCHG8B Instruction",
    "APIC On Chip",
    "Unknown1",
    "SYSENTER and SYSEXIT",
    "Memory Type Range Registers",
    "PTE Global Bit",
    "Machine Check Architecture",
    "Conditional Move/Compare Instruction",
    "Page Attribute Table",
    "36-bit Page Size Extension",
    "Processor Serial Number",
    "CFLUSH Extension",
    "Unknown2",
    "Debug Store",
    "Thermal Monitor and Clock Ctrl",
    "MMX Technology",
    "FXSAVE/FXRSTOR",
    "SSE Extensions",
    "SSE2 Extensions",
    "Self Snoop",
    "Multithreading Technology",
    "Thermal Monitor",
    "Unknown4",
    "Pend. Brk. EN.",
};

bool HasBit(std::uint32_t value, int bit)
{
    return ((value >> bit) & 1u) != 0;
}

// Looks only at the bits the table names, so it is true exactly when AppendFeatures would write at
// least one line for the same table and value.
template <std::size_t N> bool AnySet(const TFeature (&table)[N], std::uint32_t value)
{
    for (const TFeature& feature : table)
    {
        if (HasBit(value, feature.bit))
            return true;
    }
    return false;
}

template <std::size_t N>
void AppendFeatures(CString& text, const TFeature (&table)[N], std::uint32_t value)
{
    for (const TFeature& feature : table)
    {
        if (HasBit(value, feature.bit))
            text.AppendFormat("\t%s\n", feature.name);
    }
}

// Register bytes as text, up to the first NUL: the report's values carry none.
void AppendRegisterText(std::string& text, std::uint32_t value)
{
    // Takes the lowest byte first by shifting, whatever the byte order of the host: 0x756E6547
    // becomes "Genu". Four characters are added every time, NULs included, which is why callers
    // pass the finished text through UpToNul.
    for (int i = 0; i < 4; ++i)
        text += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

CString UpToNul(const std::string& text)
{
    // Without a NUL, find gives npos and substr takes the whole text, so a name that fills its
    // registers completely is kept in full.
    return CString(text.substr(0, text.find('\0')));
}

// A zero value writes no line at all, so a missing "Model" line in a report means the field was 0.
void AppendField(CString& text, const char* label, std::uint32_t value)
{
    if (value != 0)
        text.AppendFormat("%s%u\n", label, value);
}

// `count` must stay below 32, as the mask is built by a 32-bit shift. Example: Bits(0x000306A9, 4,
// 4) shifts to 0x306A and keeps 0xA, that is 10.
std::uint32_t Bits(std::uint32_t value, int first, int count)
{
    return (value >> first) & ((1u << count) - 1u);
}

// The ruler's length comes from the caller and is not measured from the title: "IPCONFIG
// INFORMATION" has 20 characters but gets 21 dashes. A changed title needs its number looked at
// too.
void AppendSection(std::string& text, const char* title, std::size_t ruler)
{
    const std::string line(ruler, '-');
    text += line + "\n" + title + "\n" + line + "\n";
}

// Compares whole names, which is why "ppc64" and "ppc64le" both appear. BuildOsDescription writes
// ", 32-bit" for every name not listed, so a new 64-bit machine has to be added here.
bool Is64BitMachine(const std::string& machine)
{
    for (const char* name : {"x86_64", "amd64", "aarch64", "arm64", "ppc64", "ppc64le", "s390x",
                             "riscv64", "mips64", "loongarch64", "sparc64", "alpha", "ia64"})
    {
        if (machine == name)
            return true;
    }
    return false;
}

int OctalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The kernel writes blanks, tabs, newlines and backslashes of a mount table's fields as
// three-digit octal escapes.
std::string DecodeMountField(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        // The bound makes sure that all three digits exist before they are read; a backslash
        // nearer to the end is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size())
        {
            const int a = OctalDigit(field[i + 1]);
            const int b = OctalDigit(field[i + 2]);
            const int c = OctalDigit(field[i + 3]);
            // A first digit of at most 3 keeps the result within one byte: \377 gives 3*64 + 7*8 +
            // 7 = 255. The escape \040 gives 0 + 4*8 + 0 = 32, a blank.
            if (a >= 0 && a <= 3 && b >= 0 && c >= 0)
            {
                text += static_cast<char>(a * 64 + b * 8 + c);
                // Moves to the last digit; the loop's own increment then steps past it.
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

bool IsOneOf(const std::string& value, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        if (value == name)
            return true;
    }
    return false;
}
} // namespace

CString FormatByteSize(std::uint64_t bytes, int decimals)
{
    static constexpr const char* kUnits[] = {" bytes", " KB", " MB", " GB", " TB"};
    double x = static_cast<double>(bytes);
    std::size_t divisions = 0;
    // The limit is 1000 while the divisor is 1024, so values just above 1000 come out below 1.
    // With two decimals, 1000 gives "1000.00 bytes", 1001 gives "0.98 KB", and 1048576 is divided
    // twice to give "1.00 MB".
    while (x > 1000)
    {
        x /= 1024;
        ++divisions;
    }
    CString text;
    // A negative precision would make printf fall back to six decimals, so it is raised to 0. The
    // size check keeps the index inside kUnits when a huge count needs more than four divisions.
    text.Format("%.*f%s", decimals < 0 ? 0 : decimals, x,
                divisions < std::size(kUnits) ? kUnits[divisions] : "");
    return text;
}

CString BuildCpuText(const TCpuidValues& values)
{
    std::string vendor;
    // The vendor name is spread over EBX, EDX and ECX in this order, not in register order;
    // "GenuineIntel" arrives as "Genu", "ineI", "ntel".
    AppendRegisterText(vendor, values.leaf0.ebx);
    AppendRegisterText(vendor, values.leaf0.edx);
    AppendRegisterText(vendor, values.leaf0.ecx);
    CString text = "\nCPU String:" + UpToNul(vendor) + "\n";

    // The whole feature list depends on leaf 1 being present, including the names taken from the
    // extended leaves.
    if (values.leaf0.eax >= 1)
    {
        const TCpuidRegisters& leaf1 = values.leaf1;
        AppendField(text, "Stepping ID = ", Bits(leaf1.eax, 0, 4));
        AppendField(text, "Model = ", Bits(leaf1.eax, 4, 4));
        AppendField(text, "Family = ", Bits(leaf1.eax, 8, 4));
        AppendField(text, "Processor Type = ", Bits(leaf1.eax, 12, 2));
        AppendField(text, "Extended model = ", Bits(leaf1.eax, 16, 4));
        AppendField(text, "Extended family = ", Bits(leaf1.eax, 20, 8));
        AppendField(text, "Brand Index = ", Bits(leaf1.ebx, 0, 8));
        // The field counts units of 8 bytes: a raw 8 is printed as 64.
        AppendField(text, "CLFLUSH cache line size = ", Bits(leaf1.ebx, 8, 8) * 8);
        // The count field is meaningful only when the multithreading bit, number 28, is set.
        if (HasBit(leaf1.edx, 28))
            AppendField(text, "Logical Processor Count = ", Bits(leaf1.ebx, 16, 8));
        AppendField(text, "APIC Physical ID = ", Bits(leaf1.ebx, 24, 8));

        // Decides whether the heading is written, so that it never stands without a feature below
        // it. EDX needs no table check further down, because each of its 32 bits has a name.
        const bool anyFeature = AnySet(kLeaf1EcxFeatures, leaf1.ecx) ||
                                AnySet(kExt1EcxFeatures, values.ext1.ecx) ||
                                AnySet(kExt1EdxFeatures, values.ext1.edx) ||
                                AnySet(kExtAEdxFeatures, values.extA.edx) ||
                                AnySet(kExt1AEaxFeatures, values.ext1A.eax);
        if (leaf1.edx != 0 || anyFeature)
        {
            text += "\nThe following features are supported:\n";
            AppendFeatures(text, kLeaf1EcxFeatures, leaf1.ecx);
            for (int bit = 0; bit < 32; ++bit)
            {
                if (HasBit(leaf1.edx, bit))
                    text.AppendFormat("\t%s\n", kLeaf1EdxNames[bit]);
            }
            AppendFeatures(text, kExt1EcxFeatures, values.ext1.ecx);
            AppendFeatures(text, kExt1EdxFeatures, values.ext1.edx);
            AppendFeatures(text, kExtAEdxFeatures, values.extA.edx);
            AppendFeatures(text, kExt1AEaxFeatures, values.ext1A.eax);
        }
    }

    // Above 0x80000003 means that 0x80000004, the last of the three brand leaves, exists. The
    // comparisons below work the same way for leaves 0x80000006 and 0x80000008.
    if (values.highestExtended > 0x80000003u)
    {
        std::string brand;
        for (const TCpuidRegisters& leaf : values.brand)
        {
            AppendRegisterText(brand, leaf.eax);
            AppendRegisterText(brand, leaf.ebx);
            AppendRegisterText(brand, leaf.ecx);
            AppendRegisterText(brand, leaf.edx);
        }
        text += "\nCPU Brand String: " + UpToNul(brand) + "\n";
    }
    if (values.highestExtended > 0x80000005u)
    {
        // Unlike AppendField, these lines are written even for zero. Example: ECX 0x01006040 gives
        // line size 64, associativity field 6 and cache size 256K.
        text.AppendFormat("Cache Line Size = %u\n", Bits(values.ext6.ecx, 0, 8));
        text.AppendFormat("L2 Associativity = %u\n", Bits(values.ext6.ecx, 12, 4));
        text.AppendFormat("Cache Size = %uK\n", Bits(values.ext6.ecx, 16, 16));
    }
    if (values.highestExtended > 0x80000007u)
    {
        // Both widths are in bits: EAX 0x3027 gives 39 physical and 48 virtual.
        text.AppendFormat("Physical Address = %u\n", Bits(values.ext8.eax, 0, 8));
        text.AppendFormat("Virtual Address = %u\n", Bits(values.ext8.eax, 8, 8));
    }
    return text;
}

std::map<std::string, std::string> ParseOsRelease(std::string_view text)
{
    std::map<std::string, std::string> values;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Advances before any `continue` below, so a skipped line cannot keep the loop from
        // ending. A last line without a newline is still handled.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos || equals == 0)
            continue;
        const std::string key(line.substr(0, equals));
        std::string_view raw = line.substr(equals + 1);
        // Must come before the quote test: a carriage return or blank after the closing quote
        // would otherwise hide it, and the quotes would stay in the value.
        while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ' || raw.back() == '\t'))
            raw.remove_suffix(1);
        std::string value;
        // The minimum of two characters keeps a lone quote from counting as both opening and
        // closing one; it is then taken literally.
        if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') &&
            raw.back() == raw.front())
        {
            const std::string_view inner = raw.substr(1, raw.size() - 2);
            for (std::size_t i = 0; i < inner.size(); ++i)
            {
                // Inside double quotes a backslash keeps the next character as it is.
                if (raw.front() == '"' && inner[i] == '\\' && i + 1 < inner.size())
                    ++i;
                value += inner[i];
            }
        }
        else
        {
            value = std::string(raw);
        }
        // When a key occurs twice, the later line wins.
        values[key] = value;
    }
    return values;
}

CString BuildOsDescription(const std::map<std::string, std::string>& osRelease,
                           const TKernelInfo& kernel)
{
    // A missing key and an empty value look the same to the caller, so both lead on to the next
    // fallback.
    const auto find = [&](const char* key) -> std::string
    {
        const auto it = osRelease.find(key);
        return it == osRelease.end() ? std::string() : it->second;
    };
    std::string name = find("PRETTY_NAME");
    if (name.empty())
    {
        // Without PRETTY_NAME the name is put together from NAME and VERSION; the blank between
        // them is added only when NAME is present.
        name = find("NAME");
        const std::string version = find("VERSION");
        if (!version.empty())
            name += (name.empty() ? "" : " ") + version;
    }
    if (name.empty())
        name = "Linux";
    std::string text = name + " Version " + kernel.release + " (build " + kernel.version + ")";
    // An empty machine name leaves the width out instead of guessing one.
    if (!kernel.machine.empty())
        text += Is64BitMachine(kernel.machine) ? ", 64-bit" : ", 32-bit";
    return UpToNul(text);
}

std::vector<TMountEntry> ParseMountTable(std::string_view text)
{
    std::vector<TMountEntry> mounts;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::array<std::string_view, 3> fields;
        std::size_t count = 0;
        // Stops after source, mount point and type; the options and numbers that follow on the
        // line are ignored.
        while (count < fields.size())
        {
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string_view::npos)
                break;
            line.remove_prefix(start);
            const std::size_t stop = line.find_first_of(" \t");
            fields[count++] = line.substr(0, stop);
            // At the end of the line the view is emptied, so the next round finds no field and
            // breaks.
            line.remove_prefix(stop == std::string_view::npos ? line.size() : stop);
        }
        if (count < fields.size())
            continue;
        // Decoding has to follow the splitting: a mount point written as /my\040disk would
        // otherwise fall apart at its decoded blank.
        mounts.push_back({DecodeMountField(fields[0]), DecodeMountField(fields[1]),
                          DecodeMountField(fields[2])});
    }
    return mounts;
}

// Judges by the file system type alone, compared exactly and case-sensitively; source and mount
// point play no part. So vfat counts as fixed whatever device holds it.
EDriveType GetMountDriveType(const TMountEntry& mount)
{
    const std::string& type = mount.fsType;
    if (IsOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs",
                       "lustre", "gpfs", "9p", "fuse.sshfs", "fuse.davfs", "fuse.rclone",
                       "fuse.glusterfs", "fuse.s3fs"}))
        return kDriveNetwork;
    if (IsOneOf(type, {"iso9660", "udf"}))
        return kDriveCdRom;
    if (IsOneOf(type, {"tmpfs", "ramfs"}))
        return kDriveRamDisk;
    if (IsOneOf(type,
                {"ext2", "ext3", "ext4", "xfs", "btrfs", "zfs", "f2fs", "jfs", "reiserfs", "vfat",
                 "exfat", "ntfs", "ntfs3", "fuseblk", "hfsplus", "nilfs2", "bcachefs", "overlay"}))
        return kDriveFixed;
    return kDriveUnknown;
}

const char* GetDriveTypeText(EDriveType type)
{
    switch (type)
    {
    case kDriveRemovable:
        return "Removable drive";
    case kDriveFixed:
        return "Fixed drive";
    case kDriveNetwork:
        return "Network drive";
    case kDriveCdRom:
        return "CD-ROM drive";
    case kDriveRamDisk:
        return "RAM disk";
    default:
        return "Unknown drive";
    }
}

// The mask bits are not the enum's values: kDriveFixed is 3 but answers to bit 1. A mask of 3, as
// SysInfo uses, takes fixed and network drives. RAM disks and unknown types are refused under
// every mask.
bool IsDriveTypeWanted(EDriveType type, int mask)
{
    switch (type)
    {
    case kDriveFixed:
        return (mask & 1) != 0;
    case kDriveNetwork:
        return (mask & 2) != 0;
    case kDriveRemovable:
        return (mask & 4) != 0;
    case kDriveCdRom:
        return (mask & 8) != 0;
    default:
        return false;
    }
}

std::string BuildSystemReportText(const TSystemReportData& data)
{
    std::string text = "CSI\n\n";
    AppendSection(text, "IPCONFIG INFORMATION", 21);
    // Nothing is added after this text, so it must bring its own final newline for the next ruler
    // to start on a line of its own.
    text += data.networkConfiguration;

    AppendSection(text, "PROCESSOR INFORMATION", 21);
    text += "Number of CPUs: " + data.processorCount.str() + "\n";
    text += data.processorText.str() + "\n";

    AppendSection(text, "OS INFORMATION", 14);
    text += "OS:           " + data.osDescription.str() + "\n\n";

    AppendSection(text, "MEMORY INFORMATION", 18);
    static constexpr const char* kMemoryLabels[] = {
        "Total:         ", "Available:     ", "Total Page:    ",
        "Avail Page:    ", "Total Virtual: ", "Avail Virtual: "};
    // Labels and values are paired by index only; the order of `memory` has to match the labels,
    // and a larger array needs more labels.
    for (std::size_t i = 0; i < data.memory.size(); ++i)
        text += kMemoryLabels[i] + data.memory[i].str() + "\n";

    AppendSection(text, "SOCKET INFORMATION", 18);
    static constexpr const char* kSocketLabels[] = {
        "Version:       ", "Highest Ver:   ", "Description:   ", "System Status: ",
        "Max:           ", "IP Address:    ", "Domain Name:   ", "UDP Max:       "};
    // The same pairing by index holds for the eight socket values.
    for (std::size_t i = 0; i < data.sockets.size(); ++i)
        text += kSocketLabels[i] + data.sockets[i].str() + "\n";
    text += "\n";

    AppendSection(text, "HARD DRIVE INFORMATION", 22);
    for (const TSystemReportData::TDrive& drive : data.drives)
    {
        text += "Name: " + drive.name.str() + " Type: " + drive.type.str() +
                " Total: " + drive.total.str() + " Free: " + drive.free.str() + "\n";
    }
    text += "\n";

    // The blanks inside this title and the next pad them to the 22 characters of their rulers.
    AppendSection(text, " VERSION INFORMATION  ", 22);
    text += data.versions.str() + "\n\n";

    AppendSection(text, " COMMANDS STATISTIC   ", 22);
    text += data.commandStatistics.str() + "\n";
    return text;
}

void ScrambleSupportBytes(std::string& bytes)
{
    // Each call starts again from the seed, so the report must pass through in one piece;
    // scrambling it in parts would repeat the key sequence and not match a single pass. XOR with
    // the same sequence a second time restores the bytes.
    std::uint16_t state = kScrambleSeed;
    const auto next = [&state]
    {
        // The product stays below 2^31 and the cast keeps the result modulo 65536, also when the
        // difference is negative. The first key is 0x3448: 19229 * 12155 leaves 27119, and 40503 -
        // 27119 = 13384.
        state = static_cast<std::uint16_t>(kScrambleAddend - state * kScrambleMultiplier);
        return state;
    };
    std::size_t i = 0;
    // Written as i + 1 < size because size - 1 would wrap around for an empty text.
    for (; i + 1 < bytes.size(); i += 2)
    {
        const std::uint16_t key = next();
        // The key's low byte goes to the first byte and its high byte to the second, independent
        // of the host's byte order. The report's opening "CS" (0x43, 0x53) becomes 0x0B, 0x67
        // under the key 0x3448.
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ (key & 0xFFu));
        bytes[i + 1] = static_cast<char>(static_cast<unsigned char>(bytes[i + 1]) ^ (key >> 8));
    }
    if (i < bytes.size())
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ (next() & 0xFFu));
}
