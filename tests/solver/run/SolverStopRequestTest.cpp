// The request file of a running solver: each request's exact characters with the temperature
// equation on and off, written whole over an earlier request, and a file that cannot be
// written reported without touching what was there.
#include "solver/run/SolverStopRequest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

TEST(SolverStopRequestTest, EachRequestHasItsCharacters)
{
    const struct
    {
        ESolverRequest request;
        int temperature;
        const char* bytes;
    } cases[] = {
        {ESolverRequest::Stop, 1, "TFT"},
        {ESolverRequest::Stop, 0, "TFF"},
        {ESolverRequest::PlotNow, 1, "FTT"},
        {ESolverRequest::PlotNow, 0, "FTF"},
        {ESolverRequest::Temperature, 1, "FFT"},
        {ESolverRequest::Temperature, 0, "FFF"},
        // Any state other than 0 solves the equation.
        {ESolverRequest::Stop, -3, "TFT"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(SolverStopRequest::Local(c.request, c.temperature).Format(), c.bytes);
    }
    EXPECT_EQ(SolverStopRequest::RemoteStop().Format(), "TF");
}

TEST(SolverStopRequestTest, RequestReplacesTheLastOneWithoutLineEnd)
{
    const fs::path folder =
        fs::temp_directory_path() / ("sorvik-request-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path stop = folder / SolverStopRequest::kFileName;
    std::string cause;
    ASSERT_TRUE(SolverStopRequest::Local(ESolverRequest::PlotNow, 1).Write(stop.c_str(), cause))
        << cause;
    EXPECT_EQ(ReadAll(stop), "FTT");
    ASSERT_TRUE(SolverStopRequest::RemoteStop().Write(stop.c_str(), cause)) << cause;
    EXPECT_EQ(ReadAll(stop), "TF");
    // Only the request is left in the folder: no new file of the writing stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // The run folder went away under the run.
    fs::remove_all(folder);
    EXPECT_FALSE(SolverStopRequest::Local(ESolverRequest::Stop, 0).Write(stop.c_str(), cause));
    EXPECT_FALSE(cause.empty());
    EXPECT_FALSE(SolverStopRequest::Local(ESolverRequest::Stop, 0).Write(CString(), cause));
}
