// The element block of one grid: its build from the grid's zone fragment and its counters.
#include "grid/elements/CSolvElemsContainer.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/ElementBuilders.h"
#include "grid/elements/ElementPasses.h"
#include "grid/elements/PcbCells.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocObj.h"
#include "document/IProgramLog.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FANx.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"

#include "platform/TRegistry.h"

#include <cmath>
#include <map>
#include <utility>

namespace
{
// Indexed by pass number in the log line for skipped shapes. A higher kElementPassCount needs a
// name here too, or the new entry is a null pointer.
const char* const kPassNames[kElementPassCount] = {"box", "cut-cell", "surface"};

/// Nodes (lines) of each axis of the block's grid; 0 without a grid.
void LineCounts(const CSolverGrid* grid, std::int64_t (&out)[3])
{
    // The counts are 64-bit because callers multiply all three: 2000 lines on each axis already
    // make 8,000,000,000 nodes.
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = grid ? grid->GetAxis(axis).GetCount() : 0;
}
} // namespace

CSolvElemsContainer::~CSolvElemsContainer()
{
    // Children first: their elements point into the same approximation.
    m_children.clear();
    Clear(true);
}

void CSolvElemsContainer::Clear(bool resetLinks)
{
    // Child blocks are not touched here; only this block's own content goes.
    m_elements.clear();
    m_zoneElements.clear();
    m_regionComponents.clear();
    m_refusedShapes.clear();
    m_fanPlates.clear();
    // Radiation surfaces hold plain pointers to elements, so they can't be kept once the elements
    // are gone.
    m_pRadSurfs.reset();
    m_pBoundaryPlates.reset();
    // BuildGridElements passes false because it still needs the grid link after clearing.
    if (resetLinks)
    {
        m_pGrid = nullptr;
        m_pApprox = nullptr;
        m_pSettings = nullptr;
    }
}

CSolvElem& CSolvElemsContainer::AddElement(std::unique_ptr<CSolvElem> element)
{
    m_elements.push_back(std::move(element));
    // The reference survives later additions, since the vector moves only the owning pointers; it
    // ends when the block is cleared.
    return *m_elements.back();
}

CSolvElemsContainer& CSolvElemsContainer::AddChild(std::unique_ptr<CSolvElemsContainer> child)
{
    child->m_pParent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

void CSolvElemsContainer::BuildGridElements()
{
    // Clearing comes before the grid test, so a block without a grid or zone ends up empty instead
    // of keeping old elements.
    Clear(false);
    if (!m_pGrid || !m_pGrid->m_pZone)
        return;
    m_pSettings = m_pGrid->m_pSettings;
    CApproxFragmentZone& zone = *m_pGrid->m_pZone;
    const auto fragments = zone.GetObjectFragments(m_pGrid);

    // Shapes whose builder this program lacks: named once per pass and geometry.
    std::map<std::pair<int, int>, int> pending;
    // The pass loop is the outer one, so every usable fragment has had its box pass before any
    // reaches the cut-cell pass, and surfaces come last.
    for (int pass = 0; pass < kElementPassCount; ++pass)
        for (const auto& fragment : fragments)
        {
            if (fragment->m_bLost || !fragment->GetObject())
                continue;
            const int geometry = fragment->GetObject()->m_nGeomCode;
            // A shape with no builder for this pass is counted only if it is marked pending;
            // otherwise the pass simply does not apply and nothing is logged.
            if (const ElementBuilder build = GetElementBuilder(geometry, pass))
                build(*this, *fragment);
            else if (IsElementBuilderPending(geometry, pass))
                ++pending[{pass, geometry}];
        }
    // The map sorts by pass and then by geometry code, so the log lines come out grouped by pass.
    for (const auto& [key, count] : pending)
    {
        CString text;
        text.Format("Solver elements: %d fragment(s) of geometry code %d skipped in the %s "
                    "pass: no builder for the shape yet.\n",
                    count, key.second, kPassNames[key.first]);
        TRegistry<IProgramLog>::Get().AppendSessionLog(text);
    }

    for (const auto& child : zone.GetChildZones())
    {
        CAnchorGridNode* anchors[6];
        child->GetNodes(anchors);
        CGridNode* nodes[6];
        // An array of anchor pointers can't bind to the constructor's array of base pointers, so
        // each pointer is converted singly.
        for (int face = 0; face < 6; ++face)
            nodes[face] = anchors[face];
        m_zoneElements.push_back(std::make_unique<CSolvElemZone>(child.get(), nodes));
    }

    // These steps take the whole block, so they run only after the loop above has offered every
    // fragment to the builders.
    BuildPcbCells(*this);
    RemoveCoveredBaffles(*this);
    ResolveRegions(*this);
    JoinHeatPipes(*this);
}

void CSolvElemsContainer::RebuildRadiationSurfaces(const TRadiationSettings& settings)
{
    // Each block gets a fresh container built from its own elements, so this must be run again
    // after the elements are rebuilt.
    m_pRadSurfs = std::make_unique<CRadSurfsContainer>();
    m_pRadSurfs->Build(*this, settings);
    for (const auto& child : m_children)
        child->RebuildRadiationSurfaces(settings);
}

void CSolvElemsContainer::ClearRadiationSurfacesTree()
{
    m_pRadSurfs.reset();
    for (const auto& child : m_children)
        child->ClearRadiationSurfacesTree();
}

void CSolvElemsContainer::RebuildBoundaryPlates(const TPoint3D& domainSize)
{
    m_pBoundaryPlates = std::make_unique<CBoundaryPlatePVRContainer>();
    m_pBoundaryPlates->Build(*this, domainSize);
    for (const auto& child : m_children)
        child->RebuildBoundaryPlates(domainSize);
}

void CSolvElemsContainer::ClearBoundaryPlatesTree()
{
    m_pBoundaryPlates.reset();
    for (const auto& child : m_children)
        child->ClearBoundaryPlatesTree();
}

void CSolvElemsContainer::CountRadiationSurfaces(int& out, bool start) const
{
    // The starting block only resets the total and is itself left out. A root with two children of
    // 10 surfaces each gives 20, whatever the root holds.
    if (start)
        out = 0;
    else
        out += m_pRadSurfs ? m_pRadSurfs->GetCount() : 0;
    for (const auto& child : m_children)
        child->CountRadiationSurfaces(out, false);
}

void CSolvElemsContainer::CountBlocks(int& out, bool start) const
{
    // The starting block is not counted: a root with two children, one of which has a child of its
    // own, gives 3.
    if (start)
        out = 0;
    else
        ++out;
    for (const auto& child : m_children)
        child->CountBlocks(out, false);
}

void CSolvElemsContainer::CountNodesAndCells(std::int64_t& nodes, std::int64_t& cells,
                                             bool start) const
{
    if (start)
    {
        nodes = 0;
        cells = 0;
    }
    else
    {
        std::int64_t n[3];
        LineCounts(m_pGrid, n);
        nodes += n[0] * n[1] * n[2];
        // Without this test an empty grid would add (0 - 1) cubed, that is -1 cell. A grid of 11
        // lines per axis adds 1331 nodes and 1000 cells.
        if (n[0] > 0 && n[1] > 0 && n[2] > 0)
            cells += (n[0] - 1) * (n[1] - 1) * (n[2] - 1);
    }
    for (const auto& child : m_children)
        child->CountNodesAndCells(nodes, cells, false);
}

void CSolvElemsContainer::EstimateSolverMemory(std::int64_t& out, bool start) const
{
    if (start)
        out = 0;
    else
    {
        std::int64_t n[3];
        LineCounts(m_pGrid, n);
        const double elements = static_cast<double>(m_zoneElements.size() + m_elements.size());
        // The fraction is dropped for each block separately. A million nodes and 1000 elements
        // give 354 + 26.7, added as 380, while a block of 1000 nodes and no elements adds 0.
        out += static_cast<std::int64_t>(static_cast<double>(n[0] * n[1] * n[2]) * 3.54e-4 +
                                         elements * 0.0267);
    }
    for (const auto& child : m_children)
        child->EstimateSolverMemory(out, false);
}

int CSolvElemsContainer::GetMaxTableSize() const
{
    // Covers this block only; child blocks are not searched, and without any property sets the
    // result is 0.
    int size = 0;
    for (const auto& element : m_elements)
        if (element->GetProps())
            size = std::max(size, element->GetProps()->GetMaxTableSize());
    return size;
}

int CSolvElemsContainer::CountElementsOfKind(int kind) const
{
    // Superseded elements are left out because their cells are represented by the detailed board
    // elements that replaced them.
    int count = 0;
    for (const auto& element : m_elements)
        if (!element->IsCutShape() && !element->IsSurface() && !element->m_nSuperseded &&
            element->GetPropsKind() == kind)
            ++count;
    return count;
}

int CSolvElemsContainer::CountElementsOfKindTree(int kind) const
{
    int count = CountElementsOfKind(kind);
    for (const auto& child : m_children)
        count += child->CountElementsOfKindTree(kind);
    return count;
}

int CSolvElemsContainer::CountNonRectElements() const
{
    int count = 0;
    for (const auto& element : m_elements)
        if (element->IsCutShape())
            ++count;
    return count;
}

int CSolvElemsContainer::CollectNamedWallPatches(std::vector<CSolvElem*>& out) const
{
    out.clear();
    // A patch counts as named when its component's name differs from the default one for this
    // kind. The collected pointers are borrowed and hold until the block is next cleared.
    const CString defaultName = FormatSideKindName(PROPS_EWP);
    for (const auto& element : m_elements)
    {
        const CCompObj* component = element->GetComponent();
        if (!element->IsCutShape() && !element->IsSurface() &&
            element->GetPropsKind() == PROPS_EWP && component &&
            component->GetName() != defaultName)
            out.push_back(element.get());
    }
    return static_cast<int>(out.size());
}

bool CSolvElemsContainer::HasDependentFanFlow() const
{
    // The block's own fans are tested before the child blocks, and the search stops at the first
    // dependent flow.
    for (const auto& element : m_elements)
        if (const auto* fan = DynamicDowncast<CProps_FANx>(element->GetProps()))
            if (fan->GetFlowValueInForce().IsDependent())
                return true;
    for (const auto& child : m_children)
        if (child->HasDependentFanFlow())
            return true;
    return false;
}

namespace
{
void NumberFrom(CSolvElemsContainer& block, int& next)
{
    // A block takes its number before its children do, depth first: root 0, first child 1, that
    // child's child 2, second child 3.
    block.m_nBlockNumber = next++;
    for (const auto& child : block.m_children)
        NumberFrom(*child, next);
}
} // namespace

void NumberBlocks(CSolvElemsContainer& root)
{
    // Numbering restarts at 0 on each call, so blocks added or removed since the last call shift
    // the numbers of those after them.
    int next = 0;
    NumberFrom(root, next);
}
