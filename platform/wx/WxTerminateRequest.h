// A request to end the program from outside (a log-out, kill, Ctrl+C) closes its main frame as
// the user would, so that what the program writes at exit is written. The signal only sets a
// flag; the frame looks at it from the event loop.
#pragma once

class wxFrame;

/// Catches SIGTERM, SIGINT and SIGHUP for the whole program.
void InstallTerminateRequestHandlers();
/// Closes `frame` once a request came, from the main event loop (never under a modal dialog's
/// own loop, which still uses its windows).
void WatchTerminateRequest(wxFrame* frame);
