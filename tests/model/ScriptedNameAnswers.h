// The name-conflict question answered from a script, for the tests of the dialogs that ask it:
// a free name is kept without asking; a taken one takes the next scripted answer (0 cancel, 2
// renamed, with the name), or Cancel when the script has run out. Every name asked about is
// kept.
#pragma once

#include "model/IEditingDialogs.h"
#include "model/INameChecker.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

class CScriptedNames : public IEditingDialogs
{
public:
    int RunNotesDialog(CNodeNotes*, CWnd*) override { return -1; }
    int ResolveName(const INameChecker& checker, const char* name, CString& newName,
                    CWnd*) override
    {
        if (checker.IsValid(name) && checker.IsUnique(name))
        {
            newName = name;
            return 1;
        }
        asked.emplace_back(name);
        if (answers.empty())
            return 0;
        const auto [result, text] = answers.front();
        answers.pop_front();
        newName = text.c_str();
        return result;
    }

    std::deque<std::pair<int, std::string>> answers;
    std::vector<std::string> asked;
};
