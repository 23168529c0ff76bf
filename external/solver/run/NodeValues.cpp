/*
 * Turns cell or face values into node values with one pass per axis. Each pass reads the array the
 * pass before it left and writes one that is an entry longer along its own axis, so later passes
 * interpolate values that are already interpolated. The shape in `size` has to follow each pass,
 * because the next one takes its strides from it.
 */
#include "external/solver/run/NodeValues.h"

#include <cstddef>

namespace solver
{

std::vector<double> NodeValues(const std::array<std::vector<double>, 3>& lines,
                               const std::vector<double>& values, int onFaces)
{
    std::array<std::size_t, 3> size{};
    for (int axis = 0; axis < 3; ++axis)
        size[axis] = lines[axis].size() - (axis == onFaces ? 0 : 1);
    std::vector<double> current = values;
    for (int axis = 0; axis < 3; ++axis)
    {
        if (axis == onFaces)
            continue;
        const std::vector<double>& x = lines[axis];
        const std::size_t cells = size[axis];
        std::array<std::size_t, 3> next = size;
        next[axis] = cells + 1;
        // Strides of the array before and after this axis' step.
        std::size_t stride = 1;
        // Axes below this one count nodes by now, except that the face axis keeps its size
        // throughout.
        for (int a = 0; a < axis; ++a)
            stride *= size[a];
        const std::size_t outer = current.size() / (stride * cells);
        std::vector<double> result(outer * stride * (cells + 1));
        for (std::size_t o = 0; o < outer; ++o)
            for (std::size_t s = 0; s < stride; ++s)
            {
                const double* in = current.data() + o * stride * cells + s;
                double* out = result.data() + o * stride * (cells + 1) + s;
                out[0] = in[0];
                out[cells * stride] = in[(cells - 1) * stride];
                for (std::size_t l = 1; l < cells; ++l)
                {
                    const double left = 0.5 * (x[l - 1] + x[l]);
                    const double right = 0.5 * (x[l] + x[l + 1]);
                    // Lines at 0, 1 and 4 put the centres at 0.5 and 2.5; the node at 1 gets w =
                    // 0.25, so three quarters of the left cell.
                    const double w = (x[l] - left) / (right - left);
                    out[l * stride] = (1.0 - w) * in[(l - 1) * stride] + w * in[l * stride];
                }
            }
        current = std::move(result);
        size = next;
    }
    return current;
}

} // namespace solver
