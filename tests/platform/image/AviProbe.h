// AviProbe: what an outside player makes of a film: ffprobe's description of its video stream
// and ffmpeg's decoded frames, so the tests judge our films by another reader than ours.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

struct TAviProbe
{
    bool ok = false;
    std::string codec;
    int width = 0;
    int height = 0;
    /// The stream's rate as ffprobe states it, reduced ("36667/5000").
    std::string rate;
    int frames = 0;
};

inline std::string RunAviTool(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[65536];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            out.append(buffer, n);
        if (pclose(pipe) != 0)
            out.clear();
    }
    return out;
}

/// ffprobe's view of the film's first video stream, its frames counted by decoding.
inline TAviProbe ProbeAvi(const std::string& path)
{
    TAviProbe probe;
    const std::string text = RunAviTool(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,width,height,r_frame_rate,nb_read_frames -of default=nw=1 '" +
        path + "' 2>/dev/null");
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "codec_name")
            probe.codec = value;
        else if (key == "width")
            probe.width = std::stoi(value);
        else if (key == "height")
            probe.height = std::stoi(value);
        else if (key == "r_frame_rate")
            probe.rate = value;
        else if (key == "nb_read_frames")
            probe.frames = std::stoi(value);
    }
    probe.ok = !probe.codec.empty();
    return probe;
}

/// ffmpeg's decoded frames as red-green-blue rows from the top; empty when it fails.
inline std::vector<std::vector<std::uint8_t>> DecodeAvi(const std::string& path, int width,
                                                        int height)
{
    const std::string raw = RunAviTool("ffmpeg -v error -i '" + path +
                                       "' -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    std::vector<std::vector<std::uint8_t>> frames;
    const std::size_t size = static_cast<std::size_t>(width) * height * 3;
    for (std::size_t at = 0; size > 0 && at + size <= raw.size(); at += size)
        frames.emplace_back(raw.begin() + static_cast<std::ptrdiff_t>(at),
                            raw.begin() + static_cast<std::ptrdiff_t>(at + size));
    return frames;
}

/// Peak signal-to-noise ratio of two pictures of equal size, in decibels; 99 when equal.
inline double AviPsnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    if (sum == 0.0)
        return 99.0;
    const double mse = sum / double(a.size());
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}
