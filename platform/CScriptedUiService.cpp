// The scripted user-interface service of the tests.
#include "platform/CScriptedUiService.h"

// Answers each message box from the front of a queue, or with the default for its type once that
// is empty, and logs the box with its answer.
int CScriptedUiService::MessageBox(const CString& text, const CString& caption, unsigned int type)
{
    int answer = DefaultMessageBoxAnswer(type);
    if (!m_answers.empty())
    {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_boxes.push_back({text, caption, type, answer});
    return answer;
}

void CScriptedUiService::QueueAnswers(std::initializer_list<int> answers)
{
    // New answers go behind those still waiting.
    m_answers.insert(m_answers.end(), answers);
}

void CScriptedUiService::Reset()
{
    m_answers.clear();
    m_boxes.clear();
}
