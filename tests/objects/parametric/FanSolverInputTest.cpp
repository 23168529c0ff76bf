// A blower in a project reaches the solver input: its fan with the gauge over its inlet, the
// gauge itself and the housing's boxes; the body that draws the scroll is no solver part.
#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CBlowerObjLayout.h"

#include "grid/solverinput/CSolverInputWriter.h"

#include "tests/grid/DocumentGridsFixture.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
/// The number on the line of the elements file that ends with `comment`; -1 without one.
long long CountLine(const std::string& text, const std::string& comment)
{
    const std::size_t at = text.find(comment);
    if (at == std::string::npos)
        return -1;
    const std::size_t start = text.rfind('\n', at);
    return std::stoll(text.substr(start == std::string::npos ? 0 : start + 1));
}

class FanSolverInputTest : public CDocumentGridsFixture
{
protected:
    FanSolverInputTest() { m_doc->SetPathName((m_project / "fans.prj").c_str(), FALSE); }

    /// Writes the input set of a project holding one blower with these inlets and checks what
    /// the elements file counts and names.
    void ExpectBlowerInput(bool zMin, bool zMax, int gauges, int boxes)
    {
        ASSERT_NE(m_grids, nullptr);
        ObjRefHolder<CBlowerObj> blower(new CBlowerObj);
        blower->SetName("Blower");
        blower->GetBlowerLayout()->InletAtZMin = zMin;
        blower->GetBlowerLayout()->InletAtZMax = zMax;
        blower->SetDefaults(m_doc.get());
        blower->GetTransform().SetTranslation({0.1, 0.1, 0.1});
        Interior().AddChild(blower.Get());

        TSolverInputPaths paths;
        paths.task = m_run / "task.dat";
        paths.elements = m_run / "elements.dat";
        paths.grid = m_run / "grid.dat";
        paths.model = m_run / "zuv.dat";
        TSolverInputResult result;
        ASSERT_TRUE(CSolverInputWriter::WriteSolverInput(*m_doc, m_grids->GetSolvElems(true),
                                                         paths, {}, result,
                                                         SORVIK_PROGRAM_FOLDER))
            << result.message;
        const std::string elements = ReadTextFile(paths.elements);
        EXPECT_EQ(CountLine(elements, "Number of FANs"), 1) << elements;
        EXPECT_EQ(CountLine(elements, "Number of HOLEs"), gauges);
        // The housing's boxes only: the body that draws the scroll is no solid.
        EXPECT_EQ(CountLine(elements, "Number of SOLIDs"), boxes);
        // The fan names its gauges by their path below the blower.
        EXPECT_EQ(CountLine(elements, "nGauges_FAN"), gauges);
        EXPECT_EQ(elements.find("Blower/pGaugeMax\n") != std::string::npos, zMax);
        EXPECT_EQ(elements.find("Blower/pGaugeMin\n") != std::string::npos, zMin);
    }

    TempFolder m_project;
    TempFolder m_run;
};
} // namespace

TEST_F(FanSolverInputTest, OneInletGivesTheFanOneGauge)
{
    ExpectBlowerInput(false, true, 1, 9);
}

TEST_F(FanSolverInputTest, TwoInletsGiveTheFanBothGauges)
{
    ExpectBlowerInput(true, true, 2, 12);
}
