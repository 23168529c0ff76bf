// CReportTableWriter: writes the points of a piecewise-linear table as rows of a report
// table: the argument, the value and, with a factor other than 0, the value times the factor
// (a velocity from a flow rate, a heat flux from a power).
#pragma once

#include "foundation/IPointArrayWriter.h"

class IReportWriter;

class CReportTableWriter : public IPointArrayWriter
{
public:
    CReportTableWriter(IReportWriter& writer, double factor) : m_writer(writer), m_factor(factor) {}

    /// The report table needs no count ahead of its rows.
    void BeginPoints(int /*count*/) override {}
    void WritePoint(int index, double argument, double value) override;

private:
    IReportWriter& m_writer;
    double m_factor;
};
