// The search for solver servers. Probes run on threads of their own, a bounded number at a
// time, so that any number of servers is probed and none is dropped for want of a thread.
#include "solver/run/SolverServers.h"

#include "solver/run/CLocalSlotSolverStarter.h"
#include "solver/run/CSlurmSolverStarter.h"
#include "solver/run/CSshSolverStarter.h"
#include "solver/run/RemoteCommand.h"
#include "solver/run/SolverServerSettings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

namespace
{

/// Probes at once at most: each holds an ssh client or a cluster query.
constexpr std::size_t kParallelProbes = 32;

std::string Lower(std::string text)
{
    // The parameter is unsigned char because tolower has undefined behaviour for negative values,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // With start position 0, rfind can match only at the very beginning, so the rest of the text
    // is not searched.
    return text.rfind(prefix, 0) == 0;
}

} // namespace

// Works line by line and keeps no state between lines, so options under an entry are passed over
// like any other keyword. For example, "Host web *.lab web # old" yields just "web": the pattern
// is skipped, the repeat is dropped and the comment ends the line.
std::vector<std::string> ReadSshConfigHosts(std::istream& config)
{
    std::vector<std::string> hosts;
    std::string line;
    while (std::getline(config, line))
    {
        // "Host a b", "Host=a b" and any case of the keyword.
        std::replace(line.begin(), line.end(), '=', ' ');
        std::istringstream words(line);
        std::string keyword;
        // A blank line gives no keyword. The whole word is compared, so "HostName" and "#Host" do
        // not match.
        if (!(words >> keyword) || Lower(keyword) != "host")
            continue;
        std::string host;
        while (words >> host)
        {
            // Indexing is valid because a successful extraction never gives an empty word.
            if (host[0] == '#')
                break;
            // The size check keeps a lone quote from counting as both the opening and the closing
            // one.
            if (host.size() >= 2 && host.front() == '"' && host.back() == '"')
                host = host.substr(1, host.size() - 2);
            // A pair of quotes with nothing between them is empty by now and is dropped along with
            // the patterns.
            if (host.empty() || host.find_first_of("*?!") != std::string::npos)
                continue;
            if (std::find(hosts.begin(), hosts.end(), host) == hosts.end())
                hosts.push_back(host);
        }
    }
    return hosts;
}

bool HasClusterConfiguration()
{
    const char* conf = std::getenv("SLURM_CONF");
    std::error_code error;
    // The overload with an error code is used so that a missing or unreadable path gives false
    // instead of an exception.
    return std::filesystem::is_regular_file(conf ? conf : "/etc/slurm/slurm.conf", error);
}

// Gathers names from two independent sources and probes nothing. The result tells whether a source
// could be read, not whether it held names: a configuration file without usable entries still
// gives true.
bool EnumerateNetworkComputers(std::vector<CString>& names)
{
    names.clear();
    const TSolverServerSettings settings = GetSolverServerSettings();
    bool anyRead = false;
    std::ifstream config(GetSshConfigPath(settings).GetString());
    if (config)
    {
        anyRead = true;
        for (const std::string& host : ReadSshConfigHosts(config))
            names.push_back((kSshServerPrefix + host).c_str());
    }
    if (!HasClusterConfiguration())
        return anyRead;
    // The options ask for no header and one node name per line. A node that belongs to several
    // partitions is printed once for each, hence the check for repeats below.
    const TRemoteCommandResult nodes =
        RunRemoteCommand("sinfo", {"-h", "-N", "-o", "%N"}, settings.answerTimeoutMs);
    if (nodes.ran && nodes.exitCode == 0)
    {
        anyRead = true;
        // Holds bare node names, so a node is compared with other nodes only. A computer that is
        // also a secure-shell host stays listed under both prefixes.
        std::vector<std::string> seen;
        for (std::string node : TextLines(nodes.output))
        {
            // On a line of blanks the search gives npos and the whole text is erased. The next
            // search then also gives npos, and npos + 1 wraps to 0, which is a valid position in
            // an empty string.
            node.erase(0, node.find_first_not_of(" \t"));
            node.erase(node.find_last_not_of(" \t") + 1);
            if (node.empty() || std::find(seen.begin(), seen.end(), node) != seen.end())
                continue;
            seen.push_back(node);
            names.push_back((kSlurmServerPrefix + node).c_str());
        }
    }
    return anyRead;
}

// Worker threads draw indices from one shared counter until it passes the end, so each name is
// probed by exactly one thread and a slow server holds up only its own thread. With 100 names, 32
// threads start and each takes another index as soon as it is done.
void ProbeSolverServers(std::vector<CString>& names)
{
    // One char per name rather than vector<bool>, whose packed bits would make threads that write
    // neighbouring entries race with each other.
    std::vector<char> answered(names.size(), 0);
    std::atomic<std::size_t> next{0};
    auto probe = [&]
    {
        for (std::size_t i = next++; i < names.size(); i = next++)
        {
            std::unique_ptr<ISolverStarter> starter;
            // Only the success is recorded. The starter itself is destroyed at the end of each
            // pass.
            answered[i] = CreateRemoteSolverStarter(names[i], starter) == 0;
        }
    };
    std::vector<std::thread> threads;
    const std::size_t count = std::min(names.size(), kParallelProbes);
    for (std::size_t i = 0; i < count; ++i)
    {
        try
        {
            threads.emplace_back(probe);
        }
        catch (const std::system_error&)
        {
            // Fewer threads only make the search slower: the others take the rest.
            break;
        }
    }
    // When not even one thread could be started, the calling thread probes all names itself. For
    // an empty list this returns at once.
    if (threads.empty())
        probe();
    // The workers refer to local variables of this function, and their answers may be read only
    // after the join.
    for (std::thread& thread : threads)
        thread.join();
    std::vector<CString> kept;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (answered[i])
            kept.push_back(names[i]);
    }
    names = std::move(kept);
}

std::vector<CString> ListLocalSlots()
{
    std::vector<CString> slots;
    const int count = GetLocalSlotCount(GetSolverServerSettings());
    for (int i = 1; i <= count; ++i)
        slots.push_back((kLocalServerPrefix + std::to_string(i)).c_str());
    return slots;
}

bool FindSolverServers(std::vector<CString>& names)
{
    const bool enumerated = EnumerateNetworkComputers(names);
    if (enumerated)
        ProbeSolverServers(names);
    // The slots need no network: one starter tells whether they can run here at all.
    std::vector<CString> slots = ListLocalSlots();
    std::unique_ptr<ISolverStarter> starter;
    // Only the first slot is tried, and its answer stands for all of them. If it fails, the result
    // of the enumeration is returned unchanged.
    if (slots.empty() || CreateRemoteSolverStarter(slots.front(), starter) != 0)
        return enumerated;
    if (!enumerated)
        names.clear();
    names.insert(names.end(), slots.begin(), slots.end());
    return true;
}

// The prefix selects the back end, which gets the rest of the name: "ssh:alpha" passes "alpha". A
// bare "ssh:" or "slurm:" is an unknown kind, while whatever follows "local:", even nothing, is
// left for the slot starter to judge.
int CreateRemoteSolverStarter(const CString& name, std::unique_ptr<ISolverStarter>& starter,
                              std::string* reason)
{
    starter.reset();
    const std::string text = name.GetString();
    std::string why;
    int result = kServerErrorUnknownKind;
    if (StartsWith(text, kSshServerPrefix) && text.size() > std::string(kSshServerPrefix).size())
        result = CSshSolverStarter::Create(text.substr(std::string(kSshServerPrefix).size()).c_str(),
                                           starter, why);
    else if (StartsWith(text, kSlurmServerPrefix) &&
             text.size() > std::string(kSlurmServerPrefix).size())
        result = CSlurmSolverStarter::Create(
            text.substr(std::string(kSlurmServerPrefix).size()).c_str(), starter, why);
    else if (StartsWith(text, kLocalServerPrefix))
        result = CLocalSlotSolverStarter::Create(
            text.substr(std::string(kLocalServerPrefix).size()).c_str(), starter, why);
    else
        why = SolverServerErrorText(kServerErrorUnknownKind);
    if (reason)
        *reason = why;
    return result;
}

// Works in rounds. With 3 wanted and 5 names, the first round asks servers 0 to 2; if one of them
// is busy, 2 are taken and the next round asks server 3 alone. It ends when enough are taken or
// the names run out.
int AssignIdleServers(const std::vector<CString>& names, int& count,
                      std::vector<std::unique_ptr<ISolverStarter>>& starters,
                      std::vector<CString>& serverNames)
{
    // The argument is both input and output, so the wish is saved before the count starts again
    // from 0. A wish of 0 or less takes none.
    const int wanted = count;
    count = 0;
    starters.clear();
    serverNames.clear();
    // As many servers are asked at once as are still wanted: each answer takes a connection's
    // time, and no server beyond those needed is bothered while the first ones are idle.
    std::size_t next = 0;
    while (count < wanted && next < names.size())
    {
        // The loop condition makes the difference positive, so the cast to an unsigned type cannot
        // wrap.
        const std::size_t asked =
            std::min(static_cast<std::size_t>(wanted - count), names.size() - next);
        // Each thread writes only its own element and the vector is not resized while they run, so
        // no lock is needed.
        std::vector<std::unique_ptr<ISolverStarter>> made(asked);
        auto ask = [&names, &made, next](std::size_t i)
        {
            // Any non-zero answer of IsBusy gives the starter up; an empty element then means "not
            // taken".
            if (CreateRemoteSolverStarter(names[next + i], made[i]) == 0 && made[i]->IsBusy() != 0)
                made[i].reset();
        };
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < asked; ++i)
        {
            try
            {
                threads.emplace_back(ask, i);
            }
            catch (const std::system_error&)
            {
                // Without a thread of its own the server is asked here.
                ask(i);
            }
        }
        for (std::thread& thread : threads)
            thread.join();
        // Results are collected by position, not by time of arrival, which keeps the order of the
        // names. A round never asks more than are wanted, so the count cannot exceed the wish.
        for (std::size_t i = 0; i < asked; ++i)
        {
            if (!made[i])
                continue;
            starters.push_back(std::move(made[i]));
            serverNames.push_back(names[next + i]);
            ++count;
        }
        next += asked;
    }
    return 1;
}

// The text is changed only on success. A failure to create the starter brings its reason from the
// creation, a later one from the starter itself.
int GetServerName(const CString& name, CString& text, std::string* reason)
{
    std::unique_ptr<ISolverStarter> starter;
    const int created = CreateRemoteSolverStarter(name, starter, reason);
    if (created != 0)
        return created;
    CString answer;
    const int result = starter->GetServerName(answer);
    if (result == 0)
        text = answer;
    else if (reason)
        *reason = starter->GetErrorText(result);
    return result;
}
