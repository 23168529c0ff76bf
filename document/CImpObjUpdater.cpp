// Regeneration of imported bodies with progress.
#include "document/CImpObjUpdater.h"

#include "document/IImportedBodies.h"
#include "document/IProgressRunner.h"

#include "model/tree/CNodeObj.h"

#include "platform/CStringTable.h"

namespace
{
constexpr unsigned int kUpdatingImportedGeometry = 1749;
constexpr std::uint32_t kNodeDisabled = 0x1;

CString Percent(const CString& format, int percent)
{
    // The format text gets exactly one argument, an int, so the string resource must hold a
    // matching placeholder.
    CString text;
    text.Format(format.GetString(), percent);
    return text;
}
} // namespace

int CImpObjUpdater::Process(const NodeTraversal& record)
{
    const IImportedBodies& bodies = TRegistry<IImportedBodies>::Get();
    CNodeObj* node = record.node;
    // Only plain pointers are kept, so the collected nodes must still exist when Run is called.
    if (node && (node->GetFlags() & kNodeDisabled) == 0 && bodies.IsImportedBody(*node))
        m_bodies.push_back(node);
    return 1;
}

// The list is not emptied afterwards, so a second call regenerates the same bodies again.
void CImpObjUpdater::Run()
{
    if (m_bodies.empty())
        return;
    IImportedBodies& bodies = TRegistry<IImportedBodies>::Get();
    const CString message = LoadResString(kUpdatingImportedGeometry);
    RunWithProgress("Please Wait..",
                    [&](IProgressReporter& progress)
                    {
                        const int count = static_cast<int>(m_bodies.size());
                        int reported = 0;
                        progress.ReportProgress(Percent(message, 0), 0);
                        for (int i = 0; i < count; ++i)
                        {
                            bodies.Regenerate(*m_bodies[static_cast<std::size_t>(i)], i, count,
                                              progress, message);
                            // Counts the body just finished: three bodies give 33, 66 and 100.
                            const int percent = 100 * (i + 1) / count;
                            // Reports only when the whole percentage grows. With 300 bodies the
                            // first two give 0 and report nothing, and the third gives 1.
                            if (percent > reported)
                            {
                                progress.ReportProgress(Percent(message, percent), percent);
                                reported = percent;
                            }
                            // Tested after a body is done, so a stop takes effect between bodies
                            // and the remaining ones stay as they were.
                            if (progress.IsStopRequested())
                                break;
                        }
                        // Also reached after a stop, since the break leaves only the loop.
                        progress.ReportProgress("Done.", 100);
                    });
}
