// CProjReportElementsInfo: the project's table of report elements. Every report of the
// modeller names its sections, property rows, tables and enumerations by the ids this table
// answers: titles, value kinds, unit quantities and enumeration texts. It holds no state.
#pragma once

#include "reports/IReportElementInfoProvider.h"

class CProjReportElementsInfo : public IReportElementInfoProvider
{
public:
    // Value kinds of property rows and table columns.
    static constexpr int kText = 1;
    static constexpr int kYesNo = 2;
    static constexpr int kEnumeration = 3;
    static constexpr int kInteger = 4;
    static constexpr int kReal = 5;
    static constexpr int kVector = 6;

    CProjReportElementsInfo() = default;
    CProjReportElementsInfo(const CProjReportElementsInfo&) = default;
    CProjReportElementsInfo& operator=(const CProjReportElementsInfo&) = default;
    ~CProjReportElementsInfo() = default;

    /// "%s Project Report" with the application's name.
    void GetReportTitle(CString& title) override;
    bool GetFoldingSectionTitle(int id, CString& title) override;
    bool GetSectionTitle(int id, CString& title) override;
    bool GetPropertyInfo(int id, CString& name, int& valueKind, int& quantity,
                         int& enumKind) override;
    bool GetEnumText(int enumKind, int value, CString& text) override;
    bool GetTableInfo(int id, CString& title, int& columnCount) override;
    bool GetColumnInfo(int tableId, int column, CString& name, int& valueKind, int& quantity,
                       int& enumKind) override;
};
