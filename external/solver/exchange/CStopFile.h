// The request file "stop.dat" the modeller writes while the solver runs: two or three
// characters, each 'T' or 'F': stop after this iteration and save the results, write the plot
// file now, and (when present) solve the temperature equation. The solver takes it once per
// iteration: reads it, deletes it, and acts on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace solver
{

struct TStopRequest
{
    bool stop = false;
    bool plotNow = false;
    /// Whether the request says anything about the temperature equation, and what.
    bool hasTemperature = false;
    bool temperature = false;
};

class CStopFile
{
public:
    /// The request in `bytes`; nullopt when they are not two or three 'T'/'F' characters
    /// (blanks and line ends after them are allowed, as a hand-written file has them).
    static std::optional<TStopRequest> Parse(std::string_view bytes);

    /// Takes the request file at `path`: nothing when there is none. A file that is there is
    /// deleted whatever it holds; one that is not understood gives nullopt with `note` saying
    /// so (empty otherwise).
    static std::optional<TStopRequest> Take(const std::string& path, std::string& note);
};

} // namespace solver
