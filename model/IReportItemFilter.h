// IReportItemFilter: the project report's choice of items, as nodes test their paths against
// it (implemented by the document's report settings).
#pragma once

class IReportItemFilter
{
public:
    /// True when the report includes everything or the item with this path.
    virtual bool IsItemIncluded(const char* path) const = 0;

protected:
    IReportItemFilter() = default;
    IReportItemFilter(const IReportItemFilter&) = default;
    IReportItemFilter& operator=(const IReportItemFilter&) = default;
    ~IReportItemFilter() = default;
};
