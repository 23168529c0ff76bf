// The tiny case is made from the solver's sample input files: the grid's first block alone,
// the task with only the heat equation and few iterations, and a source over the block's cells.
#include "tests/remote/RemoteTestRun.h"

#include "external/solver/input/CElementsFileReader.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include <unistd.h>

namespace remote_test
{
namespace
{
namespace fs = std::filesystem;

// Only the first occurrence changes, and a text without `what` stays as it is with no sign to the
// caller, so the patterns must match the sample files to the space.
void Replace(std::string& text, const std::string& what, const std::string& with)
{
    const auto at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
}

// Binary mode keeps the text's line ends as given. The stream is a temporary, so the file is
// closed before its path is returned.
fs::path Write(const fs::path& folder, const std::string& name, const std::string& text)
{
    std::ofstream(folder / name, std::ios::binary) << text;
    return folder / name;
}

// "task.fld" stands twice, so a run list has sixteen lines for fifteen different names.
const char* const kRunFiles[] = {"grid.dat",      "task.dat",   "elements.dat", "task.fld",
                                 "task.fld",      "task.lst",   "task.plt",     "stop.dat",
                                 "residuals.dat", "status.dat", "zuv.dat",      "sbdstub.dat",
                                 "sbdblock.dat",  "rep.dat",    "objfunc.dat",  "picture.dat"};

} // namespace

std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<CString> WriteTinyHeatCase(const fs::path& folder)
{
    const fs::path corpus = fs::path(SORVIK_SOURCE_DIR) / "tests/fuzz/corpus";
    std::string task = ReadText(corpus / "solver_task_file/task-lf");
    Replace(task, "F               Only_Heat", "T               Only_Heat");
    std::string grid = ReadText(corpus / "solver_grid_file/two-blocks-lf");
    Replace(grid, "       2               Total Number of Grids",
            "       1               Total Number of Grids");
    // Cuts the second block's header and all that follows it. The header must be there: erase
    // throws std::out_of_range when find gives npos.
    grid.erase(grid.find("       2               Number of Grid Block"));
    std::string elements = "# Elements File\n# Project: \"\"\n# OnGoSave: \"\"\n# Version: 1; now\n"
                           "      34               VersionNumber\nBEGINGB\n"
                           "       1               Number of Grid Block\n";
    // Each count the reader knows is written as 0, so the block is declared without any elements.
    for (const char* key : solver::CElementsFileReader::kCountKeys)
        elements += "       0               " + std::string(key) + "\n";
    // No source: with no walls in the block its heat would have nowhere to go, and the
    // solver rightly calls such a run diverged.
    elements += "ENDGB\n       0               Number of PROBEs\n";
    return {
        Write(folder, "grid.dat", grid).c_str(), Write(folder, "task.dat", task).c_str(),
        Write(folder, "elements.dat", elements).c_str(),
        Write(folder, "zuv.dat", ReadText(corpus / "solver_model_file/three-components")).c_str()};
}

// Every line ends with CR LF, the last one too: for "/t" the list begins "/t/grid.dat\r\n". The
// folder comes without a closing slash.
std::string RunListIn(const std::string& taskFolder)
{
    std::string list;
    for (const char* name : kRunFiles)
        list += taskFolder + "/" + name + "\r\n";
    return list;
}

// Codes are collected, not overwritten, so Count() can show an end that was told twice.
void CEndSink::OnSolverEvent(int code)
{
    std::lock_guard lock(m_mutex);
    m_codes.push_back(code);
    m_told.notify_all();
}

// The predicate is checked before sleeping, so an end told before this call is returned at once.
// The code is not taken out: a second call gives the same one.
std::optional<int> CEndSink::WaitForEnd(int seconds)
{
    std::unique_lock lock(m_mutex);
    if (!m_told.wait_for(lock, std::chrono::seconds(seconds), [this] { return !m_codes.empty(); }))
        return std::nullopt;
    return m_codes.front();
}

int CEndSink::Count()
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_codes.size());
}

fs::path FixtureFolder(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? fs::path(value) : fs::path();
}

fs::path WriteServersConfig(const fs::path& fixture, const std::string& name,
                            const std::vector<std::string>& hosts)
{
    // Without a line break find gives npos, and npos + 1 is 0, so the whole text is kept. The text
    // has to end with a line break, or the next Host line would run into its last setting.
    const std::string own = ReadText(fixture / "ssh_config");
    // The fixture's entry without its Host line: the settings every test host shares.
    const std::string settings = own.substr(own.find('\n') + 1);
    std::string config =
        "Host deadhost\n" + std::regex_replace(settings, std::regex("Port [0-9]+"), "Port 1");
    for (const std::string& host : hosts)
        config += "Host " + host + "\n" + settings;
    // ssh takes the first value it finds for a setting, so this entry comes last and gives way to
    // those above.
    config += "Host *\n    ServerAliveInterval 5\n";
    const fs::path path = fixture / name;
    std::ofstream(path) << config;
    return path;
}

// The settings in force are saved before UseConfig replaces them; the destructor depends on that
// order.
CScopedServerSettings::CScopedServerSettings(const fs::path& sshConfig)
    : m_previous(GetSolverServerSettings())
{
    UseConfig(sshConfig);
}

CScopedServerSettings::~CScopedServerSettings()
{
    SetSolverServerSettings(m_previous);
}

// Starts from default settings, not the current ones: a field a test set itself, such as
// slurmSharedFolder, is lost on another call. m_previous stays untouched.
void CScopedServerSettings::UseConfig(const fs::path& sshConfig)
{
    TSolverServerSettings settings;
    settings.sshConfig = sshConfig.c_str();
    settings.starterProgram = SORVIK_STARTER_PROGRAM;
    settings.answerTimeoutMs = 20000;
    // The network servers only: this computer's slots are tested on their own.
    settings.localSlots = 0;
    SetSolverServerSettings(settings);
}

pid_t RunningSolver(const std::filesystem::path& taskFolder)
{
    std::ifstream file(taskFolder / "starter.pid");
    long pid = 0;
    // A missing, empty or unreadable note gives 0, and so do ids below 2, which Hold would refuse
    // too.
    return file >> pid && pid > 1 ? static_cast<pid_t>(pid) : 0;
}

TSolverOutput ReadSolverOutput(const std::filesystem::path& taskFolder)
{
    TSolverOutput said;
    said.text = ReadText(taskFolder / "output.dat");
    std::istringstream lines(said.text);
    std::string line;
    // An iteration's line: its number, then the temperature's residual.
    static const std::regex kIteration(R"(^\s*([0-9]{1,9})  T )");
    while (std::getline(lines, line))
    {
        std::smatch match;
        // rfind with position 0 tests only the start of the line. Later lines replace earlier
        // ones, so the last status and iteration remain.
        if (line.rfind(">>>>>", 0) == 0)
            said.status = line;
        else if (std::regex_search(line, match, kIteration))
            said.iteration = std::stoi(match[1]);
    }
    return said;
}

bool SolverReached(const std::filesystem::path& taskFolder, int iterations)
{
    const TSolverOutput said = ReadSolverOutput(taskFolder);
    // An ended solver counts as reached however few iterations it did, so that a caller polling
    // for a number does not wait in vain.
    return said.iteration >= iterations || !said.status.empty();
}

pid_t LocalSshClient(const std::string& host, const std::string& word)
{
    return LocalClient("ssh", host, word);
}

pid_t LocalClient(const std::string& program, const std::string& host, const std::string& word)
{
    std::error_code error;
    // If /proc cannot be opened the error code takes the failure, the loop has no entries and the
    // result is 0.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error))
    {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // The parent's id follows the command's name, which ends at the last ')'.
        const std::string stat = ReadText(entry.path() / "stat");
        const std::size_t close = stat.rfind(')');
        long parent = 0;
        // From "412 (sftp) S 400 ..." this skips the state S and reads parent 400. A process that
        // ended during the scan leaves an empty text, hence npos, and is passed over.
        if (close == std::string::npos ||
            std::sscanf(stat.c_str() + close + 1, " %*c %ld", &parent) != 1 || parent != ::getpid())
            continue;
        // The arguments, each ended by a zero byte.
        const std::string line = ReadText(entry.path() / "cmdline");
        std::vector<std::string> args;
        for (std::size_t at = 0; at < line.size();)
        {
            // The last argument may lack its zero byte; the line's end then closes it.
            const std::size_t end = std::min(line.find('\0', at), line.size());
            args.push_back(line.substr(at, end - at));
            at = end + 1;
        }
        if (args.empty() || fs::path(args[0]).filename() != program)
            continue;
        // The host must be a whole argument, while the word may be part of one. An empty word is
        // found in any argument, so CHeldTransfer's "" asks for the host alone.
        bool toHost = false, naming = false;
        for (const std::string& arg : args)
        {
            toHost |= arg == host;
            naming |= arg.find(word) != std::string::npos;
        }
        if (toHost && naming)
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

CHeldSolvers::~CHeldSolvers()
{
    Release();
}

bool CHeldSolvers::Hold(pid_t pid)
{
    // 0 and negative ids name groups of processes, the test's own among them.
    if (pid <= 1 || ::kill(pid, SIGSTOP) != 0)
        return false;
    // Noted only after the stop succeeded, so Release continues no process that this holder did
    // not stop.
    m_pids.push_back(pid);
    return true;
}

void CHeldSolvers::Release()
{
    // The result is ignored because a held process may have been killed meanwhile. Clearing the
    // list makes the destructor's second Release do nothing.
    for (const pid_t pid : m_pids)
        (void)::kill(pid, SIGCONT);
    m_pids.clear();
}

} // namespace remote_test
