// IProjectReportWriter: the project report as the document asks for it. The report's writers
// and the walk over the model live above the document (they read the check's and the grid's
// data too); the application registers them. Headless, no report is written, so batch runs
// and tests without the application leave the file system alone.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

class CSorvikDoc;

class IProjectReportWriter
{
public:
    /// Writes the report of `document` at `path`, kind 0 as HTML and 1 as XML. False when
    /// nothing could be written; a report cut short leaves the file that was there.
    virtual bool WriteProjectReport(CSorvikDoc& document, const CString& path, int kind) = 0;

protected:
    IProjectReportWriter() = default;
    IProjectReportWriter(const IProjectReportWriter&) = default;
    IProjectReportWriter& operator=(const IProjectReportWriter&) = default;
    ~IProjectReportWriter() = default;
};

/// Headless: nothing is written and the answer is false.
template <> IProjectReportWriter& TRegistry<IProjectReportWriter>::Headless();
