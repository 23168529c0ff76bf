#!/usr/bin/python3
"""Writes the DXF drawings the artwork tests read, in R12 and R2000, with ezdxf.

Usage: make_fixtures.py OUTPUT_FOLDER

The drawings hold, on declared layers with colours: a POLYLINE with default widths, a POLYLINE
with per-vertex widths, in R2000 an LWPOLYLINE with a constant width, a SOLID, a block of one
wide polyline inserted twice with scale and rotation, a polyline on a layer the LAYER table does
not declare, and a LINE and a CIRCLE that the artwork ignores. The tests expect exactly these.
"""
import os
import sys

import ezdxf


def write(version, folder):
    doc = ezdxf.new(version)
    doc.layers.add("TOP", color=1)
    doc.layers.add("BOTTOM", color=5)
    doc.layers.add("SILK", color=7)
    msp = doc.modelspace()

    # Two segments of width 0.2.
    msp.add_polyline2d([(0, 0), (10, 0), (10, 5)],
                       dxfattribs={"layer": "TOP", "default_start_width": 0.2,
                                   "default_end_width": 0.2})
    # Widths per vertex: each segment takes the mean of the widths of the vertex ending it.
    msp.add_polyline2d([(0, 10, 0.1, 0.3), (5, 10, 0.5, 0.7), (20, 10, 1.0, 1.0)],
                       format="xyse", dxfattribs={"layer": "BOTTOM"})
    if version != "R12":
        msp.add_lwpolyline([(0, 20), (30, 20)], dxfattribs={"layer": "TOP", "const_width": 0.4})
    msp.add_solid([(0, 0), (0, 1), (4, 0), (4, 1)], dxfattribs={"layer": "TOP"})

    pad = doc.blocks.new(name="PAD", base_point=(1, 1))
    pad.add_polyline2d([(1, 1), (3, 1)], dxfattribs={"layer": "0", "default_start_width": 0.5,
                                                     "default_end_width": 0.5})
    msp.add_blockref("PAD", (50, 50), dxfattribs={"layer": "BOTTOM", "xscale": 2, "yscale": 1})
    msp.add_blockref("PAD", (60, 60), dxfattribs={"layer": "BOTTOM", "xscale": 1, "yscale": 3,
                                                  "rotation": 90})

    msp.add_polyline2d([(100, 100), (200, 100)],
                       dxfattribs={"layer": "GHOST", "default_start_width": 1,
                                   "default_end_width": 1})
    msp.add_line((0, 0), (5, 5), dxfattribs={"layer": "TOP"})
    msp.add_circle((3, 3), 1, dxfattribs={"layer": "TOP"})
    doc.saveas(os.path.join(folder, "artwork_%s.dxf" % version.lower()))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for version in ("R12", "R2000"):
        write(version, folder)


if __name__ == "__main__":
    main()
