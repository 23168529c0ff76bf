/*
 * Turns the few bytes of a request file into flags: Take reads at most 64 bytes, deletes the file,
 * then lets Parse judge what was read, so a malformed request is removed too.
 */
#include "external/solver/exchange/CStopFile.h"

#include <cstdio>
#include <fstream>

namespace solver
{

std::optional<TStopRequest> CStopFile::Parse(std::string_view bytes)
{
    // Only trailing blanks go: "TF\r\n" becomes "TF", while a leading blank still fails the checks
    // below.
    while (!bytes.empty() &&
           (bytes.back() == '\n' || bytes.back() == '\r' || bytes.back() == ' ' ||
            bytes.back() == '\t'))
        bytes.remove_suffix(1);
    if (bytes.size() < 2 || bytes.size() > 3)
        return std::nullopt;
    for (char c : bytes)
        if (c != 'T' && c != 'F')
            return std::nullopt;
    TStopRequest request;
    request.stop = bytes[0] == 'T';
    request.plotNow = bytes[1] == 'T';
    // "TF" leaves the temperature equation unmentioned; "TFF" mentions it and switches it off.
    request.hasTemperature = bytes.size() == 3;
    request.temperature = request.hasTemperature && bytes[2] == 'T';
    return request;
}

std::optional<TStopRequest> CStopFile::Take(const std::string& path, std::string& note)
{
    note.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // A request is a few characters: more than this is not one, and is not read whole.
    char buffer[64];
    in.read(buffer, sizeof buffer);
    const std::string_view bytes(buffer, static_cast<std::size_t>(in.gcount()));
    // Closed before the removal, because Windows does not delete a file this stream still holds
    // open.
    in.close();
    std::remove(path.c_str());
    std::optional<TStopRequest> request = Parse(bytes);
    if (!request)
        note = "The request in " + path + " was not understood: it is ignored";
    return request;
}

} // namespace solver
