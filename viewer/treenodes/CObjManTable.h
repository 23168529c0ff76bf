// CObjManTable: a results table of the objects manager: the components it shows (by their
// paths in the tree), the device parameters it shows of them (by code), and whether its rows
// run by object or by parameter.
#pragma once

#include "viewer/treenodes/CObjManNode.h"

#include <cstdint>
#include <vector>

class CObjManTable : public CObjManNode
{
    DECLARE_SERIAL(CObjManTable)

public:
    static constexpr unsigned int kSchema = 1;
    /// The parameter a new table shows: Max Temperature.
    static constexpr int kDefaultParamCode = 2;

    enum EGroupBy
    {
        kByObject = 0,
        kByParameter = 1,
    };

    /// Made by name: renamable, an empty name, Max Temperature by object.
    CObjManTable();
    /// A new table named after the tables already in `tables` ("Table-1", "Table-2", ...).
    explicit CObjManTable(const CObjManGroup* tables);

    /// "Table-%d" from 1 on: the children of `tables` are visited once in order, and each that
    /// carries the current text moves the number on by one.
    static CString MakeDefaultName(const CObjManGroup* tables);

    /// The node part; then the paths, the codes and the grouping (a table of the first
    /// schema ends after the codes and groups by object).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CObjManNode> Clone() const override;
    int GetImageIndex() const override { return 73; }

    /// The path at `index`; empty outside the list.
    CString GetObjectPath(int index) const;
    int GetObjectPathCount() const { return static_cast<int>(m_objectPaths.size()); }
    /// Appends `path` unless the list holds it already (compared case-sensitively).
    void AddObjectPath(const CString& path);
    void SetObjectPaths(std::vector<CString> paths) { m_objectPaths = std::move(paths); }

    /// The code at `index`; 0 outside the list.
    int GetParamCode(int index) const;
    int GetParamCodeCount() const { return static_cast<int>(m_paramCodes.size()); }
    void SetParamCodes(std::vector<int> codes) { m_paramCodes = std::move(codes); }

    int GetGroupBy() const { return m_groupBy; }
    void SetGroupBy(int groupBy) { m_groupBy = groupBy; }

private:
    std::vector<CString> m_objectPaths;
    std::vector<int> m_paramCodes{kDefaultParamCode};
    int m_groupBy = kByObject;
};
