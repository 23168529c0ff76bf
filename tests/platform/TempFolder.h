// TempFolder: the tests' one temporary folder: a fresh folder under the system's temporary
// folder for one test, removed with everything in it when the test ends, however it ends;
// small file helpers beside it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

class TempFolder
{
public:
    /// `what` starts the folder's name, so that a folder left by a crashed test tells whose it
    /// was.
    explicit TempFolder(const std::string& what = "sorvik-test")
    {
        std::string pattern = std::filesystem::temp_directory_path() / (what + "-XXXXXX");
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        // The canonical form, as a program that asks for its current folder sees it.
        m_path = std::filesystem::canonical(pattern);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
