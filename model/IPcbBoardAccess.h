// IPcbBoardAccess: what the model needs of a PCB object, whose class lives with the PCB
// boards: the board group that shares the PCB object's identifier. The PCB library registers
// it; a PCB object exists only where that library is linked.
#pragma once

class CNewPcbObj;
class CNodeObj;

class IPcbBoardAccess
{
public:
    /// The PCB object's board group; null when it has none.
    virtual CNodeObj* GetBoardGroup(CNewPcbObj* pcbObject) const = 0;

protected:
    IPcbBoardAccess() = default;
    IPcbBoardAccess(const IPcbBoardAccess&) = default;
    IPcbBoardAccess& operator=(const IPcbBoardAccess&) = default;
    ~IPcbBoardAccess() = default;
};

/// Registers the access (non-owning); null removes it. Returns the one registered before.
IPcbBoardAccess* SetPcbBoardAccess(IPcbBoardAccess* access);
/// The registered access; null when none is.
IPcbBoardAccess* GetPcbBoardAccess();

/// Registers an access for the lifetime of this object and then puts back the one before.
class CPcbBoardAccessRegistration
{
public:
    explicit CPcbBoardAccessRegistration(IPcbBoardAccess& access)
        : m_previous(SetPcbBoardAccess(&access))
    {
    }
    ~CPcbBoardAccessRegistration() { SetPcbBoardAccess(m_previous); }
    CPcbBoardAccessRegistration(const CPcbBoardAccessRegistration&) = delete;
    CPcbBoardAccessRegistration& operator=(const CPcbBoardAccessRegistration&) = delete;

private:
    IPcbBoardAccess* m_previous;
};
