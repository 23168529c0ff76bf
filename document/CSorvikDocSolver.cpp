// CSorvikDoc: what the document does for the solver runs: the emissivities brought up to date
// before a run, the conflict check and the plot file Start viewer hands on. The runs'
// preparation and commands lie above it (solver/run); their state is CDocRunState.
#include "document/CSorvikDoc.h"

#include "document/CEmissivityUpdater.h"
#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/DocumentParts.h"
#include "document/IDocumentHost.h"
#include "document/IProgramLog.h"

#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "platform/CStringTable.h"
#include "platform/window/WinTypes.h"

namespace
{
constexpr unsigned int kRunConflictsTextId = 1019;
constexpr const char* kRunConflictsText = "This model contains conflicts.";
constexpr unsigned int kConflictsNotCheckedId = 2601;
constexpr const char* kConflictsNotChecked = "Model check before the run: conflicts not checked.";

IDocumentHost& Host()
{
    return TRegistry<IDocumentHost>::Get();
}
} // namespace

// ---- Checks before a run ----------------------------------------------------------------------

int CSorvikDoc::CheckConflicts(int silent)
{
    IPreprocModelData* data = GetPreprocModelData();
    if (!data)
    {
        TRegistry<IProgramLog>::Get().AppendSessionLog(
            LoadResStringOr(kConflictsNotCheckedId, kConflictsNotChecked));
        return 0;
    }
    data->RunModelCheck();
    if (data->CountConflicts() <= 0)
        return 0;
    if (!silent)
    {
        ShowResMessage(kRunConflictsTextId, kRunConflictsText);
        m_pWindows->OpenModelCheck();
    }
    return 1;
}

// ---- Services the runs use --------------------------------------------------------------------

bool CSorvikDoc::UpdateEmissivities()
{
    CPackageObj* const model = GetPackageRoot();
    if (!model || !m_pGlobalSettings)
        return false;
    // The preprocessed data knows the extent of the components themselves; without it the
    // enclosure's size stands in.
    const IPreprocModelData* data = GetPreprocModelData();
    const double modelSize = data ? data->GetModelScale() : GetModelScale();
    CEmissivityUpdater updater(m_pGlobalSettings->fMinRadsrfRelSize * modelSize);
    NodeTraversalSetup setup;
    setup.processor = &updater;
    setup.visitGroups = true;
    BeginUndoableEdit();
    TraverseNodeTree(setup, model);
    if (!updater.HasChanged())
    {
        EndUndoableEdit(0);
        return false;
    }
    SetModifiedFlag(TRUE);
    EndUndoableEdit(1);
    NotifyUpdate(nullptr, kHintAppearance, nullptr);
    return true;
}

CString CSorvikDoc::GetViewerPlotPath() const
{
    // An untitled project has no folder of its own: its run wrote the results into the
    // program's run folder, where only the run knows them.
    if (IsUntitled())
        return Host().GetRunPlotPath(*this);
    CString plot;
    if (m_pSolverSettings)
        m_pSolverSettings->GetPlotFilePath(plot);
    return plot;
}
