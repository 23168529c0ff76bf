// CCoolDeviceLayout: the parameters of a close-coupled cooling device (one of the built-in
// device models with its size, flow, thermal model and openings; its status) and the build
// that makes its shell, body and flow sources and keeps it on the floor or below the ceiling.
#pragma once

#include "objects/datacenter/CCoolMdlLayout.h"
#include "objects/datacenter/CFlow.h"

#include "foundation/Array.h"

#include <cstdint>

class CCoolDeviceLayout : public CCoolMdlLayout
{
    DECLARE_SERIAL(CCoolDeviceLayout)

public:
    /// The built-in device models are 0 to kModelCount - 1.
    static constexpr int kModelCount = 19;

    enum EStatus : std::int32_t
    {
        STATUS_OPERATIONAL = 0,
        /// The fans still move the air, which leaves as it came.
        STATUS_COOLING_FAILED = 1,
        /// No air moves: no openings are built.
        STATUS_FAILED = 2,
    };
    /// How the shell is shaped.
    enum EFamily
    {
        /// A box standing on the floor.
        FAMILY_BOX,
        /// A flat box with its lower front edge cut off, hanging below the ceiling.
        FAMILY_CHAMFERED,
        /// A unit with a narrow outlet neck at the bottom, hanging below the ceiling.
        FAMILY_NECK,
    };

    /// Model 0 with its openings.
    CCoolDeviceLayout();
    CCoolDeviceLayout(const CCoolDeviceLayout& other);
    ~CCoolDeviceLayout() override = default;

    /// The equipment base part under its class tag, then the model, status and both opening
    /// lists; a loaded device keeps its looks at its next build.
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void Build(CParametricObj* owner) override;
    int GetEquipmentType() const override { return EQUIPMENT_COOLING_DEVICE; }

    /// Size, flow, thermal model and openings of the model; nothing for a model outside the
    /// table.
    void ResetToModel();
    /// The shape family of `model`; a model outside the table is drawn as a box.
    static EFamily GetFamily(int model);
    /// Model, status, both opening lists and every base field equal (doubles exactly). The
    /// model the looks were made for does not count.
    bool IsSameAs(const CCoolDeviceLayout& other) const;
    EFamily GetFamily() const { return GetFamily(Model); }

    std::int32_t Model = 0;
    /// The model the parts' looks were made for; a build for another model makes fresh looks.
    std::int32_t BuiltModel = 1;
    Array<CFlow> Inlets;
    Array<CFlow> Outlets;
    std::int32_t Status = STATUS_OPERATIONAL;
};
