// Every class a project file names by name is in the program: a class a static library left
// out would make a project holding it fail to open and new projects lack that part.
#include "app/ProgramClasses.h"

#include "platform/CObject.h"

#include <gtest/gtest.h>

namespace
{
TEST(ProgramClassesTest, TheProjectFilesPartsCanBeCreatedByName)
{
    // The parts the project document creates or reads by class name.
    const char* const names[] = {"CModelErrorSettings",
                                 "CRoomSettings",
                                 "CMonitorData",
                                 "CIterationLogSteady",
                                 "CIterationLogTransient",
                                 "CViewUndoState",
                                 "CPcbCompsContainer",
                                 "CObjectGrid",
                                 "CCmdParametersLib",
                                 "COptCenter",
                                 "CParametrizationCenter",
                                 "CGridAndElements",
                                 "CHeatSinkPinsObj",
                                 "CHeatSinkPinsLayout",
                                 "CChipObj",
                                 "CChipObjLayout_RES",
                                 "CChipObjLayout_DEL",
                                 "CChipObjLayout_Bga",
                                 "CCoolMdl",
                                 "CCoolMdlLayout",
                                 "CRack",
                                 "CRackLayout",
                                 "CFlow",
                                 "CCRAC",
                                 "CCRACLayout",
                                 "CCoolDevice",
                                 "CCoolDeviceLayout",
                                 "CTile",
                                 "CTileLayout"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr);
        EXPECT_NE(cls->m_pfnCreateObject, nullptr);
    }
    for (const CRuntimeClass* cls : GetProgramPartClasses())
        EXPECT_EQ(CRuntimeClass::FromName(cls->m_lpszClassName), cls);
}
} // namespace
