// ExportAviAnimation: the film's steps: choices, counts, frames, closing frames.
#include "viewer/views/scene3d/ExportAviAnimation.h"

#include "viewer/views/scene3d/IAnimationFrameCreator.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/dialogs/CProgressDlg.h"
#include "viewer/settings/CMiscSettings.h"

#include "platform/CObject.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/image/CAviFramePipe.h"
#include "platform/image/TDibImage.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"
#include "platform/paint/CPen.h"
#include "platform/window/CWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

// Writes an animation to an AVI file, frame by frame, and ends it with a held closing picture.
// ExportAviAnimation takes the choices from a callback, settles file name, rate and frame counts,
// then lets the frame creator draw into an off-screen bitmap whose pixels go through a pipe to the
// writer. The creator, the bitmap, the pipe and the writer depend on each other, so the order of
// opening and closing them matters. The small functions before it derive names, counts and rates,
// and can be used without a film.
constexpr unsigned int kIdsCannotCreateAvi = 180;
constexpr unsigned int kIdsWrongExtension = 197;
constexpr unsigned int kIdsGeneratingAvi = 327;

/// Where the last path element starts: after the last '/' or '\'.
int NameStart(const CString& path)
{
    // ReverseFind gives -1 when nothing is found, so a bare file name starts at 0. With both kinds
    // of separator in the path, the later one counts.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash + 1;
}

/// The frame bitmap's pixels as the JPEG encoder's rows: red, green, blue, unpadded, the top
/// row first.
void ReadFrameRgb(const CBitmap& bitmap, std::vector<std::uint32_t>& row,
                  std::vector<std::uint8_t>& rgb)
{
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    // There is no padding here, unlike ReadFrameBits: a width of 3 takes exactly 9 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    rgb.resize(rowBytes * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* out = rgb.data() + rowBytes * static_cast<std::size_t>(y);
        // 32-bit rows are read in place as blue, green, red and a fourth byte that is skipped:
        // bytes 10, 20, 30 come out as 30, 20, 10. Other depths go through ReadRowRgb, with `row`
        // as a scratch buffer reused from frame to frame.
        if (bitmap.GetBitCount() == 32)
        {
            const BYTE* in = bitmap.GetRow(y);
            for (int x = 0; x < width; ++x, out += 3, in += 4)
            {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
            continue;
        }
        row.resize(static_cast<std::size_t>(width));
        bitmap.ReadRowRgb(y, row.data());
        for (int x = 0; x < width; ++x, out += 3)
        {
            const std::uint32_t value = row[static_cast<std::size_t>(x)];
            out[0] = static_cast<std::uint8_t>((value >> 16) & 0xFF);
            out[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
            out[2] = static_cast<std::uint8_t>(value & 0xFF);
        }
    }
}

/// The frame bitmap's pixels as a DIB's rows: blue, green, red, padded, the bottom row first.
void ReadFrameBits(const CBitmap& bitmap, std::vector<std::uint32_t>& row,
                   std::vector<std::uint8_t>& bits)
{
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    const std::size_t stride = TDibImage::StrideOf(width);
    bits.resize(stride * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        // Row y goes to slot height - 1 - y, which turns the picture bottom row first.
        std::uint8_t* out = bits.data() + stride * static_cast<std::size_t>(height - 1 - y);
        // The pixel loops do not reach the padding, and the buffer may hold an earlier frame, so
        // it is cleared here. In a 24-bit DIB, a width of 3 has 9 bytes of pixels and 3 of
        // padding.
        std::fill(out + 3 * static_cast<std::size_t>(width), out + stride, std::uint8_t(0));
        if (bitmap.GetBitCount() == 32)
        {
            // Blue, green, red, alpha: the first three as they lie.
            const BYTE* in = bitmap.GetRow(y);
            for (int x = 0; x < width; ++x, out += 3, in += 4)
            {
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
            }
            continue;
        }
        row.resize(static_cast<std::size_t>(width));
        bitmap.ReadRowRgb(y, row.data());
        for (int x = 0; x < width; ++x, out += 3)
        {
            const std::uint32_t rgb = row[static_cast<std::size_t>(x)];
            out[0] = static_cast<std::uint8_t>(rgb & 0xFF);
            out[1] = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
            out[2] = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
        }
    }
}

/// The closing picture over the last frame: a black field in a white border, the project's
/// name and the program's.
void DrawCredits(CDC& dc, CSize size, const CString& project)
{
    // The pen, brush and fonts are local and stay selected until RestoreDC, which has to run
    // before their destructors.
    const int saved = dc.SaveDC();
    CPen border;
    border.CreatePen(PS_SOLID, 5, RGB(255, 255, 255));
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    dc.SelectObject(&border);
    dc.SelectObject(&black);
    dc.Rectangle(0, 0, size.cx, size.cy);
    // The layout follows the frame width. At 640 x 480, h is 32: the name's top is at 240 - 64 =
    // 176, the small text's at 224 and the last line's at 248.
    const int h = size.cx / 20;
    CFont nameFont, textFont, smallFont;
    nameFont.CreateFont(h, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Times");
    textFont.CreateFont(h, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    smallFont.CreateFont(h / 2, 0, 0, 0, 400, 1, 0, 0, 0, 0, 0, 0, 0, "Times");
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.SetTextColor(RGB(255, 255, 255));
    const int x = size.cx / 2;
    dc.SelectObject(&nameFont);
    dc.TextOut(x, size.cy / 2 - 2 * h, project);
    dc.SelectObject(&smallFont);
    dc.TextOut(x, size.cy / 2 - h / 2, CString("results shown with"));
    dc.SelectObject(&textFont);
    dc.TextOut(x, size.cy / 2 + h / 4, CString("Quenvale"));
    dc.RestoreDC(saved);
}

/// Message 180 with the writer's reason under it when it has one.
void ShowWriteFailure(const CAviWriter& writer)
{
    CString text = LoadResString(kIdsCannotCreateAvi);
    if (!writer.GetError().empty())
        text += CString("\n") + CString(writer.GetError().c_str());
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

} // namespace

CString DefaultAviFileName(const CString& plotPath)
{
    const int start = NameStart(plotPath);
    const int dot = plotPath.ReverseFind('.');
    // A dot before the file name belongs to a directory and does not count: "/a.b/plot" keeps its
    // whole text and becomes "/a.b/plot.avi".
    CString name = dot >= start ? plotPath.Left(dot) : plotPath;
    // Avoids a doubled dot: "run..plt" is cut to "run.", and "avi" follows directly.
    if (name.IsEmpty() || name[name.GetLength() - 1] != '.')
        name += ".";
    return name + "avi";
}

CString AviProjectName(const CString& plotPath)
{
    CString name = plotPath.Mid(NameStart(plotPath));
    // Cuts at the first dot, where DefaultAviFileName cuts at the last: "run.1.plt" gives the
    // project name "run" but the file "run.1.avi".
    const int dot = name.Find('.');
    return dot >= 0 ? name.Left(dot) : name;
}

int AviCreditsFrameCount(double frameRate)
{
    const double twice = 2.0 * frameRate;
    // Two seconds of frames and one more: 25 a second gives 51. A rate too low, infinite or NaN
    // gives 2. The cap comes before the cast, because converting a double that does not fit an int
    // is undefined.
    const int frames =
        twice >= 1.0 && std::isfinite(twice) ? static_cast<int>(std::min(twice, 1.0e6)) : 1;
    return frames + 1;
}

int AviPictureFrameCount(int mode, const TAviFilmSource& source, const TAviFilmChoices& choices)
{
    switch (mode)
    {
    case IAnimationFrameCreator::kParticles:
        // The extra frame is the picture at the start: 3 seconds at 25 a second make 76. A
        // negative product gives one frame, and so does NaN, which falls to 0 through the argument
        // order of min and max.
        return static_cast<int>(
                   std::max(0.0, std::min(choices.duration * source.particleRate, 1.0e6))) +
               1;
    case IAnimationFrameCreator::kTimeSteps:
        return source.timeStepCount;
    default:
        return source.sweepCount;
    }
}

TAviFilmSource AviFilmSourceOf(const CPlot3DDoc& doc, const AviExportSettings& avi)
{
    // Gathers everything the export needs from the document, so that ExportAviAnimation itself
    // works without one.
    TAviFilmSource source;
    source.plotPath = doc.GetPathName();
    source.timeStepCount = doc.GetTimeStepCount();
    source.sweepCount = doc.GetSectionPart().GetSectionSweepCount();
    source.sweepDuration = doc.GetSectionPart().GetSectionSweepDuration();
    source.particleRate = avi.particleFps;
    source.timeStepRate = avi.timeStepFps;
    return source;
}

TAviFilmChooser AviChooserKeepingRates(AviExportSettings* avi, TAviFilmChooser choose)
{
    // The settings are captured as a plain pointer, so they have to outlive the returned chooser.
    // The wrapped chooser is moved into it.
    return [avi, choose = std::move(choose)](int mode, TAviFilmChoices& choices)
    {
        if (!choose || !choose(mode, choices))
            return false;
        // Reached when the choices were accepted, so a cancelled dialog leaves the settings alone.
        // The rate is kept even if the film fails later. Section positions store none, as their
        // rate comes from the sweep duration.
        if (avi && mode == IAnimationFrameCreator::kParticles)
            avi->particleFps = choices.frameRate;
        else if (avi && mode == IAnimationFrameCreator::kTimeSteps)
            avi->timeStepFps = choices.frameRate;
        return true;
    };
}

BOOL ExportAviAnimation(int mode, CSize frameSize, CWnd* window, IAnimationFrameCreator& creator,
                        const TAviFilmSource& source, const TAviFilmChooser& choose)
{
    // One picture per sweep step: a duration of 0.5 gives 2 frames a second, and a duration of
    // zero or below gives 1.
    const double sweepRate = source.sweepDuration > 0 ? 1.0 / source.sweepDuration : 1.0;
    TAviFilmChoices choices;
    choices.path = DefaultAviFileName(source.plotPath);
    choices.frameRate = mode == IAnimationFrameCreator::kParticles   ? source.particleRate
                        : mode == IAnimationFrameCreator::kTimeSteps ? source.timeStepRate
                                                                     : sweepRate;
    if (!choose || !choose(mode, choices) || choices.path.IsEmpty())
        return FALSE;
    // A name without an extension takes ".avi"; another extension is refused.
    const int start = NameStart(choices.path);
    // "film" becomes "film.avi" and "film.AVI" passes, but "film." has an empty extension and is
    // refused.
    const int dot = choices.path.ReverseFind('.');
    if (dot < start)
        choices.path += ".avi";
    else if (choices.path.Mid(dot + 1).CompareNoCase("avi") != 0)
    {
        CString text;
        text.Format(LoadResString(kIdsWrongExtension).GetString(), "avi");
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // For section positions the chooser's frame rate is ignored in favour of the sweep's.
    const double frameRate =
        mode == IAnimationFrameCreator::kSectionPositions ? sweepRate : choices.frameRate;
    TAviFilmSource counted = source;
    // The count has to use the chosen rate, not the stored one: 2 seconds at a chosen 30 make 61
    // pictures even if the source says 15.
    if (mode == IAnimationFrameCreator::kParticles)
        counted.particleRate = choices.frameRate;
    const int pictures = AviPictureFrameCount(mode, counted, choices);
    const int credits = AviCreditsFrameCount(frameRate);

    CDC frameDC;
    CBitmap frame;
    CAviWriter writer;
    // The file is opened last, so a bad size or a failed bitmap stops the export before the writer
    // is asked to create anything.
    if (frameSize.cx < 1 || frameSize.cy < 1 || !frameDC.CreateCompatibleDC(nullptr) ||
        !frame.CreateCompatibleBitmap(&frameDC, frameSize.cx, frameSize.cy) ||
        !writer.Open(choices.path.GetString(), frameSize.cx, frameSize.cy, frameRate,
                     choices.compression))
    {
        ShowWriteFailure(writer);
        return FALSE;
    }
    // Whatever the creator draws into frameDC lands in `frame`, from which the pixels are read.
    // The old bitmap has to be selected back before `frame` is destroyed, on each way out from
    // here.
    CBitmap* oldBitmap = frameDC.SelectObject(&frame);
    frameDC.FillSolidRect(CRect(0, 0, frameSize.cx, frameSize.cy), RGB(255, 255, 255));

    CObject* context = nullptr;
    // The creator is told the full length including the closing frames. If it declines, EndFrames
    // is not called and the file is abandoned instead of closed.
    if (!creator.BeginFrames(mode, frameDC, frameRate, pictures + credits, frameSize, context))
    {
        frameDC.SelectObject(oldBitmap);
        writer.Abandon();
        return FALSE;
    }

    CProgressDlg progress;
    // The dialog is optional: if it cannot be created, the film is made without progress or a way
    // to stop it there.
    const bool showProgress = progress.Create(window) != FALSE;
    if (showProgress)
    {
        progress.ShowWindow(SW_SHOW);
        progress.SetMessage(kIdsGeneratingAvi);
        progress.SetProgress(0, 100);
        progress.PumpMessages();
    }

    std::vector<std::uint32_t> row;
    std::vector<std::uint8_t> bits;
    // A Motion-JPEG film takes the encoder's rows straight from the frame, full frames a
    // bitmap's rows: one conversion a frame either way.
    const bool rgbFrames = choices.compression.kind == TAviCompression::Kind::MotionJpeg;
    const auto readFrame = [&](std::vector<std::uint8_t>& out)
    {
        if (rgbFrames)
            ReadFrameRgb(frame, row, out);
        else
            ReadFrameBits(frame, row, out);
    };
    bool failed = false;
    {
        // Frame i is encoded and written while frame i + 1 is rendered; the writer is the
        // pipe's until Finish.
        CAviFramePipe pipe(writer);
        for (int i = 0; i < pictures; ++i)
        {
            // A write that failed meanwhile ends the frames before another is rendered.
            if (pipe.GetResult() != CAviWriter::Result::Ok)
                break;
            creator.RenderFrame(i, context);
            // The buffer belongs to the pipe and is filled before Submit hands it over, so the
            // next RenderFrame may overwrite the bitmap.
            readFrame(pipe.NextBuffer());
            if (pipe.Submit(rgbFrames) != CAviWriter::Result::Ok)
                break;
            if (showProgress)
            {
                progress.SetProgress(i + 1, pictures);
                // Stopping here does not set `failed`: the shortened film still gets its closing
                // picture and is closed as usual.
                if (progress.PumpMessages() == 0)
                    break;
            }
        }
        // Finish has to come before the writer is touched again below, and it also reports a write
        // that failed after the last check.
        failed = pipe.Finish() != CAviWriter::Result::Ok;
    }
    if (failed)
        ShowWriteFailure(writer);

    // A film whose writer is still open gets its credits even after an error or a stop; a closed
    // one skips them.
    if (writer.IsOpen())
    {
        DrawCredits(frameDC, frameSize, AviProjectName(source.plotPath));
        // One picture held for every closing frame: encoded once.
        readFrame(bits);
        const CAviWriter::Result result = rgbFrames ? writer.WriteRgbFrame(bits.data(), credits)
                                                    : writer.WriteFrame(bits.data(), credits);
        if (result != CAviWriter::Result::Ok)
        {
            // An error already shown for the pictures is not followed by a second message for the
            // credits.
            if (!failed)
                ShowWriteFailure(writer);
            failed = true;
        }
    }

    // Matches the successful BeginFrames on each path through the frames, including the early
    // stops, and is given the context that call set.
    creator.EndFrames(context);
    if (showProgress)
        progress.DestroyWindow();
    frameDC.SelectObject(oldBitmap);
    // A film cut short stays readable; one whose file went is reported once.
    if (!writer.IsOpen() || !writer.Close())
    {
        if (!failed)
            ShowWriteFailure(writer);
        return FALSE;
    }
    return TRUE;
}
