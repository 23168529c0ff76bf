// CZuvData: one component tree with its project information, and its binary form. The form is
// ours: a mark, a form version, the project information, then the nodes depth first (a group
// before its children). The reader checks every count and length against the bytes that are
// left before it allocates, limits the nesting, and answers a message for bad input.
#pragma once

#include "external/zuvdata/CZuvNode.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ZUVDATA_API CZuvData
{
public:
    /// The first four bytes of the form and its version. Version 2 added the texture names
    /// and the looks per face; version 1 is still read.
    static constexpr char kMark[4] = {'Z', 'U', 'V', 'D'};
    static constexpr std::uint32_t kFormVersion = 2;
    /// Groups nested deeper are refused by the reader.
    static constexpr int kMaxDepth = 256;

    /// A new, empty data object holding one reference for the caller.
    static void CreateNew(CZuvData** out);
    CZuvData(const CZuvData&) = delete;
    CZuvData& operator=(const CZuvData&) = delete;

    void AddRef();
    void Release();

    void SetProjectInfo(std::uint32_t version, std::uint32_t reserved, const std::string& project,
                        const std::string& time);
    std::uint32_t GetVersion() const { return m_nVersion; }
    std::uint32_t GetReserved() const { return m_nReserved; }
    const std::string& GetProject() const { return m_project; }
    const std::string& GetTime() const { return m_time; }

    /// The data keeps its own reference; null empties it.
    void SetRootObject(CZuvNode* node);
    CZuvNode* GetRootObject() const { return m_pRoot; }

    /// Appends the binary form to `out`.
    void WriteObject(std::string& out) const;
    /// Reads a binary form. False with `error` telling what is wrong and `out` null when the
    /// bytes are not a whole, sound form; otherwise a new data object for the caller.
    static bool ReadObject(const void* bytes, std::size_t size, CZuvData** out,
                           std::string& error);

    /// Equal project information and equal trees.
    bool IsEqual(const CZuvData& other) const;

private:
    CZuvData() = default;
    ~CZuvData();

    int m_nRefs = 1;
    std::uint32_t m_nVersion = 0;
    std::uint32_t m_nReserved = 0;
    std::string m_project;
    std::string m_time;
    CZuvNode* m_pRoot = nullptr;
};
