// CSorvikDoc: the snapshots of its undo history. A snapshot holds the mode, the tree or trees
// an edit may change, the pointers into them, the settings objects, the study engines, the
// measuring state and the mates; a record is read whole before anything is replaced.
#include "document/CSorvikDoc.h"

#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CRefPoints.h"
#include "document/CSolverSettings.h"
#include "document/DocumentParts.h"

#include "model/tree/CContainerObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/TreeLinks.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <utility>

void CSorvikDoc::WriteUndoSnapshot(CArchive& ar, int bothTrees)
{
    // The monitor data's display marks would be taken off the monitored objects here while a
    // local solver run is active; the monitor data offers no such step yet.
    ar << static_cast<std::int32_t>(m_nMode);
    ar << static_cast<std::int32_t>(bothTrees ? 1 : 0);
    if (bothTrees)
    {
        ar.WriteObject(m_pComponentsRoot.Get());
        ar.WriteObject(m_pPackageRoot.Get());
    }
    else if (m_nMode == kModeComponents)
        ar.WriteObject(m_pComponentsRoot.Get());
    else
        ar.WriteObject(m_pPackageRoot.Get());
    ar.WriteObject(m_pShownRoot);
    ar.WriteObject(m_pCurrentObject);
    ar.WriteObject(m_pShownComponent);
    ar.WriteObject(m_pSelection->GetSelectionAnchor());
    ar.WriteObject(m_pGlobalSettings.get());
    ar.WriteObject(m_pProjectSettings.get());
    ar.WriteObject(m_pSolverSettings.get());
    ar.WriteObject(m_pRoomSettings.get());
    // The grid container's own object grid: the document has no grid container yet, and the
    // model root's grid travels with the package tree.
    ar.WriteObject(nullptr);
    ar.WriteObject(m_pParameters.get());
    ar.WriteObject(m_pOptCenter.get());
    ar.WriteObject(m_pParamCenter.get());
    if (m_pRefPoints)
        m_pRefPoints->StoreMeasureState(ar);
    else
        CRefPoints().StoreMeasureState(ar);
    ar << static_cast<std::int32_t>(m_mates.size());
    for (const auto& mate : m_mates)
        ar.WriteObject(mate.Get());
}

void CSorvikDoc::LoadUndoSnapshot(CArchive& ar)
{
    // Everything is read before anything is replaced: a record that cannot be read leaves the
    // document as it was.
    std::int32_t mode = 0;
    std::int32_t bothTrees = 0;
    ar >> mode >> bothTrees;
    if (mode < kModePackage || mode > kModeGrid)
        ar.ThrowException(CArchiveException::genericException);
    ObjRefHolder<CContainerObj> components;
    ObjRefHolder<CPackageObj> package;
    if (bothTrees || mode == kModeComponents)
        components = ObjRefHolder<CContainerObj>(
            static_cast<CContainerObj*>(ar.ReadObject(RUNTIME_CLASS(CContainerObj))));
    if (bothTrees || mode != kModeComponents)
        package = ObjRefHolder<CPackageObj>(
            static_cast<CPackageObj*>(ar.ReadObject(RUNTIME_CLASS(CPackageObj))));
    if ((bothTrees || mode == kModeComponents) && !components)
        ar.ThrowException(CArchiveException::genericException);
    if ((bothTrees || mode != kModeComponents) && !package)
        ar.ThrowException(CArchiveException::genericException);
    // Held while the rest is read: a node outside the stored trees (in the tree the record
    // does not hold) comes back as a copy that goes with its holder.
    const auto readNode = [&ar]
    { return ObjRefHolder<CNodeObj>(static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj)))); };
    const ObjRefHolder<CNodeObj> shownRoot = readNode();
    const ObjRefHolder<CNodeObj> current = readNode();
    const ObjRefHolder<CNodeObj> shownComponent = readNode();
    const ObjRefHolder<CNodeObj> anchor = readNode();
    std::unique_ptr<CGlobalSettings> globalSettings = ReadOwned<CGlobalSettings>(ar);
    std::unique_ptr<CProjectSettings> projectSettings = ReadOwned<CProjectSettings>(ar);
    std::unique_ptr<CSolverSettings> solverSettings = ReadOwned<CSolverSettings>(ar);
    std::unique_ptr<CObject> roomSettings = ReadPart(ar, "CRoomSettings");
    if (!globalSettings || !projectSettings || !solverSettings)
        ar.ThrowException(CArchiveException::genericException);
    // The grid container's object grid: none is stored while the document has no container.
    (void)ReadPart(ar, "CObjectGrid");
    std::unique_ptr<CObject> parameters = ReadPart(ar, "CCmdParametersLib");
    std::unique_ptr<CObject> optimiser = ReadPart(ar, "COptCenter");
    std::unique_ptr<CObject> parametrization = ReadPart(ar, "CParametrizationCenter");
    CRefPoints measure;
    measure.LoadMeasureState(ar);
    std::vector<ObjRefHolder<CMateAnchor>> mates;
    {
        std::vector<ObjRefHolder<CMateAnchor>> live = std::exchange(m_mates, {});
        try
        {
            LoadMates(ar);
        }
        catch (...)
        {
            m_mates = std::move(live);
            throw;
        }
        mates = std::exchange(m_mates, std::move(live));
    }

    // 1. One batch level for the whole restore.
    BeginUpdateBatch();
    // 2.-3. The settings, parameters and optimiser go; the stored trees replace the document's.
    m_nMode = mode;
    RebuildPreprocData();
    m_bReplacingTrees = 1;
    if (components)
    {
        ObjRefHolder<CContainerObj> replaced = std::exchange(m_pComponentsRoot, components);
        ReleaseNodeTree(replaced);
    }
    if (package)
    {
        ObjRefHolder<CPackageObj> replaced = std::exchange(m_pPackageRoot, package);
        ReleaseNodeTree(replaced);
    }
    m_bReplacingTrees = 0;
    // 4. Pointers into the trees, then the four settings objects.
    m_pShownRoot = KeepTreeNode(shownRoot.Get());
    m_pCurrentObject = KeepTreeNode(current.Get());
    m_pShownComponent = KeepTreeNode(shownComponent.Get());
    m_pSelection->SetSelectionAnchor(KeepTreeNode(anchor.Get()));
    m_nCurrentTree = GetNodeTree(m_pCurrentObject);
    if (!m_pShownRoot)
        RecomputeShownRoot();
    m_pGlobalSettings = std::move(globalSettings);
    m_pProjectSettings = std::move(projectSettings);
    m_pSolverSettings = std::move(solverSettings);
    m_pRoomSettings = std::move(roomSettings);
    if (IRoomSettingsPart* room = GetRoomPart())
        room->SetOwnerDocument(this);
    // 5. The preprocessed data is built again from the restored trees at its next use.
    RebuildPreprocData();
    // 7. User parameters and the study engines.
    m_pParameters = std::move(parameters);
    SetStudyPart(m_pOptCenter, std::move(optimiser));
    SetStudyPart(m_pParamCenter, std::move(parametrization));
    // 8. The measuring state; its end may only stay bound to a node of the trees.
    if (m_pRefPoints)
    {
        m_pRefPoints->m_measureStart = measure.m_measureStart;
        m_pRefPoints->m_measureEnd = measure.m_measureEnd;
        m_pRefPoints->m_bKeepStart = measure.m_bKeepStart;
        m_pRefPoints->m_pEndObject = KeepTreeNode(measure.m_pEndObject);
        m_pRefPoints->m_nEndIndex = m_pRefPoints->m_pEndObject ? measure.m_nEndIndex : -1;
    }
    // 9. The mates bind nodes of the model: they come back with the model. A record without
    // the model keeps the model's live mates, which still bind its live nodes.
    if (package)
    {
        while (!m_mates.empty())
            m_mates.pop_back();
        m_mates = std::move(mates);
    }
    ar.Close();
    // 10.
    NotifyUpdate(nullptr, kHintUndoRestored, nullptr);
    EndUpdateBatch(true);
}
