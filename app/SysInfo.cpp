// Gathering the system-information report on Linux: CPUID on x86, os-release and uname, the
// memory counters, the host's addresses, the mount table with each file system's space, and
// the network tool's output; then the report is scrambled and written.
#include "app/SysInfo.h"

#include "platform/CFileReplacement.h"
#include "platform/CProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace
{
// Gathers facts about the machine as ready-made texts and writes them as one scrambled report.
// WriteSystemInformationReport leads: it starts the network tool, lets the collector classes ask
// the system, waits for the tool, copies everything into one data record and has the text built
// from that. A source that cannot be read leaves a placeholder, a zero or an empty text and does
// not stop the report; only the final write decides the result.
constexpr const char* kUnknown = "Unknown";
constexpr const char* kNotAvailable = "Not available";
// System files are small; anything beyond this is not what they should be and is cut.
constexpr std::size_t kMaxSystemFileBytes = 4u << 20;

// The file's bytes, at most `limit`; /proc files tell no size, so they are read to their end.
std::string ReadSystemFile(const char* path, std::size_t limit = kMaxSystemFileBytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char buffer[16384];
    while (in && text.size() < limit)
    {
        // The last read usually comes up short and puts the stream into a failed state, yet its
        // bytes are in the buffer; they are appended by gcount before the loop tests the stream. A
        // file that cannot be opened gives an empty text.
        in.read(buffer, sizeof(buffer));
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // The loop adds whole pieces and can pass the limit: with a limit of 256, one read may bring
    // 16384 bytes, which are cut here.
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

#if defined(__x86_64__) || defined(__i386__)
TCpuidValues ReadCpuid()
{
    TCpuidValues values;
    const auto read = [](std::uint32_t leaf, TCpuidRegisters& registers)
    { __cpuid_count(leaf, 0, registers.eax, registers.ebx, registers.ecx, registers.edx); };
    read(0, values.leaf0);
    // Leaf 0 returns the highest standard leaf in eax, so leaf 1 is read only when the processor
    // has it.
    if (values.leaf0.eax >= 1)
        read(1, values.leaf1);
    TCpuidRegisters top;
    read(0x80000000u, top);
    // A processor without extended leaves answers with its standard ones instead.
    values.highestExtended = (top.eax & 0x80000000u) ? top.eax : 0;
    const auto readExtended = [&](std::uint32_t leaf, TCpuidRegisters& registers)
    {
        // A leaf above the highest one keeps its initial values. With 0x80000008 as the highest,
        // ext6 and ext8 are read while extA and ext1A are left alone; with 0 no extended leaf is
        // read.
        if (values.highestExtended >= leaf)
            read(leaf, registers);
    };
    readExtended(0x80000001u, values.ext1);
    for (std::uint32_t i = 0; i < values.brand.size(); ++i)
        readExtended(0x80000002u + i, values.brand[i]);
    readExtended(0x80000006u, values.ext6);
    readExtended(0x80000008u, values.ext8);
    readExtended(0x8000000Au, values.extA);
    readExtended(0x8000001Au, values.ext1A);
    return values;
}
#endif

std::uint64_t Times(std::uint64_t count, std::uint64_t unit)
{
    // A unit of zero counts as one, so the count is then taken as bytes; 3 blocks of 4096 give
    // 12288.
    return count * (unit ? unit : 1);
}

// The process's address space: its limit when one is set, else the user half of a 48-bit
// address space (32-bit programs: 3 GB).
std::uint64_t GetAddressSpaceSize()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<std::uint64_t>(limit.rlim_cur);
    return sizeof(void*) >= 8 ? (std::uint64_t{1} << 47) : (std::uint64_t{3} << 30);
}

// The process's mapped size: the first number of /proc/self/statm, in pages.
bool GetMappedSize(std::uint64_t& bytes)
{
    const std::string statm = ReadSystemFile("/proc/self/statm", 256);
    char* end = nullptr;
    const unsigned long long pages = std::strtoull(statm.c_str(), &end, 10);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // When no digit was read, as with an empty file, end still points to the start. Otherwise the
    // first number counts: 2500 pages of 4096 bytes are 10240000 bytes.
    if (end == statm.c_str() || pageSize <= 0)
        return false;
    bytes = pages * static_cast<std::uint64_t>(pageSize);
    return true;
}

CString AddressText(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET)
    {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        if (!inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text)))
            return {};
        return text;
    }
    // Whatever is not IPv4 is read as IPv6 here, so the caller must pass only these two families.
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    if (!inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text)))
        return {};
    CString result = text;
    // A link-local IPv6 address is only meaningful together with its interface, so the number is
    // added after a percent sign, as in "fe80::1%2".
    if (v6->sin6_scope_id != 0)
        result.AppendFormat("%%%u", static_cast<unsigned int>(v6->sin6_scope_id));
    return result;
}

// The network configuration, as the system's own tool prints it, into `outputPath`; the tool
// runs while the collectors gather. Null when it cannot be started.
std::unique_ptr<CProcess> StartNetworkTool(const CString& outputPath)
{
    for (const char* program : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
    {
        if (access(program, X_OK) != 0)
            continue;
        TProcessStart start;
        start.program = program;
        start.arguments = {"address", "show"};
        start.outputFile = outputPath;
        start.errorToOutput = true;
        auto process = std::make_unique<CProcess>();
        if (process->Start(start))
            return process;
        // The first executable candidate decides: if it fails to start, the remaining paths are
        // not tried.
        return nullptr;
    }
    return nullptr;
}
} // namespace

void CpuInfo::Collect()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 when it cannot tell, and the report then says one processor.
    m_processorCount.Format("%ld", count > 0 ? count : 1L);
#if defined(__x86_64__) || defined(__i386__)
    m_processorText = BuildCpuText(ReadCpuid());
#else
    m_processorText.Empty();
#endif
}

OSInfo::OSInfo()
{
    std::string release = ReadSystemFile("/etc/os-release", 65536);
    // The file under /usr/lib is the fallback for systems where the one in /etc is missing or
    // empty.
    if (release.empty())
        release = ReadSystemFile("/usr/lib/os-release", 65536);
    TKernelInfo kernel;
    utsname names{};
    if (uname(&names) == 0)
        kernel = {names.release, names.version, names.machine};
    m_description = BuildOsDescription(ParseOsRelease(release), kernel);
}

MemoryInfo::MemoryInfo()
{
    // The word struct is required because a function of the same name hides the type; the empty
    // braces set the counters to zero.
    struct sysinfo counters
    {
    };
    if (sysinfo(&counters) != 0)
    {
        m_texts.fill(kNotAvailable);
        return;
    }
    const std::uint64_t unit = counters.mem_unit;
    const std::uint64_t totalVirtual = GetAddressSpaceSize();
    std::uint64_t mapped = 0;
    // When the mapped size is unknown or not below the total, the result is 0; the unsigned
    // subtraction would otherwise wrap round to a huge number.
    const std::uint64_t availableVirtual =
        GetMappedSize(mapped) && mapped < totalVirtual ? totalVirtual - mapped : 0;
    // The position in the array is the meaning: physical total and free, swap total and free, then
    // address space total and available. Buffers count as free memory, the page cache does not.
    m_texts = {FormatByteSize(Times(counters.totalram, unit), 0),
               FormatByteSize(Times(counters.freeram + counters.bufferram, unit), 2),
               FormatByteSize(Times(counters.totalswap, unit), 2),
               FormatByteSize(Times(counters.freeswap, unit), 2),
               FormatByteSize(totalVirtual, 2),
               FormatByteSize(availableVirtual, 2)};
}

SocketInfo::SocketInfo(int major, int minor)
{
    // The sockets here need no start-up: the version asked for is the one in use.
    CString version;
    version.Format("%d.%d", major, minor);
    m_texts[0] = version;
    m_texts[1] = version;
    m_texts[2] = "Linux sockets";
    m_texts[3] = "Running";
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        m_texts[4].Format("%llu", static_cast<unsigned long long>(files.rlim_cur));
    else
        m_texts[4] = kUnknown;
    // The largest UDP payload over IPv4.
    m_texts[7] = "65507";
    // Fills the two texts still open, 5 with the addresses and 6 with the host name.
    CollectHostAddresses();
}

void SocketInfo::CollectHostAddresses()
{
    char host[256] = {};
    // One byte less is offered than the array holds, because a name that was cut may come without
    // its closing zero; the last byte stays zero.
    m_texts[6] =
        gethostname(host, sizeof(host) - 1) == 0 && host[0] ? CString(host) : CString(kUnknown);
    CString addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0)
    {
        for (const ifaddrs* entry = list; entry; entry = entry->ifa_next)
        {
            // An interface can come without an address, so the null test must stand before the
            // family is read. The family test keeps AddressText to the two kinds it can read.
            if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK) ||
                (entry->ifa_addr->sa_family != AF_INET && entry->ifa_addr->sa_family != AF_INET6))
                continue;
            const CString text = AddressText(entry->ifa_addr);
            if (text.IsEmpty())
                continue;
            if (!addresses.IsEmpty())
                addresses += ", ";
            addresses += text;
        }
        freeifaddrs(list);
    }
    m_texts[5] = addresses.IsEmpty() ? CString(kUnknown) : addresses;
}

void DriveInfo::Collect(int mask)
{
    m_drives.clear();
    std::set<dev_t> seen;
    for (const TMountEntry& mount : ParseMountTable(ReadSystemFile("/proc/self/mounts")))
    {
        const EDriveType type = GetMountDriveType(mount);
        if (!IsDriveTypeWanted(type, mask))
            continue;
        // A file system mounted at several places (bind mounts) is one drive.
        struct stat status
        {
        };
        // The first mount point of a device is the one listed. When stat fails the device is
        // unknown, so the mount is kept without the duplicate test.
        if (stat(mount.mountPoint.c_str(), &status) == 0 && !seen.insert(status.st_dev).second)
            continue;
        DriveStats drive;
        drive.SetType(type);
        drive.SetTypeText(GetDriveTypeText(type));
        // The name ends at the first zero byte; without one, find returns npos and substr takes
        // the whole path.
        drive.SetName(CString(mount.mountPoint.substr(0, mount.mountPoint.find('\0'))));
        struct statvfs space
        {
        };
        if (statvfs(mount.mountPoint.c_str(), &space) == 0)
        {
            // Both counts are in units of f_frsize, not f_bsize. f_bfree includes the blocks
            // reserved for the superuser.
            drive.SetTotal(FormatByteSize(Times(space.f_blocks, space.f_frsize), 2));
            drive.SetFree(FormatByteSize(Times(space.f_bfree, space.f_frsize), 2));
        }
        else
        {
            drive.SetTotal("0");
            drive.SetFree("0");
        }
        m_drives.push_back(drive);
    }
}

void SysInfo::CollectAll()
{
    m_cpu.Collect();
    m_drives.Collect(3);
    // Sockets and memory do their gathering in their constructors, so a fresh object replaces the
    // old one whole; the system description is not renewed here.
    m_sockets = SocketInfo(2, 0);
    m_memory = MemoryInfo();
}

bool WriteSystemInformationReport(const CString& path, const CString& versions,
                                  const CString& commandStatistics)
{
    CString outputPath = path;
    outputPath.Replace(".csi", ".out");
    std::unique_ptr<CProcess> tool = StartNetworkTool(outputPath);

    const SysInfo info;

    TSystemReportData data;
    if (tool)
    {
        (void)tool->Wait();
        // The file is complete only after the wait above. Its text is taken into memory before the
        // file is removed, and without a started tool the network part stays as the record began.
        data.networkConfiguration = ReadSystemFile(outputPath.GetString());
        std::remove(outputPath.GetString());
    }
    data.processorCount = info.GetCpu().GetProcessorCount();
    data.processorText = info.GetCpu().GetProcessorText();
    data.osDescription = info.GetOs().GetDescription();
    data.memory = info.GetMemory().GetTexts();
    data.sockets = info.GetSockets().GetTexts();
    for (const DriveStats& drive : info.GetDrives().GetDrives())
    {
        data.drives.push_back(
            {drive.GetName(), drive.GetTypeText(), drive.GetTotal(), drive.GetFree()});
    }
    data.versions = versions;
    data.commandStatistics = commandStatistics;

    std::string bytes = BuildSystemReportText(data);
    // Changes the bytes in place, so it has to come after the whole text is built and directly
    // before the write.
    ScrambleSupportBytes(bytes);
    std::string cause;
    return WriteFileReplacing(path.str(), bytes, cause);
}
