// IComponentSizeQuery: the size of a component along its local axes, asked by the property
// sets that build a substitute for a failed fan from it. The components are built above the
// property sets and register the query at start-up; without one no size is known.
#pragma once

class CCompObj;
struct TPoint3D;

class IComponentSizeQuery
{
public:
    /// The component's size; false when it has none.
    virtual bool GetComponentSize(const CCompObj& component, TPoint3D& size) const = 0;

protected:
    IComponentSizeQuery() = default;
    IComponentSizeQuery(const IComponentSizeQuery&) = default;
    IComponentSizeQuery& operator=(const IComponentSizeQuery&) = default;
    ~IComponentSizeQuery() = default;
};

/// Registers the query (non-owning); null removes it. Returns the query registered before.
IComponentSizeQuery* SetComponentSizeQuery(IComponentSizeQuery* query);

/// The component's size; false (size untouched) for no component or no registered query.
[[nodiscard]] bool GetComponentSize(const CCompObj* component, TPoint3D& size);

/// Registers a query for the lifetime of this object and then puts back the one before.
class CComponentSizeQueryRegistration
{
public:
    explicit CComponentSizeQueryRegistration(IComponentSizeQuery& query)
        : m_previous(SetComponentSizeQuery(&query))
    {
    }
    ~CComponentSizeQueryRegistration() { SetComponentSizeQuery(m_previous); }
    CComponentSizeQueryRegistration(const CComponentSizeQueryRegistration&) = delete;
    CComponentSizeQueryRegistration& operator=(const CComponentSizeQueryRegistration&) = delete;

private:
    IComponentSizeQuery* m_previous;
};
