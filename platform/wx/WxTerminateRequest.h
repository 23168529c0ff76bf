// A request to end the program from outside (a log-out, kill, Ctrl+C) closes its main frame as
// the user would, so that what the program writes at exit is written. The signal only sets a
// flag; a timer of the wx application looks at it from the toolkit's loop. While a modal box or
// dialog is up (a message box of the start-up, an open error), it is answered as its close box
// would be, one after the other, until the program's own loop can close the main frame.
#pragma once

class wxFrame;

/// Catches SIGTERM, SIGINT and SIGHUP for the whole program.
void InstallTerminateRequestHandlers();
/// Starts the watch (the wx application, as it starts, before the program's start-up runs);
/// it does nothing until the handlers are installed and a request came.
void StartTerminateRequestWatch();
/// Ends the watch (the wx application, as it exits).
void StopTerminateRequestWatch();
/// Names the frame that a request closes: the program's main frame.
void WatchTerminateRequest(wxFrame* frame);
/// Whether a request to end came.
bool IsTerminateRequested();
