// TBoxPieceList: an owning circular doubly linked list of box pieces, the output of the box
// cutting operations and the content of a box set. Pieces are appended at the end; the list
// is iterated from its head until the head comes round again.
#pragma once

#include "foundation/TBoxPiece.h"

#include <cstdint>
#include <iterator>
#include <memory>

class TBoxPieceList
{
public:
    TBoxPieceList() = default;
    TBoxPieceList(const TBoxPieceList&) = delete;
    TBoxPieceList& operator=(const TBoxPieceList&) = delete;
    TBoxPieceList(TBoxPieceList&& other) noexcept;
    TBoxPieceList& operator=(TBoxPieceList&& other) noexcept;
    ~TBoxPieceList() { RemoveAll(); }

    /// Links the piece at the end of the iteration order (before the head); a first piece
    /// becomes the head. The list takes it over.
    TBoxPiece& Add(std::unique_ptr<TBoxPiece> piece);
    /// Appends a new piece with the given box and flags.
    TBoxPiece& Add(const TBox3D& box, std::uint32_t flags);
    /// Frees every piece.
    void RemoveAll();
    /// Exchanges the pieces of the two lists.
    void Swap(TBoxPieceList& other) noexcept;

    TBoxPiece* GetHead() const { return m_head; }
    bool IsEmpty() const { return m_head == nullptr; }
    int GetCount() const;
    /// Sum over the pieces of the product of their extents along axes i and j.
    double GetFaceAreaSum(int i, int j) const;
    /// Sum over the pieces of the product of their three extents.
    double GetVolume() const;

    template <class Piece> class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TBoxPiece;
        using difference_type = std::ptrdiff_t;
        using pointer = Piece*;
        using reference = Piece&;

        Iterator() = default;
        Iterator(Piece* piece, const TBoxPiece* head) : m_piece(piece), m_head(head) {}
        Piece& operator*() const { return *m_piece; }
        Piece* operator->() const { return m_piece; }
        Iterator& operator++()
        {
            m_piece = m_piece->next == m_head ? nullptr : m_piece->next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_piece == other.m_piece; }

    private:
        Piece* m_piece = nullptr;
        const TBoxPiece* m_head = nullptr;
    };

    Iterator<TBoxPiece> begin() { return {m_head, m_head}; }
    Iterator<TBoxPiece> end() { return {nullptr, m_head}; }
    Iterator<const TBoxPiece> begin() const { return {m_head, m_head}; }
    Iterator<const TBoxPiece> end() const { return {nullptr, m_head}; }

private:
    TBoxPiece* m_head = nullptr;
};
