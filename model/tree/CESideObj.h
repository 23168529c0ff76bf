// CESideObj: one of the six faces of the enclosure. Child 0 is the side component, a rectangle
// whose property set is one of the six side kinds; further children are objects mounted on the
// side. The side keeps one set of every side kind, so switching between kinds keeps the values
// of each and switching back restores them.
#pragma once

#include "model/tree/CGroupObj.h"
#include "model/props/CSidePropsSets.h"

class CModelProps;

class CESideObj : public CGroupObj
{
    DECLARE_SERIAL(CESideObj)

public:
    /// The side's fixed protections; no component and no sets until InitSide (or a load).
    CESideObj();
    /// The group copy, with the copy's own component and copies of the six sets; the set of
    /// the component's kind is the copied component's own set.
    CESideObj(const CESideObj& other);

    CNodeObj* Clone() const override;
    CESideObj* AsESideObj() override { return this; }
    const CESideObj* AsESideObj() const override { return this; }

    bool IsSizeValid(const TPoint3D& size) const override;
    /// Sizes the side component.
    void SetSize(const TPoint3D& size) override;
    /// A side has no size of its own: zero.
    TPoint3D GetSize() const override;
    bool IsSelectable() const override;
    int GetImageIndex() const override;
    int GetKindNameId() const override;

    // The properties dialog is the enclosure's.
    bool HasPropertiesDialog() const override;
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;

    /// The side's path, or that path followed by "/[kind name]" of the side's kind.
    bool MatchesPath(const IReportItemFilter& report, const CNodeObj* root) const override;
    /// Narrows the box to [0, the side component's size] in the box's frame.
    void ClipToInnerSpace(TBox3D& box, const CTransform& transform) const override;

    // IParamProperty: nothing is offered.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// Removes every child, makes one set of each side kind and a new side component (child
    /// 0, the only fixed child), and switches to the wall kind.
    void InitSide();
    /// Gives the side component the kept set of that kind and names it after the kind. Nothing
    /// changes for a code that is no side kind or without a component.
    void SetSideKind(int typeCode);
    /// Type code of the side component's set; -1 without component or set.
    int GetSideKind() const;
    /// The kept set of that kind; null for a code that is no side kind.
    CModelProps* FindSideProps(int typeCode) const;
    CCompObj* GetSideComponent() const { return m_pComponent; }

    /// The side's group members (the sets are not part of it); the component is child 0 again
    /// afterwards and a side without sets gets new ones, its component's set taking its kind's
    /// place. A component read without a set gets the wall's.
    bool FromJson(const nlohmann::json& value) override;

    /// Schema 2: the group part under its class tag, then the six sets (count, objects). The
    /// component's set is one of the six, stored once. Schema 0 has no tag; schemas 0 and 1
    /// stored five sets, before the cyclic kind.
    void Serialize(CArchive& ar) override;

private:
    /// Side component = child 0 when that is a component (null otherwise).
    void RefreshComponent();

    /// Not a reference: child 0 holds the component.
    CCompObj* m_pComponent = nullptr;
    CSidePropsSets m_sets;
};

/// Added to the flags of a side component: size and position locked, no delete, rename, drag,
/// copy or disabling, drawn as wireframe.
inline constexpr std::uint32_t kSideComponentFlags = 0x255E0;

/// The kind's display name in square brackets, as a side component of that kind is named.
CString FormatSideKindName(int typeCode);
