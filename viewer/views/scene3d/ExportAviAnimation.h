// ExportAviAnimation: a film of a view's animation: the user's file and settings, the frames
// the view draws written through the AVI writer while a progress window runs, and about two
// seconds of a closing frame.
#pragma once

#include "platform/CString.h"
#include "platform/image/CAviWriter.h"
#include "platform/paint/GdiTypes.h"

#include <functional>

struct AviExportSettings;
class CPlot3DDoc;
class CWnd;
class IAnimationFrameCreator;

/// What the user chose for a film.
struct TAviFilmChoices
{
    /// The film's path; a name without an extension gets ".avi".
    CString path;
    /// Seconds of a particle film.
    double duration = 5.0;
    /// Frames a second of particle and time-step films (a section film keeps its sweep's).
    double frameRate = 1.0;
    TAviCompression compression;
};

/// What the film is made of, from the document and the settings.
struct TAviFilmSource
{
    /// The plot file the default name and the project name come from.
    CString plotPath;
    int timeStepCount = 0;
    int sweepCount = 0;
    /// Seconds each sweep position is shown.
    double sweepDuration = 1.0;
    double particleRate = 15.0;
    double timeStepRate = 1.0;
};

/// Asks the user for the film's file and settings (the film's mode, the default choices);
/// false when the user cancels.
using TAviFilmChooser = std::function<bool(int mode, TAviFilmChoices& choices)>;

/// What a film of the document is made of: its plot file, time steps and section sweep, and
/// the rates of the settings.
TAviFilmSource AviFilmSourceOf(const CPlot3DDoc& doc, const AviExportSettings& avi);
/// `choose`, after which the rate chosen for a particle or time-step film becomes the
/// settings' (null settings: the rate is kept nowhere).
TAviFilmChooser AviChooserKeepingRates(AviExportSettings* avi, TAviFilmChooser choose);

/// The default film name: the plot file's path without its extension, with ".avi".
CString DefaultAviFileName(const CString& plotPath);
/// The project's name on the closing frame: the plot file's name after the last separator,
/// up to its first dot.
CString AviProjectName(const CString& plotPath);
/// Frames of the closing picture for a film at `frameRate`: max(1, int(2 x rate)) + 1.
int AviCreditsFrameCount(double frameRate);
/// Picture frames of a film of `mode`.
int AviPictureFrameCount(int mode, const TAviFilmSource& source, const TAviFilmChoices& choices);

/// Writes the film. TRUE when the file was written to its end (also after a failed frame or
/// a cancelled progress window, the film then shorter); FALSE when it was abandoned (the user
/// cancelled, the file could not be made, the view could not begin), with the message shown.
BOOL ExportAviAnimation(int mode, CSize frameSize, CWnd* window, IAnimationFrameCreator& creator,
                        const TAviFilmSource& source, const TAviFilmChooser& choose);
