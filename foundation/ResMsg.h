// Message boxes whose text is a string-table entry, with the buttons and icon of the four
// kinds of question and notice the program asks. The caption is the application's title; the
// owner window is accepted for the callers' sake (boxes are modal to the application).
#pragma once

class CWnd;

/// Yes and No with a question icon; true when Yes is chosen.
bool ResMsgYesNo(CWnd* owner, unsigned int id);
/// OK and Cancel with a warning icon; true when OK is chosen.
bool ResMsgOkCancel(CWnd* owner, unsigned int id);
/// OK with an error icon.
void ResMsgError(CWnd* owner, unsigned int id);
/// OK with a warning icon.
void ResMsgWarning(CWnd* owner, unsigned int id);
