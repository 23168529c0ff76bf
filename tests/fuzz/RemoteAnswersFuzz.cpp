// Fuzz target: what the remote back ends read from outside: the secure shell's configuration
// (its Host entries) and the cluster's job text (one field of it). The hosts are words of the
// input, each once, never patterns; a field is one word of the input.
#include "tests/fuzz/FuzzSupport.h"

#include "solver/run/CSlurmSolverStarter.h"
#include "solver/run/RemoteCommand.h"
#include "solver/run/SolverServers.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream config(text);
    const std::vector<std::string> hosts = ReadSshConfigHosts(config);
    for (std::size_t i = 0; i < hosts.size(); ++i)
    {
        const std::string& host = hosts[i];
        if (host.empty() || host.find_first_of("*?! \t\r\n") != std::string::npos ||
            text.find(host) == std::string::npos ||
            std::find(hosts.begin() + static_cast<std::ptrdiff_t>(i) + 1, hosts.end(), host) !=
                hosts.end())
            std::abort();
    }
    for (const char* key : {"JobState", "StdOut"})
    {
        const std::string value = CSlurmSolverStarter::JobField(text, key);
        if (value.find_first_of(" \t\r\n") != std::string::npos ||
            (!value.empty() && text.find(std::string(key) + "=" + value) == std::string::npos))
            std::abort();
    }
    for (const std::string& line : TextLines(text))
    {
        if (line.find('\n') != std::string::npos || text.find(line) == std::string::npos)
            std::abort();
    }
    return 0;
}
