// The 3-D view's films and pictures in a 1280 x 1024 window of a surfaceless context: a
// time-step film of 100 frames in Motion-JPEG (the export with its progress window, frame
// bitmap and AVI file) beside rendering the same steps off-screen and encoding each with
// stb alone (goal: at most 1.2 times), and SaveImage at 4096 x 3072 beside one framebuffer
// render and glReadPixels of that size (goal: at most 1.5 times), written as a bitmap file
// so that the picture's own path is measured and not the PNG compressor's. Each ratio takes
// the median of rounds that run both of its sides one after the other.
#include "BenchFit.h"
#include "BenchSceneHost.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/scene3d/ExportAviAnimation.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/settings/CMiscSettings.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/gl/CGLFramebuffer.h"
#include "platform/image/ImageExport.h"
#include "platform/image/TDibImage.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kSteps = 100;
constexpr UINT kParentTemplate = 64437;

/// A 10 x 10 x 10 grid whose field turns about the z axis from step to step, with a block.
TPlotFileModel StepsModel()
{
    TPlotFileModel model;
    model.variables.push_back({"T", "Temperature", 7, 0, 3, {0, 0, 0}});
    TPlotGrid grid;
    grid.id = 1;
    std::vector<float> lines;
    for (int i = 0; i <= 10; ++i)
        lines.push_back(static_cast<float>(i) * 0.1f);
    grid.axes = {lines, lines, lines};
    model.grids.push_back(grid);
    for (int k = 0; k < kSteps; ++k)
    {
        TPlotStep step;
        step.time = static_cast<float>(k);
        const double angle = 6.2831853 * k / kSteps;
        std::vector<float> values;
        for (int z = 0; z <= 10; ++z)
            for (int y = 0; y <= 10; ++y)
                for (int x = 0; x <= 10; ++x)
                    values.push_back(static_cast<float>(
                        300.0 + 10.0 * (x * std::cos(angle) + y * std::sin(angle)) + z));
        step.fields.push_back({1, {{1, values}}});
        model.steps.push_back(step);
    }
    return model;
}

struct TBench : bench::TSceneHost
{
    CPlot3DDoc doc;
    std::unique_ptr<CPlot3DViewScene> view;
    AviExportSettings avi;
    std::string folder;
    bool ok = false;

    TBench() : TSceneHost(kParentTemplate, "avi-export-bench")
    {
        folder = (std::filesystem::temp_directory_path() /
                  ("avi-export-bench-" + std::to_string(getpid())))
                     .string();
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/steps.plt";
        std::string cause;
        if (!CPlotFileWriter::Write(path, StepsModel(), cause))
            return;
        doc.SetComponentDataFactory([] { return nullptr; });
        doc.SetModelViewSettings(&settings);
        if (!doc.OpenDocumentFile(path.c_str()) || doc.GetTimeStepCount() != kSteps)
            return;
        avi.timeStepFps = 10;
        CPlot3DViewScene::TEnvironment environment;
        environment.settings = &settings;
        environment.avi = &avi;
        environment.chooseFilm = [this](int, TAviFilmChoices& choices)
        {
            choices.path = (folder + "/film.avi").c_str();
            choices.compression.kind = TAviCompression::Kind::MotionJpeg;
            choices.compression.quality = 75;
            return true;
        };
        view = std::make_unique<CPlot3DViewScene>(doc, environment);
        ok = view->CreateView(&parent, CRect(0, 0, kWidth, kHeight), 1000) && view->HasScene();
    }
    ~TBench()
    {
        view.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

TBench& Bench()
{
    static TBench s_bench;
    return s_bench;
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TBench* Ready(benchmark::State& state)
{
    TBench& bench = Bench();
    if (!bench.ok || !bench.view->GetDrawable().MakeCurrent())
    {
        state.SkipWithError("no 3-D view with an OpenGL context");
        return nullptr;
    }
    return &bench;
}

/// The film through the export.
void Film(TBench& bench)
{
    (void)bench.view->ExportAvi(IAnimationFrameCreator::kTimeSteps);
}

/// The same steps rendered off-screen and encoded with stb, nothing else.
void BareFrames(TBench& bench)
{
    TDibImage image;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    std::string jpeg;
    for (int k = 0; k < kSteps; ++k)
    {
        (void)bench.doc.GetTimeStepPart().LoadTimeStep(k);
        image.Allocate(kWidth, kHeight);
        (void)bench.view->GetPictures().RenderToImageFbo(image, 1.0);
        std::uint8_t* out = rgb.data();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x, out += 3)
            {
                const std::uint8_t* p = image.PixelFromTop(x, y);
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
            }
        jpeg.clear();
        (void)EncodeJpeg(rgb.data(), kWidth, kHeight, 75, jpeg);
    }
    (void)bench.doc.GetTimeStepPart().LoadTimeStep(0);
}

void Picture(TBench& bench)
{
    (void)bench.view->SaveImage((bench.folder + "/picture.bmp").c_str(), CSize(4096, 3072));
}

void BarePicture(TBench& bench)
{
    CGLFramebuffer framebuffer;
    if (!framebuffer.Create(4096, 3072))
        return;
    framebuffer.Bind();
    bench.view->SetProjection(4096, 3072, 1.0, 0);
    bench.view->RenderScene(0);
    std::vector<std::uint32_t> pixels = framebuffer.ReadPixels();
    benchmark::DoNotOptimize(pixels.data());
    framebuffer.Unbind();
    bench.view->SetProjection(kWidth, kHeight, 1.0, 0);
}

void BM_TimeStepFilm(benchmark::State& state)
{
    TBench* bench = Ready(state);
    if (!bench)
        return;
    for (auto _ : state)
        Film(*bench);
}
BENCHMARK(BM_TimeStepFilm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BareFrames(benchmark::State& state)
{
    TBench* bench = Ready(state);
    if (!bench)
        return;
    for (auto _ : state)
        BareFrames(*bench);
}
BENCHMARK(BM_BareFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_SaveImage(benchmark::State& state)
{
    TBench* bench = Ready(state);
    if (!bench)
        return;
    for (auto _ : state)
        Picture(*bench);
}
BENCHMARK(BM_SaveImage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_BarePicture(benchmark::State& state)
{
    TBench* bench = Ready(state);
    if (!bench)
        return;
    for (auto _ : state)
        BarePicture(*bench);
}
BENCHMARK(BM_BarePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

/// Both goals, each ratio from rounds that run its two sides one after the other.
void BM_PairedGoals(benchmark::State& state)
{
    TBench* bench = Ready(state);
    if (!bench)
        return;
    std::vector<double> film, picture;
    for (auto _ : state)
    {
        const double exported = Seconds([&] { Film(*bench); });
        (void)bench->view->GetDrawable().MakeCurrent();
        const double bare = Seconds([&] { BareFrames(*bench); });
        film.push_back(exported / bare);
        const double saved = Seconds([&] { Picture(*bench); });
        (void)bench->view->GetDrawable().MakeCurrent();
        const double read = Seconds([&] { BarePicture(*bench); });
        picture.push_back(saved / read);
    }
    const double filmRatio = bench::Median(film);
    const double pictureRatio = bench::Median(picture);
    state.counters["film_over_bare"] = filmRatio;
    state.counters["save_image_over_bare"] = pictureRatio;
    std::printf("goal 100-frame Motion-JPEG film <= 1.2 x render and stb: %.2f %s\n", filmRatio,
                filmRatio <= 1.2 ? "met" : "MISSED");
    std::printf("goal SaveImage 4096x3072 <= 1.5 x FBO render and glReadPixels: %.2f %s\n",
                pictureRatio, pictureRatio <= 1.5 ? "met" : "MISSED");
}
BENCHMARK(BM_PairedGoals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace
