// Outside programs of the remote runs (the secure-shell clients, the cluster's clients) run to
// their end with a time-out, their output and error text kept; and the quoting their command
// lines need.
#pragma once

#include "platform/CString.h"

#include <initializer_list>
#include <string>
#include <vector>

struct TRemoteCommandResult
{
    /// False when the program could not be started or did not end in time (`error` says why).
    bool ran = false;
    int exitCode = -1;
    std::string output;
    std::string error;
};

/// Runs `program` (a bare name from PATH) with `arguments`, no standard input, and waits at most `timeoutMs` for its
/// end; a program still running then is ended.
TRemoteCommandResult RunRemoteCommand(const CString& program,
                                      const std::vector<CString>& arguments, int timeoutMs);

/// The file of `program`: a bare name is looked for on PATH.
CString FindRemoteProgram(const CString& program);

/// `text` as one word of a POSIX shell command line.
std::string ShellQuoted(const std::string& text);

/// `text` as one word of an sftp batch line; empty (no word at all) when it holds a control
/// character, since a line end would end the batch line and start a command of its own.
std::string SftpQuoted(const std::string& text);

/// Appends the batch line `command` `words`... to `batch`; false, with `batch` unchanged, when a
/// word holds a control character.
[[nodiscard]] bool AppendSftpLine(std::string& batch, const std::string& command,
                                  std::initializer_list<std::string> words);

/// The lines of `text` without their line ends; a last line without one counts.
std::vector<std::string> TextLines(const std::string& text);

/// The first failure line of a command's error text, for a message (the exit code when empty).
std::string CommandFailureText(const TRemoteCommandResult& result);
