// IReportElementInfoProvider: what a report writer asks about each element id: titles of
// sections, the name, value kind, unit quantity and enumeration of a property row or table
// column, and the texts of enumeration values. The project's table is CProjReportElementsInfo.
#pragma once

#include "platform/CString.h"

class IReportElementInfoProvider
{
public:
    virtual void GetReportTitle(CString& title) = 0;
    virtual bool GetFoldingSectionTitle(int id, CString& title) = 0;
    virtual bool GetSectionTitle(int id, CString& title) = 0;
    /// Sets `quantity` and `enumKind` to -1 first, whether the id is known or not.
    virtual bool GetPropertyInfo(int id, CString& name, int& valueKind, int& quantity,
                                 int& enumKind) = 0;
    virtual bool GetEnumText(int enumKind, int value, CString& text) = 0;
    virtual bool GetTableInfo(int id, CString& title, int& columnCount) = 0;
    /// Columns count from 1; sets `quantity` and `enumKind` to -1 first.
    virtual bool GetColumnInfo(int tableId, int column, CString& name, int& valueKind,
                               int& quantity, int& enumKind) = 0;

protected:
    IReportElementInfoProvider() = default;
    IReportElementInfoProvider(const IReportElementInfoProvider&) = default;
    IReportElementInfoProvider& operator=(const IReportElementInfoProvider&) = default;
    ~IReportElementInfoProvider() = default;
};
