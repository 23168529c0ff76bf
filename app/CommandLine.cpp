// Parsing the modeller's command line.
#include "app/CommandLine.h"

namespace
{
/// The parameter without one leading '-' or '/', as the switch it names; empty when it is no
/// switch. Only "/c" and "/?" begin with '/' as switches: any other such text is a path.
CString SwitchName(const CString& parameter)
{
    // A lone "-" or "/" is too short to name a switch and goes on as a file name.
    if (parameter.GetLength() < 2)
        return CString();
    // One dash is removed, no more: "-h" gives "h" and "--help" gives "-help". The long names the
    // caller compares with therefore keep a dash of their own.
    if (parameter[0] == '-')
        return parameter.Mid(1);
    if (parameter[0] == '/')
    {
        // "/C" gives "C" and is accepted, while "/home/a.hcc" gives "home/a.hcc", which matches
        // neither switch and so stays a path.
        const CString name = parameter.Mid(1);
        if (name.CompareNoCase("c") == 0 || name == "?")
            return name;
    }
    return CString();
}
} // namespace

TCommandLine ParseCommandLine(const std::vector<CString>& arguments)
{
    TCommandLine line;
    bool filesOnly = false;
    for (const CString& parameter : arguments)
    {
        if (line.commandFileMode)
        {
            // Once the switch is given, every parameter names the command file.
            line.commandFile = parameter;
            continue;
        }
        // An empty name leads to the project-path branch at the end of the chain, so a parameter
        // after "--" lands there even when it begins with a dash.
        const CString name = filesOnly ? CString() : SwitchName(parameter);
        // This test stands before the one for unknown switches, because "--" itself yields the
        // name "-" and would be reported as unknown. A second "--" is taken as a file name.
        if (!filesOnly && parameter == "--")
            filesOnly = true;
        else if (name.CompareNoCase("c") == 0 || (!filesOnly && parameter.CompareNoCase("c") == 0))
            line.commandFileMode = true;
        else if (name == "-help" || name == "h" || name == "?")
            line.help = true;
        else if (name == "-version")
            line.version = true;
        else if (name == "-no-splash")
            line.noSplash = true;
        else if (!name.IsEmpty())
        {
            // The parameter is kept as it was typed, dashes included, for use in a message.
            // Parsing goes on after it.
            if (line.unknownOption.IsEmpty())
                line.unknownOption = parameter;
        }
        else if (line.projectPath.IsEmpty() && !parameter.IsEmpty())
            line.projectPath = parameter;
    }
    return line;
}

CString GetCommandLineUsage()
{
    // The file names and exit codes told here repeat the constants of the command-file mode and
    // the values of ECommandFileStatus. A change there has to be made in this text too.
    return "Usage: sorvik [--no-splash] [PROJECT.hcc]\n"
           "       sorvik -c COMMAND-FILE\n"
           "\n"
           "Starts the modeller with a new project, or with the project file given.\n"
           "\n"
           "  -c COMMAND-FILE  run without a window: build the sample model and write its\n"
           "                   solver input set, project (tmp.hcc), JSON form (tmp.json)\n"
           "                   and log (Sorvik.log) into the current folder (with the body\n"
           "                   of cube.stl there as one more component), then run the\n"
           "                   solver on the project (steady or transient, as the defaults\n"
           "                   for new projects say) and wait for its end; its results lie\n"
           "                   beside the project (tmp.plt), and the message of its end goes\n"
           "                   to standard error. The command file is named in the log;\n"
           "                   it need not exist and its contents are not read\n"
           "  --no-splash      start without the splash window\n"
           "  -h, --help       show this text and end\n"
           "  --version        show the program's version and end\n"
           "  --               take every later parameter as a file name\n"
           "\n"
           "Exit codes of -c (each failure is named on standard error):\n"
           "  0  the run converged or reached its time, and every output was written\n"
           "  1  the run did not converge (diverged, stopped, or out of iterations)\n"
           "  2  the run did not start: cube.stl could not be read, the model check\n"
           "     stopped it, the solver refused its input, or it was killed or crashed\n"
           "  3  the run ended but an output could not be written: the solver input\n"
           "     set, the report, the project, its JSON form or the log\n";
}

CString CheckCommandFile(const TCommandLine& line)
{
    if (!line.commandFileMode)
        return {};
    // The name is empty when -c was the last parameter, and also when the last one after it was an
    // empty string.
    if (line.commandFile.IsEmpty())
        return "the switch -c needs the name of a command file";
    // The file is only named in the log, never read: it need not exist.
    return {};
}
