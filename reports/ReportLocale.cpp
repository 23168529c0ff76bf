// ReportLocale: the user's locale, kept for the environment's settings it was made from.
#include "reports/ReportLocale.h"

#include "platform/NumberText.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace
{

/// Every setting the C library reads when it makes the user's locale.
std::string LocaleSettings()
{
    static const char* const kNames[] = {
        "LC_ALL",       "LC_CTYPE",       "LC_NUMERIC",        "LC_TIME", "LC_COLLATE",
        "LC_MONETARY",  "LC_MESSAGES",    "LC_PAPER",          "LC_NAME", "LC_ADDRESS",
        "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION", "LANG",    "LOCPATH"};
    std::string key;
    for (const char* name : kNames)
    {
        const char* value = std::getenv(name);
        // A separator no setting holds keeps "a" + "bc" apart from "ab" + "c".
        key += value ? value : "\x01";
        key += '\0';
    }
    return key;
}

} // namespace

std::locale ReportUserLocale()
{
    static std::mutex lock;
    static std::string madeFrom;
    static std::locale made = std::locale::classic();
    static bool haveMade = false;
    const std::string settings = LocaleSettings();
    const std::lock_guard<std::mutex> guard(lock);
    if (!haveMade || settings != madeFrom)
    {
        made = UserDefaultLocale();
        madeFrom = settings;
        haveMade = true;
    }
    return made;
}
