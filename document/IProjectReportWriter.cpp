// The headless default of the project report: no report.
#include "document/IProjectReportWriter.h"

namespace
{
class CNoProjectReport : public IProjectReportWriter
{
public:
    bool WriteProjectReport(CSorvikDoc&, const CString&, int) override { return false; }
};
} // namespace

template <> IProjectReportWriter& TRegistry<IProjectReportWriter>::Headless()
{
    static CNoProjectReport none;
    return none;
}
