// The command-file mode of the program itself, started without a display in an empty folder:
// each spelling of the switch builds the sample model and writes the solver input set, the
// project and its JSON form there, and appends its lines to "Sorvik.log".
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"
#include "tests/platform/SourceFolder.h"
#include "tests/platform/TempFolder.h"

#include "app/CAppObj.h"

#include "document/CSorvikDoc.h"

#include "viewer/reader/CPlotFileData.h"
#include "viewer/reader/PlotFileReader.h"

#include "model/props/CModelProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

/// Whether the model's interior holds a node of that name.
bool InteriorHolds(const CSorvikDoc& doc, const char* name)
{
    const CInteriorObj* interior =
        doc.GetPackageRoot() ? doc.GetPackageRoot()->GetInterior() : nullptr;
    for (int i = 0; interior && i < interior->GetChildCount(); ++i)
    {
        if (interior->GetChild(i)->GetName() == name)
            return true;
    }
    return false;
}
} // namespace

TEST(CommandFileModeTest, EachSpellingWritesTheOutputsInAnEmptyFolder)
{
    SetCurrentStringTable("sorvik");
    // The projects are read back with the program's services, as the program reads them.
    CHeadlessHost host;
    host.Install();
    const TempFolder readerFolderOwner("command-file-reader");
    const fs::path readerFolder = readerFolderOwner.Path();
    auto reader = std::make_unique<CAppObj>(TestAppOptions(readerFolder));
    ASSERT_TRUE(reader->InitInstance());
    const struct
    {
        std::vector<std::string> arguments;
        const char* commandFile;
    } cases[] = {
        {{"-c", "run.txt"}, "run.txt"},
        {{"/C", "run.txt"}, "run.txt"},
        {{"c", "run.txt"}, "run.txt"},
        // A later name replaces an earlier one.
        {{"c", "a", "b"}, "b"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments[0] + " " + c.commandFile);
        const TempFolder homeOwner("command-file-mode");
        const fs::path home = homeOwner.Path();
        const fs::path work = home / "work";
        fs::create_directories(work);
        std::ofstream(work / c.commandFile) << "anything";
        const TRun run = RunProgram(SORVIK_PROGRAM, c.arguments, nullptr, home, work);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("needs a display"), std::string::npos) << run.err;
        // The log names the command file.
        const std::string log = ReadText(work / "Sorvik.log");
        EXPECT_EQ(
            CountOf(log, std::string("Processing command line from file: ") + c.commandFile + "\n"),
            1)
            << log;

        // The project reads back with the sample component in the model.
        ASSERT_TRUE(fs::exists(work / "tmp.hcc"));
        CSorvikDoc project;
        ASSERT_TRUE(project.ReadFromFile((work / "tmp.hcc").c_str()));
        EXPECT_TRUE(InteriorHolds(project, "Comp1"));

        // The JSON form, indented by four blanks, names the classes of what it holds.
        const std::string text = ReadText(work / "tmp.json");
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.rfind("{\n    \"", 0), 0u) << text.substr(0, 40);
        const nlohmann::json json = nlohmann::json::parse(text);
        EXPECT_EQ(json.at("GlobalSettings").at("Type"), "CGlobalSettings");
        EXPECT_EQ(json.at("Package").at("Type"), "CPackageObj");
        EXPECT_NE(text.find("\"Comp1\""), std::string::npos);

        // The solver input set under the base name "a", with the geometry processor's answer.
        for (const char* name : {"a.tsk", "amg.in", "a.grd", "a.zuv", "a.elm", "a.grh"})
            EXPECT_TRUE(fs::exists(work / name)) << name;
        EXPECT_EQ(log.find("not written"), std::string::npos) << log;
        // No sub-model: no stub or block file. No 3-D view: no picture.
        for (const char* name : {"a.cvs", "a.cvd", "a.pcx"})
            EXPECT_FALSE(fs::exists(work / name)) << name;
        // The project report beside the input set, as HTML, with the sections the project's
        // report settings choose (no objects are chosen in a new project).
        const std::string report = ReadText(work / "a.rep");
        EXPECT_EQ(report.rfind("<html>\n", 0), 0u) << report.substr(0, 40);
        EXPECT_NE(report.find("\n<!-- Begin Section [Interior Objects]-->\n"), std::string::npos);
        EXPECT_NE(report.find("</html>\n"), std::string::npos);
    }
    reader->ExitInstance();
    reader.reset();
    host.Uninstall();
}

/// The model times of the plot file's steps.
std::vector<float> PlotStepTimes(const fs::path& path)
{
    std::vector<float> times;
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead, nullptr))
        return times;
    CArchive archive(&file, CArchive::load);
    CPlotFileData data;
    ReadPlotFile(data, archive);
    for (const CTimeStep& step : data.m_steps)
        times.push_back(static_cast<float>(step.m_time));
    return times;
}

TEST(CommandFileModeTest, RunsTheSolverOnTheSampleSteadyOrTransient)
{
    // The defaults for new projects say whether the sample runs steady or transient.
    CHeadlessHost host;
    host.Install();
    const struct
    {
        const char* name;
        int temporal;
        int flow;      ///< 0 heat transfer alone, 2 with the air's flow (the default)
        float endTime; ///< of the plot file's one step
    } cases[] = {
        {"steady", 0, 2, 0.0f},
        // A hundred steps of heat transfer alone keep the test short.
        {"transient", 1, 0, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TempFolder homeOwner("command-file-run");
        const fs::path home = homeOwner.Path();
        const fs::path work = home / "work";
        fs::create_directories(work);
        {
            TAppObjOptions options = TestAppOptions(home);
            options.configFolder = home / ".config";
            CAppObj app(std::move(options));
            ASSERT_TRUE(app.InitInstance());
            app.GetProfile().m_defaults.m_nTemporalBehavior = c.temporal;
            app.GetProfile().m_defaults.m_nFlow = c.flow;
            (void)app.ExitInstance();
        }
        std::ofstream(work / "run.txt") << "anything";
        const TRun run = RunProgram(SORVIK_PROGRAM, {"-c", "run.txt"}, nullptr, home, work);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // What the window would have told of the end.
        EXPECT_NE(run.err.find("Solution converged."), std::string::npos) << run.err;
        // But no question that nobody can answer.
        EXPECT_EQ(run.err.find("Do you wish to view computed results?"), std::string::npos)
            << run.err;
        // The results beside the project.
        EXPECT_EQ(PlotStepTimes(work / "tmp.plt"), std::vector<float>{c.endTime});
        EXPECT_TRUE(fs::exists(work / "tmp.fld"));
    }
    host.Uninstall();
}

TEST(CommandFileModeTest, ACubeFileInTheFolderIsImportedAsABlock)
{
    SetCurrentStringTable("sorvik");
    CHeadlessHost host;
    host.Install();
    const TempFolder homeOwner("command-file-cube");
    const fs::path home = homeOwner.Path();
    const fs::path work = home / "work";
    fs::create_directories(work);
    // A 2 x 3 x 4 box from (1, -1, 0.5), written by python3-stl.
    fs::copy_file(SourceFolderOf(__FILE__) / ".." / "exchange" / "model" / "stl" /
                      "box_pystl_binary.stl",
                  work / "cube.stl");
    std::ofstream(work / "run.txt") << "anything";
    const TRun run = RunProgram(SORVIK_PROGRAM, {"-c", "run.txt"}, nullptr, home, work);
    // The box reaches below the enclosure (y from -1 mm): a conflict, so neither the input set
    // nor the run goes ahead, and the mode says so.
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("This model contains conflicts."), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(work / "tmp.plt"));
    {
        auto reader = std::make_unique<CAppObj>(TestAppOptions(home));
        ASSERT_TRUE(reader->InitInstance());
        {
            CSorvikDoc project;
            ASSERT_TRUE(project.ReadFromFile((work / "tmp.hcc").c_str()));
            EXPECT_TRUE(InteriorHolds(project, "Comp1"));
            const CInteriorObj* interior = project.GetPackageRoot()->GetInterior();
            ASSERT_EQ(interior->GetChildCount(), 2);
            const auto* cube = dynamic_cast<const CCompObj*>(interior->GetChild(1));
            ASSERT_NE(cube, nullptr);
            EXPECT_EQ(std::string(cube->GetName().GetString()), "cube");
            EXPECT_EQ(cube->GetProps()->GetTypeCode(), 0);
            EXPECT_EQ(cube->GetGeometry()->GetGeomCode(), 1);
            // In the selected length unit, millimetres in a new project.
            TPoint3D size;
            cube->GetGeometry()->GetSize(size);
            EXPECT_NEAR(size.x, 0.002, 1e-9);
            EXPECT_NEAR(size.y, 0.003, 1e-9);
            EXPECT_NEAR(size.z, 0.004, 1e-9);
            EXPECT_NEAR(cube->GetTransform().GetTranslation().y, -0.001, 1e-9);
        }
        reader->ExitInstance();
    }
    // The project's JSON form and the log are written all the same.
    for (const char* name : {"tmp.json", "Sorvik.log"})
        EXPECT_TRUE(fs::exists(work / name)) << name;
    host.Uninstall();
}

TEST(CommandFileModeTest, ADamagedCubeFileStopsBeforeTheSolverAndSaysSo)
{
    const TempFolder homeOwner("command-file-damaged");
    const fs::path home = homeOwner.Path();
    const fs::path work = home / "work";
    fs::create_directories(work);
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        // A binary header that promises a thousand triangles and holds none.
        {"cut short", std::string(80, 'b') + std::string("\xe8\x03\0\0", 4) + "xyz"},
        {"ascii syntax error", "solid c\n facet normal 0 0 1\n  outer loop\n   vertex 0 0\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const char* name : {"tmp.plt", "tmp.hcc"})
            fs::remove(work / name);
        std::ofstream(work / "cube.stl", std::ios::binary | std::ios::trunc) << c.bytes;
        std::ofstream(work / "run.txt") << "anything";
        const TRun run = RunProgram(SORVIK_PROGRAM, {"-c", "run.txt"}, nullptr, home, work);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(CountOf(run.err, "sorvik: The body file 'cube.stl' could not be read"), 1)
            << run.err;
        EXPECT_FALSE(fs::exists(work / "tmp.plt"));
        // The other outputs are written all the same, and the log tells the same.
        EXPECT_TRUE(fs::exists(work / "tmp.hcc"));
        EXPECT_NE(ReadText(work / "Sorvik.log").find("'cube.stl' could not be read"),
                  std::string::npos);
    }
}

TEST(CommandFileModeTest, TheLogGrowsWithEachRun)
{
    const TempFolder homeOwner("command-file-log");
    const fs::path home = homeOwner.Path();
    const fs::path work = home / "work";
    fs::create_directories(work);
    // A file of the name stays as it was: the command file is never read, and a name of no
    // file does as well.
    std::ofstream(work / "first.txt") << "anything";
    ASSERT_EQ(RunProgram(SORVIK_PROGRAM, {"-c", "first.txt"}, nullptr, home, work).exitCode, 0);
    ASSERT_EQ(RunProgram(SORVIK_PROGRAM, {"-c", "second.txt"}, nullptr, home, work).exitCode, 0);
    const std::string log = ReadText(work / "Sorvik.log");
    const std::size_t first = log.find("Processing command line from file: first.txt");
    const std::size_t second = log.find("Processing command line from file: second.txt");
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_LT(first, second);
    EXPECT_EQ(ReadText(work / "first.txt"), "anything");
    EXPECT_FALSE(fs::exists(work / "second.txt"));
}

TEST(CommandFileModeTest, WithoutACommandFileNameNothingIsWritten)
{
    const TempFolder testFolder("command-file-missing");
    const fs::path home = testFolder.Path();
    const fs::path work = home / "work";
    fs::create_directories(work / "runs");
    const struct
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"-C"}, 2, "sorvik: the switch -c needs the name of a command file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.says);
        const TRun run = RunProgram(SORVIK_PROGRAM, c.arguments, nullptr, home, work);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Only the folder the test made: no outputs, no log.
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work))
            ++entries;
        EXPECT_EQ(entries, 1);
    }
    fs::remove_all(home);
}

TEST(CommandFileModeTest, AnOutputThatCannotBeWrittenFailsTheMode)
{
    // A folder where the mode writes a file: that output fails, the others are written, and
    // the exit code and standard error say so.
    const struct
    {
        const char* blocked;
        int exitCode;
        const char* says;
    } cases[] = {
        // The run goes on from the model in memory and converges.
        {"tmp.hcc", 3, "sorvik: The project could not be saved as tmp.hcc"},
        {"a.tsk", 3, "sorvik: The solver input set a.* could not be written"},
        {"Sorvik.log", 3, "sorvik: The log could not be written to Sorvik.log"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.blocked);
        const TempFolder homeOwner("command-file-blocked");
        const fs::path home = homeOwner.Path();
        const fs::path work = home / "work";
        fs::create_directories(work / c.blocked);
        const TRun run = RunProgram(SORVIK_PROGRAM, {"-c", "run.txt"}, nullptr, home, work);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(CountOf(run.err, c.says), 1) << run.err;
        EXPECT_TRUE(fs::is_directory(work / c.blocked));
    }
}
