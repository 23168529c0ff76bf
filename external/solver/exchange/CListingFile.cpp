/*
 * Turns a run's results into one plain text and hands it to a file replacement. Format appends
 * section after section to a single string, taking its rows from Line, and Write passes that
 * string on unchanged. The block table and the energy balance are always there; an optional
 * section appears only when the listing has something for it. No state is kept between calls, and
 * the totals and imbalances are summed here from the same values the rows print.
 */
#include "external/solver/exchange/CListingFile.h"

#include "platform/CFileReplacement.h"

#include <cmath>
#include <cstdio>

namespace solver
{
namespace
{

// Formats one row and ends it. snprintf keeps at most 255 characters and the newline is added
// afterwards, so a row that is cut still ends as a row. The arguments pass through C variable
// arguments: a std::string has to come in as c_str(), and each type has to match its conversion.
template <typename... Args> std::string Line(const char* format, Args... args)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer) + "\n";
}

} // namespace

std::string CListingFile::Format(const TListing& listing)
{
    std::string text = "Solver listing\n\n";
    text += Line("Outcome: %s", listing.status.c_str());
    text += Line("Iterations: %d", listing.iterations);
    text += Line("Residuals: T %.3e  p %.3e  u %.3e  v %.3e  w %.3e", listing.residuals[0],
                 listing.residuals[1], listing.residuals[2], listing.residuals[3],
                 listing.residuals[4]);
    if (!listing.notes.empty())
    {
        text += "\nNot solved as given\n";
        for (const std::string& note : listing.notes)
            text += note + "\n";
    }
    if (!listing.turbulence.model.empty())
    {
        text += Line("%s", listing.turbulence.model.c_str());
        if (listing.turbulence.hasWalls)
            text += Line("y+ of the cells next to walls: %.3g to %.3g",
                         listing.turbulence.yPlusMinimum, listing.turbulence.yPlusMaximum);
    }
    text += "\nBlocks\n";
    text += Line("%6s %18s %14s %14s %14s", "block", "cells", "T min", "T max", "T mean");
    for (std::size_t b = 0; b < listing.blocks.size(); ++b)
    {
        const TListingBlock& block = listing.blocks[b];
        // The three counts are joined first so that they right-align as one column: 20, 10 and 5
        // become "20x10x5" in a width of 18.
        char cells[64];
        std::snprintf(cells, sizeof cells, "%dx%dx%d", block.cells[0], block.cells[1],
                      block.cells[2]);
        // Blocks are numbered from 1 in the listing, so index 0 prints as 1.
        text += Line("%6zu %18s %14.6g %14.6g %14.6g", b + 1, cells, block.minimum, block.maximum,
                     block.mean);
    }
    if (!listing.components.empty())
    {
        text += "\nComponents\n";
        text += Line("%-32s %14s %14s %14s %14s", "name", "T mean", "T min", "T max", "power W");
        for (const TListingComponent& c : listing.components)
            text += Line("%-32s %14.6g %14.6g %14.6g %14.6g", c.name.c_str(), c.mean, c.minimum,
                         c.maximum, c.power);
    }
    const TListingDevices& devices = listing.devices;
    // The flag decides here, not the list: with radiation on and no entry in the list, the three
    // closing rows are still printed.
    if (devices.radiation)
    {
        text += "\nRadiation (W given off, net)\n";
        double total = 0.0;
        for (const auto& [name, watts] : devices.radiated)
        {
            text += Line("%-32s %16.9g", name.c_str(), watts);
            total += watts;
        }
        text += Line("%-32s %16.9g", "Given off, total", total);
        text += Line("%-32s %16.9g", "Taken up by the block faces", devices.takenByFaces);
        // Positive when the components give off more than the faces take up: 12 W against 11.5 W
        // prints 0.5.
        text += Line("%-32s %16.9g", "Radiation imbalance", total - devices.takenByFaces);
    }
    if (!devices.coolers.empty())
    {
        text += "\nThermoelectric coolers\n";
        text += Line("%-32s %14s %14s %14s %14s %14s", "name", "T cold", "T hot", "Q cold W",
                     "Q hot W", "current A");
        for (const TListingDevices::TCooler& c : devices.coolers)
            text += Line("%-32s %14.6g %14.6g %14.6g %14.6g %14.6g", c.name.c_str(), c.cold, c.hot,
                         c.coldHeat, c.hotHeat, c.current);
    }
    if (!devices.melted.empty())
    {
        text += "\nPhase change (melted share of the volume)\n";
        for (const auto& [name, share] : devices.melted)
            text += Line("%-32s %14.6g", name.c_str(), share);
    }
    if (!devices.linkedSources.empty())
    {
        text += "\nLinked flow sources\n";
        text += Line("%-32s %14s %14s %14s", "name", "T return", "T supply", "heat W");
        for (const TListingDevices::TLinkedSource& s : devices.linkedSources)
            text +=
                Line("%-32s %14.6g %14.6g %14.6g", s.name.c_str(), s.returned, s.supplied, s.heat);
    }
    if (!devices.plateFlows.empty())
    {
        text += "\nPorous plates (kg/s through, along the axis)\n";
        for (const auto& [name, mass] : devices.plateFlows)
            text += Line("%-32s %16.9g", name.c_str(), mass);
    }
    if (!devices.gaugeFlows.empty())
    {
        text += "\nGauges (kg/s through, along the axis)\n";
        for (const auto& [name, mass] : devices.gaugeFlows)
            text += Line("%-32s %16.9g", name.c_str(), mass);
    }
    if (!devices.surfaces.empty())
    {
        text += "\nSurfaces (triangles, m3 enclosed, cells taken from the flow, their m3)\n";
        for (const TListingDevices::TSurface& f : devices.surfaces)
            text += Line("%-32s %10zu %16.9g %10zu %16.9g", f.name.c_str(), f.triangles, f.enclosed,
                         f.cellsTaken, f.volumeTaken);
    }
    text += "\nEnergy balance (W)\n";
    text += Line("%-32s %16.9g", "Sources", listing.balance.sources);
    double total = 0.0;
    // The rows keep the order of the vector, and the sum is taken from the unrounded values, so it
    // can differ in the last digit from a sum of the printed ones.
    for (const auto& [kind, watts] : listing.balance.outflow)
    {
        text += Line("%-32s %16.9g", ("Outflow, " + kind).c_str(), watts);
        total += watts;
    }
    text += Line("%-32s %16.9g", "Outflow, total", total);
    // Positive when more heat is put in than leaves: sources of 10 W and an outflow of 9.5 W leave
    // 0.5 W.
    const double imbalance = listing.balance.sources - total;
    text += Line("%-32s %16.9g", "Imbalance", imbalance);
    // Dividing by the magnitude keeps the sign of the imbalance even when the sources take heat
    // out: -0.5 W over sources of -10 W gives -5.000e-02. With sources of zero there is nothing to
    // relate to, and the row is left out.
    if (std::abs(listing.balance.sources) > 0.0)
        text += Line("%-32s %16.3e", "Imbalance / sources",
                     imbalance / std::abs(listing.balance.sources));
    if (!listing.solves.empty())
    {
        // Where a stall begins: the equation whose solves stop reaching their targets.
        text += "\nLinear solves (mean iterations, worst residual reached; limit: solves "
                "stopped at their limit)\n";
        text += Line("%-13s %-22s %-22s %-22s %-22s %s", "iterations", "T", "p", "u", "v", "w");
        for (const TListingSolves& range : listing.solves)
        {
            char iterations[32];
            std::snprintf(iterations, sizeof iterations, "%d-%d", range.first, range.last);
            std::string line = Line("%-13s", iterations);
            // Line has ended the text with a newline; it goes, because the five equations continue
            // on the same row.
            line.pop_back();
            for (std::size_t e = 0; e < 5; ++e)
            {
                char cell[64];
                // The count of capped solves is added only when there are some, so a stalled
                // equation stands out in its column.
                if (range.capped[e] > 0)
                    std::snprintf(cell, sizeof cell, " %6.1f %.1e limit %d", range.iterations[e],
                                  range.residual[e], range.capped[e]);
                else
                    std::snprintf(cell, sizeof cell, " %6.1f %.1e", range.iterations[e],
                                  range.residual[e]);
                // The cell starts with the space that separates columns, so 23 characters are that
                // space plus the 22 of the heading. A one-digit limit count fills them exactly.
                // The last column is appended unpadded, which leaves no blanks at the end of the
                // row.
                char padded[64];
                std::snprintf(padded, sizeof padded, "%-23s", cell);
                line += e + 1 < 5 ? padded : cell;
            }
            text += line + "\n";
        }
    }
    return text;
}

// The text is complete before the replacement starts; the result and the cause are those of
// WriteFileReplacing.
bool CListingFile::Write(const std::string& path, const TListing& listing, std::string& cause)
{
    return WriteFileReplacing(path, Format(listing), cause);
}

} // namespace solver
