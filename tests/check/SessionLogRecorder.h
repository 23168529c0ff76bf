// A session log that keeps its lines, so that a test reads what the code logged.
#pragma once

#include "document/IProgramLog.h"

#include <string>
#include <vector>

class CSessionLogRecorder : public IProgramLog
{
public:
    CSessionLogRecorder() : m_registration(*this) {}

    void AppendSessionLog(const CString& text) override { lines.emplace_back(text.GetString()); }
    void StoreSessionLog() override {}
    void DeleteStaleSupportZip(const CString&) override {}
    void UpdateSupportPackage(const CString&, bool) override {}

    std::vector<std::string> lines;

private:
    TScopedRegistration<IProgramLog> m_registration;
};
