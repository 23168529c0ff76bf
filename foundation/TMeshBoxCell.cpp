// TMeshBoxCell: chain teardown without recursion and chain concatenation.
#include "foundation/TMeshBoxCell.h"

#include <utility>

TMeshBoxCell::~TMeshBoxCell()
{
    // Each step detaches the following cell before the current one is freed.
    while (next)
        next = std::move(next->next);
}

void TMeshBoxCell::AppendChain(std::unique_ptr<TMeshBoxCell>& head,
                               std::unique_ptr<TMeshBoxCell> tail)
{
    if (!tail)
        return;
    std::unique_ptr<TMeshBoxCell>* last = &head;
    while (*last)
        last = &(*last)->next;
    *last = std::move(tail);
}
