// The headless default of the program log and support package.
#include "document/IProgramLog.h"

namespace
{
class CNoProgramLog : public IProgramLog
{
public:
    void AppendSessionLog(const CString&) override {}
    void StoreSessionLog() override {}
    void DeleteStaleSupportZip(const CString&) override {}
    void UpdateSupportPackage(const CString&, bool) override {}
};
} // namespace

template <> IProgramLog& TRegistry<IProgramLog>::Headless()
{
    static CNoProgramLog none;
    return none;
}
