// Runs a program through the platform's processes with its output and error text in
// temporary files, which are read and removed once it has ended.
#include "solver/run/RemoteCommand.h"

#include "platform/CProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace
{

/// A new empty temporary file, removed with the object.
class CTempFile
{
public:
    CTempFile()
    {
        // mkstemp writes the real name over the trailing X's in place, so the pattern has to be a
        // mutable string of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvik-remote-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0)
        {
            ::close(fd);
            // The path is kept only when the file was made. An empty path is therefore the failure
            // sign RunRemoteCommand tests, and it leaves the destructor nothing to remove.
            m_path = pattern;
        }
    }
    ~CTempFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;
    const std::string& Path() const { return m_path; }
    std::string Read() const
    {
        std::ifstream file(m_path, std::ios::binary);
        std::ostringstream text;
        // Inserting the buffer of an empty file sets the stream's fail bit, yet str() still gives
        // the empty string, so a program that printed nothing needs no case of its own.
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
};

/// The program file of `program`: a name without a folder is looked for on PATH, as a shell
/// would (the platform's processes take a bare name from the current folder).
std::string ProgramFile(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        // An empty entry of PATH stands for the current folder: with "/opt/bin::/bin" the name
        // "ssh" is tried as "/opt/bin/ssh", "./ssh" and "/bin/ssh", and the first executable one
        // wins.
        const std::string file = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (::access(file.c_str(), X_OK) == 0)
            return file;
    }
    // When no folder has it, the bare name goes back unchanged, so a caller cannot take a
    // non-empty result as proof that the program exists.
    return program;
}

} // namespace

TRemoteCommandResult RunRemoteCommand(const CString& program,
                                      const std::vector<CString>& arguments, int timeoutMs)
{
    TRemoteCommandResult result;
    // Both files are locals declared before the process, so every return below removes them, and
    // only after the process object is gone.
    CTempFile output, error;
    if (output.Path().empty() || error.Path().empty())
    {
        result.error = "cannot make a temporary file";
        return result;
    }
    TProcessStart start;
    start.program = ProgramFile(program.GetString()).c_str();
    start.arguments = arguments;
    start.inputFile = "/dev/null";
    start.outputFile = output.Path().c_str();
    start.errorFile = error.Path().c_str();
    CProcess process;
    if (!process.Start(start))
    {
        result.error = process.GetError().GetString();
        return result;
    }
    // Since the program writes to files and not to pipes, a long output cannot fill a pipe and
    // block it while this thread only waits.
    if (!process.Wait(timeoutMs))
    {
        // The second wait lets the ended program go before its files are read or removed. `ran`
        // stays false, and whatever it had printed is dropped.
        process.Terminate();
        (void)process.Wait();
        result.error = std::string(program.GetString()) + " did not answer in time";
        return result;
    }
    // `ran` tells only that the program came to its end. A failing program also gets here, so
    // callers must look at `exitCode` too.
    result.ran = true;
    result.exitCode = process.GetExitCode();
    result.output = output.Read();
    result.error = error.Read();
    return result;
}

std::string ShellQuoted(const std::string& text)
{
    // Between single quotes the shell treats only the quote itself as special, so each one closes
    // the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty text
    // gives '', still one word.
    std::string quoted = "'";
    for (const char c : text)
    {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string SftpQuoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        // The cast matters where char is signed: the bytes of a UTF-8 name above 0x7f would be
        // negative there and be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return {};
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    // An empty text comes out as two quotes, so an empty result can only mean a refused one.
    return quoted + "\"";
}

bool AppendSftpLine(std::string& batch, const std::string& command,
                    std::initializer_list<std::string> words)
{
    // The line is built aside and joined to the batch only after the last word passed. `command`
    // itself goes in unquoted, so it must be a fixed text.
    std::string line = command;
    for (const std::string& word : words)
    {
        const std::string quoted = SftpQuoted(word);
        if (quoted.empty())
            return false;
        line += ' ';
        line += quoted;
    }
    batch += line;
    batch += '\n';
    return true;
}

CString FindRemoteProgram(const CString& program)
{
    return ProgramFile(program.GetString()).c_str();
}

std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string CommandFailureText(const TRemoteCommandResult& result)
{
    if (!result.ran)
        return result.error;
    for (const std::string& line : TextLines(result.error))
    {
        if (line.find_first_not_of(" \t") != std::string::npos)
            return line;
    }
    return "exit code " + std::to_string(result.exitCode);
}
