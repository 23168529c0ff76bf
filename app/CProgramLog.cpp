// The program log's way into the support package beside the project, the package's entries,
// and the system-information report it carries.
#include "app/CProgramLog.h"

#include "app/CAppObj.h"

#include "app/CommandStatistics.h"
#include "app/SysInfo.h"

#include "ui/FilePaths.h"

#include "document/CSorvikDoc.h"

#include "foundation/FileUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <cstdio>
#include <strings.h>

namespace
{
constexpr unsigned int kSupportLogKeptId = 61840;
constexpr const char* kSupportZipSuffix = "-support.zip";
constexpr const char* kReportName = "support.csi";

// "<title><extension>" in the document's folder (the current folder when it has none).
CString ProjectSidePath(const CSorvikDoc& document, const char* extension)
{
    const CString folder = document.GetFolder().IsEmpty() ? CString("./") : document.GetFolder();
    return GetAbsolutePath((document.GetTitle() + extension).GetString(), folder.GetString());
}
} // namespace

CString CProgramLog::GetSupportZipPath() const
{
    const CSorvikDoc* document = m_app.GetCurrentDocument();
    if (!document || document->IsUntitled())
        return {};
    return ProjectSidePath(*document, kSupportZipSuffix);
}

bool CProgramLog::AddToSupportZip(const CString& filePath, bool numbered)
{
    const CString package = GetSupportZipPath();
    if (package.IsEmpty())
        return false;
    CSupportZip zip(package);
    return zip.Add(filePath, numbered);
}

CSupportZip::EExtract CProgramLog::ExtractFromSupportZip(const CString& filePath)
{
    const CString package = GetSupportZipPath();
    if (package.IsEmpty())
        return CSupportZip::EExtract::absent;
    CSupportZip zip(package);
    return zip.Extract(filePath);
}

void CProgramLog::StoreSessionLog()
{
    const CString package = GetSupportZipPath();
    if (!package.IsEmpty())
    {
        const CString logPath = ProjectSidePath(*m_app.GetCurrentDocument(), ".log");
        m_strLogFilePath = logPath;
        CSupportZip zip(package);
        // A log beside the project is one an earlier store could not put back: it holds the
        // package's lines and the later ones, so it is continued, never replaced by the
        // package's older copy.
        const CSupportZip::EExtract extracted =
            FileExists(logPath.GetString()) ? CSupportZip::EExtract::absent : zip.Extract(logPath);
        (void)FlushSessionLog();
        // The log file leaves the disk only once the package holds it; when the package's own
        // log cannot be read it is not replaced either.
        if (FileExists(logPath.GetString()))
        {
            if (extracted != CSupportZip::EExtract::failed && zip.Add(logPath, false))
                std::remove(logPath.GetString());
            else if (m_strSupportZipWarned != package)
            {
                m_strSupportZipWarned = package;
                CString text = LoadResString(kSupportLogKeptId);
                text.Replace("%1", package.GetString());
                text.Replace("%2", zip.GetCause().GetString());
                text.Replace("%3", logPath.GetString());
                m_app.DoMessageBox(text, MB_OK | MB_ICONWARNING);
            }
        }
    }

    // The report is made once per run: the private folder goes when the program ends.
    if (m_app.GetTempFolder().IsEmpty())
        return;
    const CString report = m_app.GetTempFolder() + kReportName;
    if (!FileExists(report.GetString()))
        (void)WriteSystemInformationReport(report, m_app.GetVersionInfoText(),
                                           GetCommandStatisticsText(m_app.GetProfile()));
    if (FileExists(report.GetString()))
        (void)AddToSupportZip(report, false);
}

void CProgramLog::UpdateSupportPackage(const CString& filePath, bool numbered)
{
    if (GetSupportZipPath().IsEmpty())
        return;
    (void)AddToSupportZip(filePath, numbered);
    StoreSessionLog();
}

void CProgramLog::DeleteStaleSupportZip(const CString& newProjectPath)
{
    const std::string& path = newProjectPath.str();
    if (path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ".hcc") != 0)
        return;
    const std::string package = path.substr(0, path.size() - 4) + kSupportZipSuffix;
    if (FileExists(package.c_str()))
        std::remove(package.c_str());
}
