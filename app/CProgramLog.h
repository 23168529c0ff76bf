// CProgramLog: the modeller's program log and the support package beside the current project.
// The log's lines are held in memory and written to the log file when asked; when a project
// closes or a file joins its package, the log moves into the package as "<title>.log" beside
// the system-information report "support.csi".
#pragma once

#include "app/CSessionLog.h"
#include "app/CSupportZip.h"

#include "document/IProgramLog.h"

class CAppObj;

class CProgramLog : public IProgramLog
{
public:
    /// The application gives the current document, the private folder, the version text, the
    /// command statistics and the message box.
    explicit CProgramLog(CAppObj& app) : m_app(app) {}

    void AppendSessionLog(const CString& text) override { m_sessionLog.Append(text); }
    /// Appends the log held in memory to the log file; on failure it stays in memory.
    [[nodiscard]] bool FlushSessionLog() { return m_sessionLog.Flush(m_strLogFilePath); }
    void SetLogFilePath(const CString& path) { m_strLogFilePath = path; }
    const CSessionLog& GetSessionLog() const { return m_sessionLog; }

    /// "<title>-support.zip" in the current project's folder; empty without a current document
    /// or for an untitled one.
    CString GetSupportZipPath() const;
    /// Adds the file to the current project's package (CSupportZip::Add); false when the
    /// package was not changed.
    bool AddToSupportZip(const CString& filePath, bool numbered);
    /// Extracts the entry named like the file from the current project's package into it.
    CSupportZip::EExtract ExtractFromSupportZip(const CString& filePath);
    /// Moves the log held in memory into the package's "<title>.log" (kept beside the project
    /// when the package cannot take it, with a message), then adds "support.csi".
    void StoreSessionLog() override;
    void UpdateSupportPackage(const CString& filePath, bool numbered) override;
    void DeleteStaleSupportZip(const CString& newProjectPath) override;

private:
    CAppObj& m_app;
    CSessionLog m_sessionLog;
    CString m_strLogFilePath;
    // The package whose failure to take the log the user was told of: told once per run.
    CString m_strSupportZipWarned;
};
