// Scene3DTestSupport: the 3-D results view of the tests: a headless window of 400 x 300 with
// its surfaceless context over a document that opens plot files of the shared writer, the
// built-in palettes, and the pixels of a frame matched to the nearest scene colour.
#pragma once

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/scene3d/CSceneComponent.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CPaletteTable.h"

#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/PaletteScale.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/views/scene3d/ColourMatch.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "common/textures/CTexturesLibsContainer.h"

#include "foundation/DibFiles.h"
#include "foundation/TDIBMem.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace scene3d_test
{
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr UINT kParentTemplate = 64433;

/// A grid's lines from `from` to `to` in `cells` equal steps.
inline std::vector<float> Lines(float from, float to, int cells)
{
    std::vector<float> lines;
    for (int i = 0; i <= cells; ++i)
        lines.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(cells));
    return lines;
}

/// A model with the scalar "T" on one grid over the lines given; T rises linearly from 300 at
/// the lowest z line to 400 at the highest. No components.
inline TPlotFileModel GridModel(const std::vector<float>& x, const std::vector<float>& y,
                                const std::vector<float>& z)
{
    TPlotFileModel model;
    model.variables.push_back({"T", "Temperature", 7, 0, 3, {0, 0, 0}});
    TPlotGrid grid;
    grid.id = 1;
    grid.axes = {x, y, z};
    model.grids.push_back(grid);
    TPlotStep step;
    std::vector<float> values;
    for (std::size_t k = 0; k < z.size(); ++k)
        for (std::size_t j = 0; j < y.size(); ++j)
            for (std::size_t i = 0; i < x.size(); ++i)
                values.push_back(z.size() > 1 ? 300.0f + 100.0f * static_cast<float>(k) /
                                                             static_cast<float>(z.size() - 1)
                                              : 300.0f);
    step.fields.push_back({1, {{1, values}}});
    model.steps.push_back(step);
    return model;
}

/// A component of a file type over 1-based grid lines, with T's surface values: `top` on the
/// upper z face, `sides` on every other (a box part of one cell on each axis has 24).
inline void AddComponent(TPlotFileModel& model, std::int32_t fileType, const char* name,
                         std::array<std::int32_t, 6> box, float sides = 0, float top = 0,
                         const char* link = "")
{
    TPlotComponentRecord record;
    record.fileType = fileType;
    record.gridId = 1;
    record.name = name;
    record.box = box;
    record.link = link;
    const bool values = sides != 0 || top != 0;
    record.surfaceVariableCount = values ? 1 : 0;
    model.components.push_back(record);
    std::vector<TPlotSurfaceRecord> records;
    if (values)
    {
        std::vector<float> v(20, sides);
        v.insert(v.end(), 4, top);
        records.push_back({1, v});
    }
    model.steps[0].surfaceValues.push_back(records);
    model.steps[0].deviceParams.emplace_back();
}

/// The block of the tests: the middle cell of a 3 x 3 x 3 domain of unit cells.
inline TPlotFileModel BlockModel(float sides = 390, float top = 310)
{
    TPlotFileModel model = GridModel(Lines(0, 3, 3), Lines(0, 3, 3), Lines(0, 3, 3));
    AddComponent(model, 0, "block", {2, 3, 2, 3, 2, 3}, sides, top);
    return model;
}

/// The grid model of 3 x 3 x 3 unit cells with a uniform velocity V = (1, 0, 0) beside T.
inline TPlotFileModel FlowModel()
{
    TPlotFileModel model = GridModel(Lines(0, 3, 3), Lines(0, 3, 3), Lines(0, 3, 3));
    model.variables.push_back({"V_x", "", 1, 0, 3, {0, 0, 0}});
    model.variables.push_back({"V_y", "", 1, 0, 3, {0, 0, 0}});
    model.variables.push_back({"V_z", "", 1, 0, 3, {0, 0, 0}});
    model.variables.push_back({"V", "", 1, 1, 3, {2, 3, 4}});
    for (int v = 2; v <= 4; ++v)
        model.steps[0].fields.push_back({v, {{1, std::vector<float>(64, v == 2 ? 1.0f : 0.0f)}}});
    return model;
}

inline COLORREF EntryColour(const TPaletteEntry& e)
{
    return RGB(e.red, e.green, e.blue);
}

class CScene3DTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SetCurrentStringTable("quenvale");
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
            "scene3d-parent"));
    }
    void SetUp() override
    {
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
        TDIBMem builtIn;
        ASSERT_TRUE(LoadDibResource("quenvale/bitmaps/103.bmp", builtIn));
        m_palettes.Load(&builtIn, nullptr, 0);
        m_settings.m_bShowAxesTriad = 0;
        m_settings.m_bShowMinMax = 0;
        m_settings.m_projection = 0;
        m_doc.SetModelViewSettings(&m_settings);
        m_doc.SetComponentDataFactory([] { return nullptr; });
    }
    void TearDown() override
    {
        m_view.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }

    std::string Write(const TPlotFileModel& model)
    {
        const std::string path = (m_folder.Path() / "case.plt").string();
        std::string cause;
        EXPECT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        return path;
    }
    /// Opens the model and makes the view on it, looking down -z, orthogonal, zoom 1.
    void Open(const TPlotFileModel& model)
    {
        ASSERT_TRUE(m_doc.OpenDocumentFile(Write(model).c_str()));
        if (CSVarDescriptor* t = m_doc.FindScalarVariable("T"))
            m_doc.GetVariablePart().SetVariablePaletteRange(t, 300, 400);
        // Nothing selected: a selected group would highlight every component.
        m_doc.SetCurrentObject(nullptr);
        // The section the document makes on opening would cover the components: the tests
        // that want a section make their own.
        if (m_hideOpeningSections)
            if (CObjManGroup* sections = m_doc.GetSections())
                for (int i = 0; i < sections->GetChildCount(); ++i)
                    sections->GetChild(i)->ModifyFlags(0, CObjManNode::kHidden);
        MakeView();
    }
    void MakeView()
    {
        CPlot3DViewScene::TEnvironment environment;
        environment.settings = &m_settings;
        environment.palettes = &m_palettes;
        environment.log = [this](const CString& text) { m_log.emplace_back(text.GetString()); };
        environment.postMainCommand = [this](UINT command) { m_mainCommands.push_back(command); };
        m_view = std::make_unique<CPlot3DViewScene>(m_doc, environment);
        ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, kWidth, kHeight), 1000));
        // The view makes its context with its first result.
        ASSERT_EQ(m_view->HasContext(), m_doc.IsDataLoaded());
        LookDown();
    }
    void LookDown()
    {
        const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_view->SetRotation(identity);
        m_view->SetZoom(1);
        m_view->SetPan(0, 0);
    }
    /// Renders a frame and reads it back.
    void Frame()
    {
        ASSERT_TRUE(m_view->GetDrawable().MakeCurrent());
        m_view->RenderScene(0);
        m_pixels = m_view->GetDrawable().GetSurface()->ReadPixels();
        ASSERT_EQ(m_pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
    }
    /// Writes the last frame as a binary PPM (for looking at it while writing a test).
    void Save(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (const std::uint32_t p : m_pixels)
            for (int c = 0; c < 3; ++c)
                out.put(static_cast<char>(p >> (8 * c)));
    }
    /// The pixel at column x, row y from the top.
    COLORREF Pixel(int x, int y) const
    {
        return m_pixels[static_cast<std::size_t>(y * kWidth + x)] & 0xFFFFFF;
    }
    /// Index of the nearest of the candidates to the pixel.
    static int Nearest(COLORREF pixel, const std::vector<COLORREF>& candidates)
    {
        int best = 0;
        for (int i = 1; i < static_cast<int>(candidates.size()); ++i)
            if (ColourDistance(pixel, candidates[static_cast<std::size_t>(i)]) <
                ColourDistance(pixel, candidates[static_cast<std::size_t>(best)]))
                best = i;
        return best;
    }
    /// The palette index whose colour is nearest to the pixel.
    int NearestPaletteIndex(COLORREF pixel) const
    {
        std::vector<COLORREF> entries;
        for (int i = 0; i < CPaletteTable::kPaletteSize; ++i)
            entries.push_back(EntryColour(m_palettes.GetCurrentPalette()[i]));
        return Nearest(pixel, entries);
    }
    COLORREF PaletteColour(double value) const
    {
        return EntryColour(m_palettes.GetCurrentPalette()[PaletteIndex(value, 300, 400)]);
    }
    CObjManComp* NodeOf(int component)
    {
        return const_cast<CObjManComp*>(
            m_doc.GetComponentNode(m_doc.GetPlotComponent(component)).m_node);
    }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    CDialog m_parent;
    TempFolder m_folder{"scene3d-test"};
    CTexturesLibsContainer m_textures{nullptr, nullptr};
    CPaletteTable m_palettes;
    CModelViewSettings m_settings;
    CPlot3DDoc m_doc;
    std::unique_ptr<CPlot3DViewScene> m_view;
    std::vector<std::uint32_t> m_pixels;
    std::vector<std::string> m_log;
    /// The main window's commands the view asked for, in order.
    std::vector<UINT> m_mainCommands;
    bool m_hideOpeningSections = true;
};
} // namespace scene3d_test
