// TFlagScope: sets a flag for the length of a scope and clears it at the end, however the scope
// is left (a data exchange that fails throws). Dialogs use it to tell their own writes into
// their fields from the user's typing.
#pragma once

class TFlagScope
{
public:
    TFlagScope(bool& flag, bool value) : m_flag(flag) { m_flag = value; }
    ~TFlagScope() { m_flag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& m_flag;
};
