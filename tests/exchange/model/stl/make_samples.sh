#!/bin/sh
# Writes the sample bodies of the STL reader's tests with python3-stl and admesh (Debian
# packages python3-stl and admesh): a 2 x 3 x 4 box from (1, -1, 0.5) and a cylinder of radius
# 1.5 along y from 0 to 2 about (0, *, 1) of 24 segments, each binary and ASCII.
set -e
cd "$(dirname "$0")"
/usr/bin/python3 - <<'PY'
import math
import numpy as np
from stl import mesh, Mode

def save(name, tris):
    m = mesh.Mesh(np.zeros(len(tris), dtype=mesh.Mesh.dtype))
    m.vectors[:] = np.array(tris)
    m.save(name + '_pystl_binary.stl', mode=Mode.BINARY)
    m.save(name + '_pystl_ascii.stl', mode=Mode.ASCII)

lo = [1.0, -1.0, 0.5]
hi = [3.0, 2.0, 4.5]
def corner(i, j, k):
    return [(lo, hi)[i][0], (lo, hi)[j][1], (lo, hi)[k][2]]
quads = [((0,0,0),(0,1,0),(1,1,0),(1,0,0)), ((0,0,1),(1,0,1),(1,1,1),(0,1,1)),
         ((0,0,0),(1,0,0),(1,0,1),(0,0,1)), ((0,1,0),(0,1,1),(1,1,1),(1,1,0)),
         ((0,0,0),(0,0,1),(0,1,1),(0,1,0)), ((1,0,0),(1,1,0),(1,1,1),(1,0,1))]
tris = []
for q in quads:
    a, b, c, d = [corner(*v) for v in q]
    tris += [[a, b, c], [a, c, d]]
save('box', tris)

n, r, tris = 24, 1.5, []
for s in range(n):
    a0, a1 = 2 * math.pi * s / n, 2 * math.pi * (s + 1) / n
    p0 = [r * math.cos(a0), 0, 1 + r * math.sin(a0)]
    p1 = [r * math.cos(a1), 0, 1 + r * math.sin(a1)]
    q0 = [p0[0], 2, p0[2]]
    q1 = [p1[0], 2, p1[2]]
    tris += [[p0, q1, p1], [p0, q0, q1], [[0, 0, 1], p0, p1], [[0, 2, 1], q1, q0]]
save('cylinder', tris)
PY
for body in box cylinder; do
    admesh --write-binary-stl=${body}_admesh_binary.stl --write-ascii-stl=${body}_admesh_ascii.stl \
        ${body}_pystl_binary.stl > /dev/null
done
