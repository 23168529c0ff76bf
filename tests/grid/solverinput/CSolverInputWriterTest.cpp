// The solver input set of a real document: the files in their place with one header time per
// run, the model file read back equal and its ids in the elements file, two writings alike,
// the geometry processor's arguments and folder, its failures stopping the writing, and the
// optional sub-model files.
#include "grid/solverinput/CSolverInputWriter.h"

#include "grid/solverinput/CModelFileWriter.h"
#include "grid/solverinput/SolverTextFormat.h"

#include "solver/run/CRunPreparation.h"

#include "tests/grid/DocumentGridsFixture.h"
#include "tests/platform/TempFolder.h"

#include "external/zuvdata/CZuvData.h"
#include "model/props/CProps_MPO.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CSmBoundaryData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
// Fills in six paths, those of the optional sub-model files included, but creates nothing on disk.
// "amg.in" and "elements.grh" have no field here; the tests look for them by name in the same
// folder.
TSolverInputPaths RunFolderPaths(const TempFolder& folder)
{
    TSolverInputPaths paths;
    paths.task = folder / "task.dat";
    paths.elements = folder / "elements.dat";
    paths.grid = folder / "grid.dat";
    paths.model = folder / "zuv.dat";
    paths.stub = folder / "sbdstub.dat";
    paths.block = folder / "sbdblock.dat";
    return paths;
}

bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

/// The three header lines of a solver text file (after its title line).
std::string HeaderOf(const std::string& text)
{
    // The text needs at least four line breaks, one for the title and three for the header. The
    // result keeps the break of the last header line, so it can be compared directly with what
    // FormatFileHeader returns.
    std::size_t start = text.find('\n') + 1;
    std::size_t end = start;
    for (int i = 0; i < 3; ++i)
        end = text.find('\n', end) + 1;
    return text.substr(start, end - start);
}

class CSolverInputWriterTest : public CDocumentGridsFixture
{
protected:
    // Gives the document a path that the header lines and the model file context can be checked
    // against. The member folders are built before this body runs, so m_project is ready for use
    // here.
    CSolverInputWriterTest() { m_doc->SetPathName((m_project / "box.prj").c_str(), FALSE); }

    // Asks the grids for their elements on each call, so m_grids must not be null; the tests
    // assert that first. The message is kept in a member because `ASSERT_TRUE(Write(...)) <<
    // m_message` streams it after the call has filled it.
    bool Write(const TSolverInputPaths& paths, const std::string& programFolder,
               const TSolverInputOptions& options = {})
    {
        const bool written = CSolverInputWriter::WriteSolverInput(
            *m_doc, m_grids->GetSolvElems(true), paths, options, m_result, programFolder);
        m_message = m_result.message;
        return written;
    }

    /// A stand-in for the geometry processor that records its arguments and folder and ends
    /// with `exitCode`.
    std::string FakeProcessor(int exitCode)
    {
        // The script must bear the name the writer looks for in the program folder, and it is the
        // folder, not the script, that is returned. For arguments a, b and c the "args" file holds
        // "a b c" and a line break, since echo joins them with single blanks.
        const std::string script = m_programs / "Torvane";
        WriteTextFile(script, "#!/bin/sh\necho \"$@\" > \"" + (m_programs / "args") +
                                  "\"\npwd > \"" + (m_programs / "folder") +
                                  "\"\necho 'line 3: nothing here' >&2\nexit " +
                                  std::to_string(exitCode) + "\n");
        // Without the owner's execute right the script could not be started as a program.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return m_programs / "";
    }

    TempFolder m_project;
    TempFolder m_run;
    TempFolder m_programs;
    TSolverInputResult m_result;
    std::string m_message;
};

TEST_F(CSolverInputWriterTest, ARunFolderGetsEveryFileWithOneHeaderTime)
{
    ASSERT_NE(m_grids, nullptr);
    AddBoxComponent(Interior(), PROPS_SBL, {0.01, 0.01, 0.01}, {0.02, 0.02, 0.02});
    AddBoxComponent(Interior(), PROPS_HS3, {0.05, 0.05, 0.05}, {0.01, 0.01, 0.01});
    const TSolverInputPaths paths = RunFolderPaths(m_run);
    ASSERT_TRUE(Write(paths, SORVIK_PROGRAM_FOLDER)) << m_message;

    // Two of the six are not named in the paths: "amg.in" goes beside the task file, and
    // "elements.grh" is the geometry processor's output, named after the elements file.
    for (const std::string& file : {paths.task, m_run / "amg.in", paths.grid, paths.model,
                                    paths.elements, m_run / "elements.grh"})
        EXPECT_TRUE(Exists(file)) << file;
    // No sub-model: neither a block nor a stub file.
    EXPECT_FALSE(Exists(paths.block));
    EXPECT_FALSE(Exists(paths.stub));

    // The writing computed the run's time and left the project as it was.
    const std::string time = m_result.startTime;
    EXPECT_FALSE(time.empty());
    EXPECT_TRUE(m_doc->GetRunState().GetSolverStartTime().IsEmpty());
    // Formatting the header again with the result's time and finding it in three files shows that
    // they share that one time, even if the clock moved on between their writings.
    const std::string header = CSolverInputWriter::FormatFileHeader(*m_doc, time);
    EXPECT_EQ(header.substr(0, header.find('\n') + 1),
              "# Project: \"" + (m_project / "box.prj") + "\"\n");
    EXPECT_NE(header.find("# OnGoSave: \"\"\n"), std::string::npos);
    EXPECT_EQ(header.substr(header.size() - time.size() - 1), time + "\n");
    for (const std::string& file : {paths.task, paths.grid, paths.elements})
        EXPECT_EQ(HeaderOf(ReadTextFile(file)), header) << file;

    // Torvane found the run folder's files: a block with its counts.
    const std::string counts = ReadTextFile(m_run / "elements.grh");
    EXPECT_NE(counts.find("       1               Number of Grid Blocks"), std::string::npos)
        << counts;
}

TEST_F(CSolverInputWriterTest, TheModelFileReadsBackAsBuiltAndItsIdsNameTheElements)
{
    ASSERT_NE(m_grids, nullptr);
    CCompObj* chip = AddBoxComponent(Interior(), PROPS_SBL, {0.01, 0.01, 0.01},
                                     {0.02, 0.02, 0.02});
    chip->SetName("Chip");
    const TSolverInputPaths paths = RunFolderPaths(m_run);
    ASSERT_TRUE(Write(paths, SORVIK_PROGRAM_FOLDER)) << m_message;

    const std::string bytes = ReadTextFile(paths.model);
    CZuvData* read = nullptr;
    std::string error;
    ASSERT_TRUE(CZuvData::ReadObject(bytes.data(), bytes.size(), &read, error)) << error;
    TModelFileContext context;
    // The version is taken from the file just read, while the path and the time repeat those of
    // the writing; a differing context could make the two objects unequal for reasons other than
    // the model.
    context.version = read->GetVersion();
    context.projectPath = m_project / "box.prj";
    context.time = m_result.startTime;
    TPropertyIdMap ids;
    CZuvData* built = nullptr;
    ASSERT_TRUE(CModelFileWriter::BuildData(m_doc->GetModelRoot(), context, ids, &built, error));
    // EXPECT rather than ASSERT, because a failed comparison must not leave the test before both
    // objects are released.
    EXPECT_TRUE(read->IsEqual(*built));
    read->Release();
    built->Release();

    // The chip's element record carries the chip's link id.
    ASSERT_EQ(ids.count(chip), 1u);
    const std::string elements = ReadTextFile(paths.elements);
    const std::string record = "SOLID\n";
    const std::size_t at = elements.find(record);
    ASSERT_NE(at, std::string::npos);
    // The id is the third line after "SOLID": the inner find stops at the end of the first line
    // after it, the outer one at the end of the second, and the id begins at pathLine + 1.
    const std::size_t pathLine = elements.find('\n', elements.find('\n', at + record.size()) + 1);
    EXPECT_EQ(elements.substr(pathLine + 1, elements.find('\n', pathLine + 1) - pathLine - 1),
              std::to_string(ids[chip]));
}

TEST_F(CSolverInputWriterTest, TwoWritingsOfOneRunAreAlike)
{
    ASSERT_NE(m_grids, nullptr);
    AddBoxComponent(Interior(), PROPS_SBL, {0.01, 0.01, 0.01}, {0.02, 0.02, 0.02});
    AddBoxComponent(Interior(), PROPS_PLT, {0.04, 0.04, 0.04}, {0.02, 0.02, 0.0});
    const TSolverInputPaths first = RunFolderPaths(m_run);
    TempFolder again;
    const TSolverInputPaths second = RunFolderPaths(again);
    ASSERT_TRUE(Write(first, SORVIK_PROGRAM_FOLDER)) << m_message;
    // The run keeps its time, as the start does, between the writings.
    CRunPreparation::KeepSolverInputResult(*m_doc, m_result);
    // With the time recorded in the document, this writing takes it over instead of the current
    // time; otherwise the header lines, and with them the files, could differ once the clock had
    // moved on.
    ASSERT_TRUE(Write(second, SORVIK_PROGRAM_FOLDER)) << m_message;
    for (const auto member : {&TSolverInputPaths::task, &TSolverInputPaths::grid,
                              &TSolverInputPaths::model, &TSolverInputPaths::elements})
        EXPECT_EQ(ReadTextFile(first.*member), ReadTextFile(second.*member)) << first.*member;
}

TEST_F(CSolverInputWriterTest, TheRunsOptionsReachTheTaskFileAndTheProbePlacesTheCaller)
{
    ASSERT_NE(m_grids, nullptr);
    AddBoxComponent(Interior(), PROPS_SBL, {0.01, 0.01, 0.01}, {0.02, 0.02, 0.02});
    CCompObj* first = AddBoxComponent(Interior(), PROPS_MPO, {0.03, 0.03, 0.03}, {0, 0, 0});
    CCompObj* second = AddBoxComponent(Interior(), PROPS_MPO, {0.05, 0.05, 0.05}, {0, 0, 0});
    const auto index = [](CCompObj* probe)
    { return static_cast<CProps_MPO*>(probe->GetProps())->GetProbeIndex(); };
    const struct
    {
        bool fullHistory;
        double minimum;
        const char* historyLine;
    } cases[] = {
        {false, 213.15, "       F               Full_History\n"},
        {true, 250.5, "       T               Full_History\n"},
    };
    const TSolverInputPaths paths = RunFolderPaths(m_run);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.minimum);
        TSolverInputOptions options;
        options.fullHistory = c.fullHistory;
        options.minimumTemperature = c.minimum;
        ASSERT_TRUE(Write(paths, SORVIK_PROGRAM_FOLDER, options)) << m_message;
        const std::string task = ReadTextFile(paths.task);
        EXPECT_NE(task.find(c.historyLine), std::string::npos) << task;
        EXPECT_NE(task.find("\n" + FormatRealLine(c.minimum, "T_minimum")), std::string::npos)
            << task;
    }
    // The places are the result's; the probes learn them when the caller keeps it.
    EXPECT_EQ(m_result.probes, (std::vector<CNodeObj*>{first, second}));
    // Two writings have gone through m_result by now and the list still has two entries, so it
    // does not grow from one writing to the next. The index stays -1 until KeepSolverInputResult
    // sets it to the probe's place in the list, 0 and 1 here.
    EXPECT_EQ(index(first), -1);
    CRunPreparation::KeepSolverInputResult(*m_doc, m_result);
    EXPECT_EQ(index(first), 0);
    EXPECT_EQ(index(second), 1);
    EXPECT_EQ(m_doc->GetRunState().GetSolverStartTime(), m_result.startTime.c_str());
}

TEST_F(CSolverInputWriterTest, ARecordedRunTimeAndCopyGoIntoTheHeader)
{
    m_doc->GetRunState().SetSolverStartTime("Sun Dec 13 12:00:00 2026");
    m_doc->GetRunState().SetSolverCopyPath("/runs/box.ong");
    // Once a time is recorded, GetRunStartTime returns it unchanged rather than asking the clock,
    // which lets later files carry the time of the run they belong to.
    EXPECT_EQ(CSolverInputWriter::GetRunStartTime(*m_doc), "Sun Dec 13 12:00:00 2026");
    const std::string header =
        CSolverInputWriter::FormatFileHeader(*m_doc, CSolverInputWriter::GetRunStartTime(*m_doc));
    EXPECT_NE(header.find("# OnGoSave: \"/runs/box.ong\"\n"), std::string::npos) << header;
    EXPECT_EQ(header.substr(header.rfind("; ")), "; Sun Dec 13 12:00:00 2026\n");
}

TEST_F(CSolverInputWriterTest, TheProcessorGetsTheBaseNamesAndRunsInTheElementsFolder)
{
    ASSERT_NE(m_grids, nullptr);
    TSolverInputPaths paths = RunFolderPaths(m_run);
    // A base name other than that of the grid file tells the two apart: paths.grid stays
    // "grid.dat", yet the processor is given "case7.grd", so its three names come from the
    // elements path.
    paths.elements = m_run / "case7.elm";
    ASSERT_TRUE(Write(paths, FakeProcessor(0))) << m_message;
    EXPECT_EQ(ReadTextFile(m_programs / "args"), "case7.grd case7.elm case7.grh\n");
    // The line break that pwd adds is cut off, and canonical resolves links on both sides, so two
    // spellings of the same folder compare equal.
    EXPECT_EQ(std::filesystem::canonical(ReadTextFile(m_programs / "folder").substr(
                  0, ReadTextFile(m_programs / "folder").size() - 1)),
              std::filesystem::canonical(m_run / ""));
}

TEST_F(CSolverInputWriterTest, AProcessorThatFailsOrIsMissingStopsTheWritingWithItsName)
{
    ASSERT_NE(m_grids, nullptr);
    const TSolverInputPaths paths = RunFolderPaths(m_run);
    // The message must bring together three things: the program's name, its exit code and the text
    // it wrote to its error output.
    EXPECT_FALSE(Write(paths, FakeProcessor(3)));
    EXPECT_NE(m_message.find("Torvane"), std::string::npos) << m_message;
    EXPECT_NE(m_message.find("exit code 3"), std::string::npos) << m_message;
    EXPECT_NE(m_message.find("line 3: nothing here"), std::string::npos) << m_message;

    TempFolder empty;
    // With no program in the folder there is no exit code or output to report, so the message
    // gives the full path that was tried.
    EXPECT_FALSE(Write(paths, empty / ""));
    EXPECT_NE(m_message.find(empty / "Torvane"), std::string::npos) << m_message;
}

TEST_F(CSolverInputWriterTest, ASubModelWritesItsBlockFileAndOnlyAStubPathGivesAStub)
{
    ASSERT_NE(m_grids, nullptr);
    ObjRefHolder<CSmBoundaryData> boundary(new CSmBoundaryData);
    for (int axis = 0; axis < 3; ++axis)
    {
        boundary->GetCoordinates(axis).Add(0.0f);
        boundary->GetCoordinates(axis).Add(0.1f);
    }
    m_doc->GetPackageRoot()->GetEnclosure()->SetBoundaryData(boundary.Get());
    AddBoxComponent(Interior(), PROPS_SMO, {0.02, 0.02, 0.02}, {0.03, 0.03, 0.03});
    TSolverInputPaths paths = RunFolderPaths(m_run);
    // An empty path turns the stub file off while the block file is still written. A set path is
    // not enough by itself either: without a sub-model, the first test finds neither file.
    paths.stub.clear();
    ASSERT_TRUE(Write(paths, SORVIK_PROGRAM_FOLDER)) << m_message;
    EXPECT_TRUE(Exists(paths.block));
    EXPECT_FALSE(Exists(m_run / "sbdstub.dat"));

    paths.stub = m_run / "sbdstub.dat";
    ASSERT_TRUE(Write(paths, SORVIK_PROGRAM_FOLDER)) << m_message;
    EXPECT_TRUE(Exists(paths.stub));
}
} // namespace
