// The progress runner over the "please wait" dialog.
#include "app/CProgressRunner.h"

#include "ui/CUPDialog.h"

#include "platform/window/CWinApp.h"

namespace
{
/// What the worker sees of the dialog: its reports and its Cancel.
class CDialogReporter : public IProgressReporter
{
public:
    explicit CDialogReporter(const CUPDialogBlock& block) : m_block(block) {}
    void ReportProgress(const CString& text, int position) override
    {
        CUPDialog::ReportProgress(m_block, text.GetString(), position);
    }
    bool IsStopRequested() const override { return m_block.bTerminate; }

private:
    const CUPDialogBlock& m_block;
};

using Worker = std::function<void(IProgressReporter& progress)>;

bool RunWorker(const CUPDialogBlock& block)
{
    CDialogReporter reporter(block);
    (*static_cast<const Worker*>(block.pUserData))(reporter);
    return true;
}
} // namespace

void CProgressRunner::Run(const CString& title, const Worker& worker)
{
    CUPDialog dialog(AfxGetMainWnd(), &RunWorker, const_cast<Worker*>(&worker),
                     title.GetString());
    // The dialog returns only once the worker has ended, whatever the result.
    (void)dialog.DoModal();
}
