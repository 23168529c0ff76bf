// The exact outline of an IDF board through the converter: a board of ours, loaded, described
// and converted, becomes a body of its outline's area less holes and cutouts times its
// thickness, also for a round board; without the converter a stale "stltemp.stl" is never
// read; a description that cannot be written fails the conversion.
#include "tests/external/tarrow/TarrowLibrary.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/CTarrowConverter.h"
#include "exchange/model/IdfBoardGeometry.h"
#include "exchange/model/IdfBoardOutline.h"

#include "external/velmar/CIdfFileReader.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace idfoutline
{
namespace
{
constexpr double kPi = std::numbers::pi;

int Progress()
{
    return 0;
}

struct TBoardCase
{
    const char* name;
    const char* outline; ///< the point records of .BOARD_OUTLINE after the thickness 1.6
    const char* holes;   ///< the records of .DRILLED_HOLES
    double areaMm2;
};

const TBoardCase kBoards[] = {
    {"rectangle with cutouts and holes",
     "0 0 0 0\n0 100 0 0\n0 100 50 0\n0 0 50 0\n0 0 0 0\n"
     "1 10 10 0\n1 20 10 0\n1 20 20 0\n1 10 20 0\n1 10 10 0\n2 50 25 0\n2 52 25 360\n",
     "1 70 10 PTH BOARD VIA ECAD\n1 80 10 PTH BOARD PIN ECAD\n", 5000.0 - 100.0 - kPi * 4.0 - 2 * kPi * 0.25},
    {"round board", "0 30 30 0\n0 60 30 360\n", "", kPi * 900.0},
};

TEST(IdfBoardOutline, BodyVolumeIsAreaTimesThickness)
{
    CTarrowConverter converter;
    converter.SetLibrary(&tarrowtest::Library());
    for (const TBoardCase& c : kBoards)
    {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(".HEADER\nBOARD_FILE 3.0 \"x\" 1/1/2026.0:0:0 1\n"
                                             "b MM\n.END_HEADER\n.BOARD_OUTLINE\n1.6\n") +
                                 c.outline +
                                 ".END_BOARD_OUTLINE\n.DRILLED_HOLES\n" + c.holes +
                                 ".END_DRILLED_HOLES\n";
        const TIdfBoard board = CIdfFileReader(file, "b.emn", nullptr).ReadBoard();
        TBoardDatOptions options;
        options.cutouts = options.holes = true;
        const TBoardDatText dat =
            FormatBoardDat(board, board.outlines[0], GetBoardBox(board).GetSize().z, options);
        TempFolder folder("idf-outline");
        CStlImportData body;
        ASSERT_EQ(ConvertIdfBoardOutline(converter, folder.Path().string(), dat.text, &Progress,
                                         body),
                  EIdfOutlineResult::Body);
        // In metres, as described; curved edges lose at most their sagitta.
        const double volume = c.areaMm2 * 1.6 * 1e-9;
        EXPECT_NEAR(std::abs(body.ComputeVolume()), volume, 0.003 * volume);
    }
}

TEST(IdfBoardOutline, StaleFileIsNeverReadAndUnwritableDescriptionFails)
{
    TempFolder folder("idf-outline");
    WriteTextFile(folder / "stltemp.stl", "solid stale\nendsolid stale\n");
    CTarrowConverter missing; // no library
    CStlImportData body;
    EXPECT_EQ(ConvertIdfBoardOutline(missing, folder.Path().string(), "0.001\r\n", &Progress,
                                     body),
              EIdfOutlineResult::NoBody);
    EXPECT_FALSE(std::filesystem::exists(folder / "stltemp.stl"));
    EXPECT_EQ(ReadTextFile(folder / "board.dat"), "0.001\r\n");

    EXPECT_EQ(ConvertIdfBoardOutline(missing, folder / "missing", "0.001\r\n", &Progress, body),
              EIdfOutlineResult::NotWritten);
}
} // namespace
} // namespace idfoutline
