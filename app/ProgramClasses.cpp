// The storable classes of the higher folders, named so that the program keeps them.
#include "app/ProgramClasses.h"

#include "check/CModelErrorSettings.h"
#include "grid/CGridAndElements.h"
#include "grid/edit/CGridUi.h"
#include "grid/edit/CGridUiPersistentData.h"
#include "grid/lines/CGridInsSettings.h"
#include "grid/lines/CGridPersistentData.h"
#include "grid/lines/CGridPersistentNodes.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CObjectGridAxis.h"
#include "grid/lines/CObjectGridNode.h"
#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCRACLayout.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CCoolDeviceLayout.h"
#include "objects/datacenter/CCoolMdl.h"
#include "objects/datacenter/CCoolMdlLayout.h"
#include "objects/datacenter/CFlow.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/CRoomSettings.h"
#include "objects/datacenter/CTile.h"
#include "objects/datacenter/CTileLayout.h"
#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout.h"
#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CChipObjLayout_DEL.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/packages/CCompactModel.h"
#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CBlowerObjLayout.h"
#include "objects/parametric/CCompArrayLayout.h"
#include "objects/parametric/CCompArrayObj.h"
#include "objects/parametric/CCrossflowFanLayout.h"
#include "objects/parametric/CCrossflowFanObj.h"
#include "objects/parametric/CFanHubShroudLayout.h"
#include "objects/parametric/CFanHubShroudObj.h"
#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"
#include "objects/parametric/CHollowBoxLayout.h"
#include "objects/parametric/CHollowBoxObj.h"
#include "objects/parametric/CInclinedObj.h"
#include "objects/parametric/CInclinedObjLayout.h"
#include "objects/parametric/CLedLayout.h"
#include "objects/parametric/CLedObj.h"
#include "objects/parametric/CObjArrayLayout.h"
#include "objects/parametric/CObjArrayObj.h"
#include "objects/parametric/CRadialHeatSinkLayout.h"
#include "objects/parametric/CRadialHeatSinkObj.h"
#include "objects/pcb/CPcbCompsContainer.h"
#include "objects/pcb/CPcbLayout.h"
#include "objects/pcb/CPcbObj.h"
#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"
#include "studies/StudyClasses.h"
#include "views/CViewUndoState.h"
#include "views/model3d/CSolvElem3DDrawContainer.h"

#include "platform/CObject.h"

#include <vector>

// Hands out one list of class descriptors: those named below, followed by those the study folder
// lists itself. The list is put together on the first call and kept until the program ends; later
// calls return a view of the same memory. Callers therefore neither free nor copy it, and the view
// stays valid between calls. A new storable class that the project file reaches only by name needs
// its header and an entry here, unless the study list already carries it.
std::span<const CRuntimeClass* const> GetProgramPartClasses()
{
    // The initialiser runs once, and the language makes other threads that arrive during it wait.
    // The vector has to be static because the returned span only points into it: with a local
    // vector the caller would be left with a view of freed memory.
    static const std::vector<const CRuntimeClass*> classes = []
    {
        // The entries are pointers to class descriptors, so no object of these classes is created
        // here. RUNTIME_CLASS needs the class declared, and some have no header of their own name:
        // CIterationLogSteady and CPcbBoardGeom, for example, come in through the headers of
        // related classes.
        std::vector<const CRuntimeClass*> all = {
            RUNTIME_CLASS(CModelErrorSettings),
            RUNTIME_CLASS(CRoomSettings),
            RUNTIME_CLASS(CCoolMdl),
            RUNTIME_CLASS(CCoolMdlLayout),
            RUNTIME_CLASS(CRack),
            RUNTIME_CLASS(CRackLayout),
            RUNTIME_CLASS(CFlow),
            RUNTIME_CLASS(CCRAC),
            RUNTIME_CLASS(CCRACLayout),
            RUNTIME_CLASS(CCoolDevice),
            RUNTIME_CLASS(CCoolDeviceLayout),
            RUNTIME_CLASS(CTile),
            RUNTIME_CLASS(CTileLayout),
            RUNTIME_CLASS(CMonitorData),
            RUNTIME_CLASS(CIterationLogSteady),
            RUNTIME_CLASS(CIterationLogTransient),
            RUNTIME_CLASS(CViewUndoState),
            RUNTIME_CLASS(CPcbCompsContainer),
            RUNTIME_CLASS(CPcbComp_Box),
            RUNTIME_CLASS(CPcbObj),
            RUNTIME_CLASS(CPcbLayout),
            RUNTIME_CLASS(CPcbBoard),
            RUNTIME_CLASS(CPcbBoardGeom),
            RUNTIME_CLASS(CPcbBoardOutline_Rect),
            RUNTIME_CLASS(CPcbBoardCutout_Rect),
            RUNTIME_CLASS(CPcbBoardProps),
            RUNTIME_CLASS(CPcbBoardLayer),
            RUNTIME_CLASS(CPcbCompInstance),
            RUNTIME_CLASS(CPcbCompInterface),
            RUNTIME_CLASS(CObjectGrid),
            RUNTIME_CLASS(CObjectGridAxis),
            RUNTIME_CLASS(CObjectGridNode),
            RUNTIME_CLASS(CGridInsSettings),
            RUNTIME_CLASS(CGridPersistentData),
            RUNTIME_CLASS(CGridPersistentNodes),
            RUNTIME_CLASS(CSolvElem3DDrawContainer),
            RUNTIME_CLASS(CGridAndElements),
            RUNTIME_CLASS(CGridUi),
            RUNTIME_CLASS(CGridUiPersistentData),
            RUNTIME_CLASS(CHeatSinkPinsObj),
            RUNTIME_CLASS(CHeatSinkPinsLayout),
            RUNTIME_CLASS(CChipObj),
            RUNTIME_CLASS(CChipObjLayout),
            RUNTIME_CLASS(CChipObjLayout_RES),
            RUNTIME_CLASS(CChipObjLayout_DEL),
            RUNTIME_CLASS(CChipObjLayout_Bga),
            RUNTIME_CLASS(CCompactModel),
            RUNTIME_CLASS(CRadialHeatSinkObj),
            RUNTIME_CLASS(CRadialHeatSinkLayout),
            RUNTIME_CLASS(CCompArrayObj),
            RUNTIME_CLASS(CCompArrayLayout),
            RUNTIME_CLASS(CObjArrayObj),
            RUNTIME_CLASS(CObjArrayLayout),
            RUNTIME_CLASS(CBlowerObj),
            RUNTIME_CLASS(CBlowerObjLayout),
            RUNTIME_CLASS(CFanHubShroudObj),
            RUNTIME_CLASS(CFanHubShroudLayout),
            RUNTIME_CLASS(CCrossflowFanObj),
            RUNTIME_CLASS(CCrossflowFanLayout),
            RUNTIME_CLASS(CHollowBoxObj),
            RUNTIME_CLASS(CHollowBoxLayout),
            RUNTIME_CLASS(CInclinedObj),
            RUNTIME_CLASS(CInclinedObjLayout),
            RUNTIME_CLASS(CLedObj),
            RUNTIME_CLASS(CLedLayout),
        };
        // The study classes are listed by their own folder, so a new study class is added there
        // and not in the table above.
        const std::span<const CRuntimeClass* const> studies = GetStorableStudyClasses();
        // Copies the pointers behind the ones above, so the order is this table first and the
        // studies after it. Nothing removes duplicates: a class named in both places would appear
        // twice in the result.
        all.insert(all.end(), studies.begin(), studies.end());
        // The finished vector becomes the static one without its pointers being copied one by one.
        // From here on it is const, so it cannot grow and move its memory under a span already
        // handed out.
        return all;
    }();
    // The conversion to a span takes only the address and the length. The view ends with the
    // static vector at program exit, so code that runs in the destructors of other static objects
    // should not rely on it.
    return classes;
}
