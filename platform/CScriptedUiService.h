// CScriptedUiService: a user-interface service for tests, and the queue of answers the
// toolkit's service takes before it shows a box. It records every message box it answers
// (text, caption, type, answer) and answers from a queue of scripted answers; once the queue
// is empty each box gets its default button, as in a headless run.
#pragma once

#include "platform/IUiService.h"

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <vector>

class CScriptedUiService : public IUiService
{
public:
    struct TBox
    {
        CString text;
        CString caption;
        unsigned int type = 0;
        int answer = 0; ///< what the box returned
    };

    CScriptedUiService() = default;
    CScriptedUiService(std::initializer_list<int> answers) : m_answers(answers) {}

    int MessageBox(const CString& text, const CString& caption, unsigned int type) override;

    /// Answers for the next boxes, in order.
    void QueueAnswers(std::initializer_list<int> answers);
    std::size_t GetPendingAnswerCount() const { return m_answers.size(); }

    /// Every box shown so far, oldest first.
    const std::vector<TBox>& GetBoxes() const { return m_boxes; }
    /// Forgets the boxes shown and the answers not yet used.
    void Reset();

private:
    std::deque<int> m_answers;
    std::vector<TBox> m_boxes;
};
