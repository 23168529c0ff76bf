// Every class a project file names by name is in the program: a class a static library left
// out would make a project holding it fail to open and new projects lack that part.
#include "app/ProgramClasses.h"

#include "tests/platform/SourceFolder.h"

#include "platform/CObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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
                                 "CPcbObj",
                                 "CPcbLayout",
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

TEST(ProgramClassesTest, EverySerialClassOfTheModellerIsInTheProgram)
{
    // A class stored by name that no code of the program names is left out by the linker, and
    // a project holding one fails to open: every serial class of the modeller's folders must be
    // reachable by name. The viewer's own classes are the viewer program's.
    namespace fs = std::filesystem;
    const fs::path root = SourceFolderOf(__FILE__) / ".." / "..";
    const std::regex declared(R"(^\s*DECLARE_SERIAL\((\w+)\))");
    std::set<std::string> names;
    for (const char* folder : {"app", "check", "common", "document", "grid", "model", "objects",
                               "solver", "studies", "views"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        {
            if (!entry.is_regular_file() || entry.path().extension() != ".h")
                continue;
            std::ifstream file(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(file, line))
                if (std::regex_search(line, match, declared))
                    names.insert(match[1]);
        }
    EXPECT_GT(names.size(), 100u) << "the source folders were not found under " << root;
    for (const std::string& name : names)
        EXPECT_NE(CRuntimeClass::FromName(name.c_str()), nullptr) << name;
}
} // namespace
