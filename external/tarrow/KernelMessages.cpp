// Silencing the kernel's default message printers.
#include "external/tarrow/KernelMessages.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>

void SilenceKernelMessages()
{
    static const bool silenced = [] {
        Message::DefaultMessenger()->ChangePrinters().Clear();
        return true;
    }();
    (void)silenced;
}
