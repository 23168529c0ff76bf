// The kernel's console messages: the library runs inside a windowed program, where they would
// only fill a terminal nobody reads.
#pragma once

/// Removes the kernel's default message printers, once per process.
void SilenceKernelMessages();
