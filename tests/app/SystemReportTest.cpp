// The system-information report's texts: byte sizes, the processor text from CPUID values, the
// operating system's line, the mount table and drive kinds, the sections in their order with
// their rulers, and the scrambling that a second pass undoes.
#include "app/SystemReport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The size is divided by 1024 as long as it is above 1000, and each division moves on to the next
// unit. So 1001 becomes 1001 / 1024 = 0.98 KB, while 1000 stays in bytes.
TEST(SystemReportTest, FormatByteSize)
{
    // The multiples are exact powers of 1024, so 1000 * KiB lands precisely on the limit of 1000
    // after one division and stays in KB, and 1001 * KiB goes one step further to 0.98 MB.
    const std::uint64_t KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024, TiB = GiB * 1024;
    const struct
    {
        std::uint64_t bytes;
        int decimals;
        const char* expected;
    } cases[] = {
        {0, 0, "0 bytes"},
        {1000, 2, "1000.00 bytes"}, // not above 1000: not divided
        {1001, 2, "0.98 KB"},
        {1023, 2, "1.00 KB"},
        {1024, 0, "1 KB"},
        {1000 * KiB, 1, "1000.0 KB"},
        {1001 * KiB, 2, "0.98 MB"},
        {16 * GiB, 0, "16 GB"},
        {5 * TiB + TiB / 2, 1, "5.5 TB"},
        {2000 * TiB, 2, "1.95"}, // beyond TB: no unit
        {UINT64_MAX, 0, "16"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        // The division does not stop when the units run out. 2000 TiB is still above 1000 at TB
        // and becomes 2000 / 1024 = 1.95 without a unit. UINT64_MAX, nearly 2^64, takes six
        // divisions to reach 2^64 / 2^60 = 16.
        EXPECT_EQ(FormatByteSize(c.bytes, c.decimals), c.expected);
    }
}

TEST(SystemReportTest, SectionsInOrderWithTheirRulers)
{
    TSystemReportData data;
    // The length of 21 is given because the text holds a zero byte, at which the plain constructor
    // would stop. The expected report contains the same string, so the builder must copy the
    // network text by its length.
    data.networkConfiguration = std::string("1: lo: <LOOPBACK>\n\0x\n", 21);
    data.processorCount = "8";
    data.processorText = "\nCPU String:GenuineIntel\n";
    data.osDescription = "Debian Version 6.1 (build #1), 64-bit";
    // The values are given in the order of the report's lines: total and available for physical
    // memory, then for the page file, then for virtual memory.
    data.memory = {"16 GB", "1.00 GB", "2.00 GB", "1.50 GB", "128.00 TB", "127.00 TB"};
    data.sockets = {"2.0", "2.0", "Linux sockets", "Running", "1024", "10.0.0.2", "host", "65507"};
    data.drives = {{"/", "Fixed drive", "100.00 GB", "50.00 GB"},
                   {"/mnt/share", "Network drive", "0", "0"}};
    // This text brings its own line end and the builder adds two more, hence the "\r\n\n\n" in the
    // expected report. The command statistics get just one added.
    data.versions = "Pre-processor version:\t21.00.0100\r\n";
    data.commandStatistics = "Total number of commands: 0\n";

    const std::string expected = std::string("CSI\n\n"
                                             "---------------------\n"
                                             "IPCONFIG INFORMATION\n"
                                             "---------------------\n") +
                                 data.networkConfiguration +
                                 "---------------------\n"
                                 "PROCESSOR INFORMATION\n"
                                 "---------------------\n"
                                 "Number of CPUs: 8\n"
                                 "\nCPU String:GenuineIntel\n\n"
                                 "--------------\n"
                                 "OS INFORMATION\n"
                                 "--------------\n"
                                 "OS:           Debian Version 6.1 (build #1), 64-bit\n\n"
                                 "------------------\n"
                                 "MEMORY INFORMATION\n"
                                 "------------------\n"
                                 "Total:         16 GB\n"
                                 "Available:     1.00 GB\n"
                                 "Total Page:    2.00 GB\n"
                                 "Avail Page:    1.50 GB\n"
                                 "Total Virtual: 128.00 TB\n"
                                 "Avail Virtual: 127.00 TB\n"
                                 "------------------\n"
                                 "SOCKET INFORMATION\n"
                                 "------------------\n"
                                 "Version:       2.0\n"
                                 "Highest Ver:   2.0\n"
                                 "Description:   Linux sockets\n"
                                 "System Status: Running\n"
                                 "Max:           1024\n"
                                 "IP Address:    10.0.0.2\n"
                                 "Domain Name:   host\n"
                                 "UDP Max:       65507\n\n"
                                 "----------------------\n"
                                 "HARD DRIVE INFORMATION\n"
                                 "----------------------\n"
                                 "Name: / Type: Fixed drive Total: 100.00 GB Free: 50.00 GB\n"
                                 "Name: /mnt/share Type: Network drive Total: 0 Free: 0\n\n"
                                 "----------------------\n"
                                 " VERSION INFORMATION  \n"
                                 "----------------------\n"
                                 "Pre-processor version:\t21.00.0100\r\n\n\n"
                                 "----------------------\n"
                                 " COMMANDS STATISTIC   \n"
                                 "----------------------\n"
                                 "Total number of commands: 0\n\n";
    // The whole text is compared at once, so a changed blank line, a changed column or a swapped
    // section fails here.
    EXPECT_EQ(BuildSystemReportText(data), expected);
}

TEST(SystemReportTest, ScramblingIsUndoneByASecondPass)
{
    // The lengths cover the edges: nothing at all, a single byte, the report's own header and a
    // long run of one letter with an odd length.
    for (const std::string& text :
         {std::string(), std::string("C"), std::string("CSI\n\n"), std::string(1001, 'x')})
    {
        SCOPED_TRACE(text.size());
        std::string bytes = text;
        ScrambleSupportBytes(bytes);
        ASSERT_EQ(bytes.size(), text.size());
        // An empty text has nothing to change, so only the others must differ from their input
        // after the first pass.
        if (!text.empty())
        {
            EXPECT_NE(bytes, text);
        }
        ScrambleSupportBytes(bytes);
        EXPECT_EQ(bytes, text);
    }
    // The same text always scrambles alike (the reading tool depends on it), and words repeat
    // in the input without repeating in the output.
    std::string a(8, 'A'), b(8, 'A');
    ScrambleSupportBytes(a);
    ScrambleSupportBytes(b);
    EXPECT_EQ(a, b);
    // Equal input pairs at offsets 0 and 2 give different output, so the scrambling is not a fixed
    // replacement of one byte or one pair by another.
    EXPECT_NE(a.substr(0, 2), a.substr(2, 2));
}

// Spreads a twelve-letter vendor name over the registers as CPUID leaf 0 returns it: EBX, then
// EDX, then ECX. "GenuineIntel" becomes "Genu", "ineI" and "ntel". A builder that read them in the
// order EBX, ECX, EDX would print "GenuntelineI".
TCpuidRegisters Text(const char* twelve)
{
    TCpuidRegisters registers;
    std::memcpy(&registers.ebx, twelve, 4);
    std::memcpy(&registers.edx, twelve + 4, 4);
    std::memcpy(&registers.ecx, twelve + 8, 4);
    return registers;
}

TEST(SystemReportTest, CpuTextFromLeaves)
{
    TCpuidValues values;
    values.leaf0 = Text("GenuineIntel");
    // EAX of leaf 0 is the highest basic leaf the processor has. It must be at least 1 here, or
    // the values of leaf 1 below would be left out of the text.
    values.leaf0.eax = 0x16;
    // Stepping 10, model 14, family 6, type 0, extended model 9, extended family 0.
    values.leaf1.eax = 0x000906EA;
    // Brand index 0, CLFLUSH 8 (x8 = 64), 16 logical, APIC id 3.
    values.leaf1.ebx = 0x03100800;
    // In ECX of leaf 1, bit 0 stands for SSE3 and bit 23 for POPCNT.
    values.leaf1.ecx = (1u << 0) | (1u << 23);
    // In EDX of leaf 1, bit 0 is the x87 unit. Bit 28 is multithreading, and it also decides
    // whether the logical processor count is printed.
    values.leaf1.edx = (1u << 0) | (1u << 28);
    // The highest extended leaf. With 0x80000008 the brand text, the cache leaf 6 and the address
    // leaf 8 all count as present.
    values.highestExtended = 0x80000008;
    // In extended leaf 1, bit 5 of ECX gives the LZCNT line and bit 29 of EDX the 64 bit line.
    values.ext1.ecx = 1u << 5;
    values.ext1.edx = 1u << 29;
    // The array has the full 48 bytes of the brand text, three leaves of 16 bytes each. The rest
    // behind the letters is zero, so the copy below reads no byte beyond the literal and the
    // printed text ends after "3.00GHz".
    const char brand[48] = "Test CPU @ 3.00GHz";
    std::memcpy(values.brand.data(), brand, sizeof(brand));
    // ECX of extended leaf 6 packs the L2 cache: size in K in the upper 16 bits, associativity in
    // bits 12 to 15, line size in the low byte. The associativity field is printed as it stands,
    // so 6 gives 6.
    values.ext6.ecx = (256u << 16) | (6u << 12) | 64u;
    // The low byte holds the physical address width, 39, and the next byte the virtual one, 48.
    values.ext8.eax = (48u << 8) | 39u;
    // Leaves the processor does not have stay zero even when filled by mistake.
    values.extA.edx = 0;

    // Fields that are zero have no line: the processor type, the extended family and the brand
    // index were all left at 0 and are absent from the expected text.
    EXPECT_EQ(BuildCpuText(values), "\nCPU String:GenuineIntel\n"
                                    "Stepping ID = 10\n"
                                    "Model = 14\n"
                                    "Family = 6\n"
                                    "Extended model = 9\n"
                                    "CLFLUSH cache line size = 64\n"
                                    "Logical Processor Count = 16\n"
                                    "APIC Physical ID = 3\n"
                                    "\nThe following features are supported:\n"
                                    "\tSSE3\n"
                                    "\tPPOPCNT Instruction\n"
                                    "\tx87 FPU On Chip\n"
                                    "\tMultithreading Technology\n"
                                    "\tLZCNT instruction\n"
                                    "\t64 bit Technology\n"
                                    "\nCPU Brand String: Test CPU @ 3.00GHz\n"
                                    "Cache Line Size = 64\n"
                                    "L2 Associativity = 6\n"
                                    "Cache Size = 256K\n"
                                    "Physical Address = 39\n"
                                    "Virtual Address = 48\n");

    // Without leaf 1 and extended leaves only the vendor line; without EDX bit 28 no logical
    // count; without any feature no feature list.
    TCpuidValues bare;
    bare.leaf0 = Text("AuthenticAMD");
    EXPECT_EQ(BuildCpuText(bare), "\nCPU String:AuthenticAMD\n");
    // Leaf 1 now counts as present, and EBX carries 0x10 = 16 logical processors. EDX bit 28 is
    // still clear, so the count must not be printed.
    bare.leaf0.eax = 1;
    bare.leaf1.ebx = 0x00100000;
    EXPECT_EQ(BuildCpuText(bare), "\nCPU String:AuthenticAMD\n");
    // 0x80000004 is the last of the brand leaves, so the brand line appears, empty because the
    // values are zero. The cache and address leaves lie above it and stay out.
    bare.highestExtended = 0x80000004;
    EXPECT_EQ(BuildCpuText(bare), "\nCPU String:AuthenticAMD\n\nCPU Brand String: \n");
}

TEST(SystemReportTest, OsDescription)
{
    const TKernelInfo kernel{"6.1.0-18-amd64", "#1 SMP Debian 6.1.76-1", "x86_64"};
    // The sample mixes the accepted forms with lines to skip: double and single quotes, no quotes,
    // an escaped quote, a carriage return before the line end, a comment, a line without "=" and
    // one without a key.
    const auto release = ParseOsRelease("# comment\n"
                                        "NAME=\"Debian GNU/Linux\"\n"
                                        "VERSION='12 (bookworm)'\r\n"
                                        "PRETTY_NAME=\"Debian \\\"GNU\\\"/Linux 12\"\n"
                                        "broken line\n=no key\nID=debian\n");
    EXPECT_EQ(release.at("ID"), "debian");
    EXPECT_EQ(release.at("VERSION"), "12 (bookworm)");
    // The line "=no key" must not be stored under an empty name.
    EXPECT_EQ(release.count(""), 0u);
    // PRETTY_NAME wins over NAME and VERSION when it is there. The kernel's release and build
    // follow, and x86_64 adds the word size.
    EXPECT_EQ(BuildOsDescription(release, kernel),
              "Debian \"GNU\"/Linux 12 Version 6.1.0-18-amd64 (build #1 SMP Debian 6.1.76-1), "
              "64-bit");

    // Without PRETTY_NAME the name is NAME followed by VERSION, if there is one; without either it
    // is "Linux". An empty machine name leaves the word size out, together with its comma.
    const struct
    {
        const char* osRelease;
        const char* machine;
        const char* expected;
    } cases[] = {
        {"NAME=Alpine\nVERSION=3.19\n", "armv7l", "Alpine 3.19 Version 5.0 (build #2), 32-bit"},
        {"", "aarch64", "Linux Version 5.0 (build #2), 64-bit"},
        {"NAME=Plain\n", "", "Plain Version 5.0 (build #2)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(BuildOsDescription(ParseOsRelease(c.osRelease), {"5.0", "#2", c.machine}),
                  c.expected);
    }
}

TEST(SystemReportTest, MountTableAndDriveKinds)
{
    // Nine lines of which seven are mounts: "short line" has only two fields and the empty line
    // none. The last line shows that three fields are enough and that no closing line break is
    // needed.
    const auto mounts = ParseMountTable("overlay / overlay rw,relatime 0 0\n"
                                        "proc /proc proc rw 0 0\n"
                                        "/dev/sda1 /mnt/My\\040Disk ext4 rw 0 0\n"
                                        "server:/x /net nfs4 rw 0 0\n"
                                        "short line\n"
                                        "\n"
                                        "tmpfs /tmp tmpfs rw 0 0\n"
                                        "/dev/sr0 /media/cd iso9660 ro 0 0\n"
                                        "odd /a\\\\b\\08 vfat");
    ASSERT_EQ(mounts.size(), 7u);
    // The mount table writes a space inside a path as the octal escape \040, which is 4 * 8 = 32.
    EXPECT_EQ(mounts[2].mountPoint, "/mnt/My Disk");
    EXPECT_EQ(mounts[6].mountPoint, "/a\\\\b\\08"); // not escapes: left as they are

    // The kinds by index, in the order of the mounts kept above: overlay, proc, ext4, nfs4, tmpfs,
    // iso9660, vfat. The file system type is enough to tell them apart: proc is no drive at all,
    // and an unremarkable type counts as fixed.
    const EDriveType expected[] = {kDriveFixed,   kDriveUnknown, kDriveFixed, kDriveNetwork,
                                   kDriveRamDisk, kDriveCdRom,   kDriveFixed};
    for (std::size_t i = 0; i < mounts.size(); ++i)
    {
        SCOPED_TRACE(mounts[i].mountPoint);
        EXPECT_EQ(GetMountDriveType(mounts[i]), expected[i]);
    }
    // The report's mask 3: fixed and network drives only.
    EXPECT_TRUE(IsDriveTypeWanted(kDriveFixed, 3));
    EXPECT_TRUE(IsDriveTypeWanted(kDriveNetwork, 3));
    EXPECT_FALSE(IsDriveTypeWanted(kDriveCdRom, 3));
    // Mask 15 sets all four low bits and still does not select a RAM disk, so no mask in that
    // range brings tmpfs mounts into a list.
    EXPECT_FALSE(IsDriveTypeWanted(kDriveRamDisk, 15));
    EXPECT_TRUE(IsDriveTypeWanted(kDriveRemovable, 4));
    EXPECT_STREQ(GetDriveTypeText(kDriveNetwork), "Network drive");
    EXPECT_STREQ(GetDriveTypeText(kDriveUnknown), "Unknown drive");
}
} // namespace
