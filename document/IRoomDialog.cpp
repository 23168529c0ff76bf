// The headless default of the room dialog.
#include "document/IRoomDialog.h"

namespace
{
class CNoRoomDialog : public IRoomDialog
{
public:
    bool RunRoomDialog(CSorvikDoc*, CWnd*) override { return false; }
};
} // namespace

template <> IRoomDialog& TRegistry<IRoomDialog>::Headless()
{
    static CNoRoomDialog dialog;
    return dialog;
}
