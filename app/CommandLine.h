// The modeller's command line: a project file to open (as a file manager starts it), the
// command-file switch c, and the requests for help and for the version. Parsed before the
// toolkit starts, so that help and version need no display.
#pragma once

#include "platform/CString.h"

#include <vector>

struct TCommandLine
{
    /// "--help", "-h", "-?" or "/?": the usage is printed and the program ends.
    bool help = false;
    /// "--version": the version is printed and the program ends.
    bool version = false;
    /// The switch c ("-c", "/c" or a bare c, in any case); every later parameter names the
    /// command file, the last one winning.
    bool commandFileMode = false;
    CString commandFile;
    /// The first parameter that is no switch: the project to open; empty for a new project.
    CString projectPath;
    /// "--no-splash": no splash window at this start, whatever the preferences say.
    bool noSplash = false;
    /// The first switch the program does not know; empty when there is none.
    CString unknownOption;
};

/// Reads the parameters after the program's name. A parameter beginning with '/' is a path,
/// except the switches "/c" and "/?"; after "--" every parameter is a file name.
TCommandLine ParseCommandLine(const std::vector<CString>& arguments);

/// The text "--help" prints.
CString GetCommandLineUsage();

/// Why the command-file mode cannot run with this command line: the switch without a file
/// name, or a command file that is missing, a folder or unreadable; empty when it can run.
CString CheckCommandFile(const TCommandLine& line);
