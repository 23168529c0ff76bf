// TMeshBoxCell: one cell of the singly linked chain of box records that the candidate search
// of the inside test returns. The chain owns its cells, not the records they point at.
#pragma once

#include <memory>

struct TMeshBox;

class TMeshBoxCell
{
public:
    explicit TMeshBoxCell(const TMeshBox* cellRecord) : record(cellRecord) {}
    /// Frees the rest of the chain one cell at a time, so a long chain cannot exhaust the
    /// stack.
    ~TMeshBoxCell();
    TMeshBoxCell(const TMeshBoxCell&) = delete;
    TMeshBoxCell& operator=(const TMeshBoxCell&) = delete;

    /// Links `tail` after the last cell of `head` (the whole of it when `head` is empty);
    /// nothing for an empty tail.
    static void AppendChain(std::unique_ptr<TMeshBoxCell>& head,
                            std::unique_ptr<TMeshBoxCell> tail);

    const TMeshBox* record;
    std::unique_ptr<TMeshBoxCell> next;
};
