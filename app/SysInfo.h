// The collectors of the system-information report: processor, operating system, memory,
// sockets and drives, each gathering its values as ready-made texts when constructed, and the
// writer of the scrambled report file "support.csi".
#pragma once

#include "app/SystemReport.h"

#include "platform/CString.h"

#include <array>
#include <vector>

/// The processor count and the processor text from CPUID (empty on other machines than x86).
class CpuInfo
{
public:
    CpuInfo() { Collect(); }
    void Collect();
    const CString& GetProcessorText() const { return m_processorText; }
    const CString& GetProcessorCount() const { return m_processorCount; }

private:
    CString m_processorText;
    CString m_processorCount;
};

/// The operating system's line, from os-release and uname.
class OSInfo
{
public:
    OSInfo();
    const CString& GetDescription() const { return m_description; }

private:
    CString m_description;
};

/// Physical memory, swap as the page file, and the process's address space; "Not available"
/// when the system does not tell.
class MemoryInfo
{
public:
    MemoryInfo();
    const CString& GetTotalPhysical() const { return m_texts[0]; }
    const CString& GetAvailablePhysical() const { return m_texts[1]; }
    const CString& GetTotalPageFile() const { return m_texts[2]; }
    const CString& GetAvailablePageFile() const { return m_texts[3]; }
    const CString& GetTotalVirtual() const { return m_texts[4]; }
    const CString& GetAvailableVirtual() const { return m_texts[5]; }
    const std::array<CString, 6>& GetTexts() const { return m_texts; }

private:
    std::array<CString, 6> m_texts;
};

/// The socket layer's values and the host's name and addresses.
class SocketInfo
{
public:
    /// `major`.`minor`: the sockets version asked for.
    SocketInfo(int major, int minor);
    const CString& GetVersion() const { return m_texts[0]; }
    const CString& GetHighestVersion() const { return m_texts[1]; }
    const CString& GetDescription() const { return m_texts[2]; }
    const CString& GetSystemStatus() const { return m_texts[3]; }
    const CString& GetMaxSockets() const { return m_texts[4]; }
    const CString& GetAddresses() const { return m_texts[5]; }
    const CString& GetHostName() const { return m_texts[6]; }
    const CString& GetMaxDatagramSize() const { return m_texts[7]; }
    const std::array<CString, 8>& GetTexts() const { return m_texts; }
    /// The host name and its addresses (loopback left out), joined by ", "; "Unknown" for
    /// either when it is not found.
    void CollectHostAddresses();

private:
    std::array<CString, 8> m_texts;
};

/// One mounted file system of the drive list.
class DriveStats
{
public:
    void SetType(EDriveType type) { m_type = type; }
    EDriveType GetType() const { return m_type; }
    void SetTypeText(const CString& text) { m_typeText = text; }
    const CString& GetTypeText() const { return m_typeText; }
    void SetName(const CString& name) { m_name = name; }
    const CString& GetName() const { return m_name; }
    void SetTotal(const CString& total) { m_total = total; }
    const CString& GetTotal() const { return m_total; }
    void SetFree(const CString& free) { m_free = free; }
    const CString& GetFree() const { return m_free; }

private:
    EDriveType m_type = kDriveUnknown;
    CString m_typeText = "Unknown";
    CString m_name;
    CString m_total;
    CString m_free;
};

/// The mounted file systems of the kinds the mask asks for (1 fixed, 2 network, 4 removable,
/// 8 CD-ROM), each device once, with total and free bytes ("0" and "0" when not known).
class DriveInfo
{
public:
    explicit DriveInfo(int mask) { Collect(mask); }
    void Collect(int mask);
    const std::vector<DriveStats>& GetDrives() const { return m_drives; }

private:
    std::vector<DriveStats> m_drives;
};

/// Every collector, made in the report's order of gathering.
class SysInfo
{
public:
    SysInfo() : m_sockets(2, 0), m_drives(3) {}
    /// Collects the processor, the drives, the sockets and the memory again.
    void CollectAll();
    const CpuInfo& GetCpu() const { return m_cpu; }
    const OSInfo& GetOs() const { return m_os; }
    const MemoryInfo& GetMemory() const { return m_memory; }
    const SocketInfo& GetSockets() const { return m_sockets; }
    const DriveInfo& GetDrives() const { return m_drives; }

private:
    CpuInfo m_cpu;
    OSInfo m_os;
    MemoryInfo m_memory;
    SocketInfo m_sockets;
    DriveInfo m_drives;
};

/// Gathers the report (the network tool's output, the collectors, the application's versions
/// and command statistics), scrambles it and writes it to `path`, replacing an earlier file;
/// false when it could not be written (the old file, if any, stays).
[[nodiscard]] bool WriteSystemInformationReport(const CString& path, const CString& versions,
                                                const CString& commandStatistics);
