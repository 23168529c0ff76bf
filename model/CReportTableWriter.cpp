// CReportTableWriter: one report table row per point.
#include "model/CReportTableWriter.h"

#include "model/IReportWriter.h"

void CReportTableWriter::WritePoint(int /*index*/, double argument, double value)
{
    m_writer.WriteDouble(argument);
    m_writer.WriteDouble(value);
    if (m_factor != 0.0)
        m_writer.WriteDouble(value * m_factor);
    m_writer.NextRow();
}
