// Test support: puts the whole process into a locale with a decimal comma, so tests can show
// that number text does not follow the process locale. When no such locale is installed it
// compiles one with localedef into a temporary folder (LOCPATH); failing that it does nothing.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

class CDecimalCommaLocale
{
public:
    CDecimalCommaLocale()
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        m_saved = current ? current : "C";
        m_active = Switch();
    }
    ~CDecimalCommaLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    CDecimalCommaLocale(const CDecimalCommaLocale&) = delete;
    CDecimalCommaLocale& operator=(const CDecimalCommaLocale&) = delete;

    /// True when the process now formats 1.5 as "1,5".
    bool IsActive() const { return m_active; }

private:
    static bool Switch()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
            if (std::setlocale(LC_ALL, name))
                return HasDecimalComma();
        return !Compiled().empty() && std::setlocale(LC_ALL, "de_DE.UTF-8") && HasDecimalComma();
    }

    static bool HasDecimalComma()
    {
        const std::lconv* conventions = std::localeconv();
        return conventions && conventions->decimal_point &&
               std::string(conventions->decimal_point) == ",";
    }

    /// Builds the locale once per process; the folder goes when the process ends.
    static const std::string& Compiled()
    {
        struct TFolder
        {
            std::string path;
            TFolder()
            {
                std::string pattern = (std::filesystem::temp_directory_path() / "locXXXXXX");
                if (!mkdtemp(pattern.data()))
                    return;
                const std::string command =
                    "localedef -i de_DE -f UTF-8 '" + pattern + "/de_DE.UTF-8' >/dev/null 2>&1";
                if (std::system(command.c_str()) == 0)
                {
                    setenv("LOCPATH", pattern.c_str(), 1);
                    path = pattern;
                }
                else
                {
                    std::error_code ignored;
                    std::filesystem::remove_all(pattern, ignored);
                }
            }
            ~TFolder()
            {
                std::error_code ignored;
                if (!path.empty())
                    std::filesystem::remove_all(path, ignored);
            }
        };
        static const TFolder folder;
        return folder.path;
    }

    std::string m_saved;
    bool m_active = false;
};
