// LoadStaged: how a property set reads a stored form without being left half-read. The form
// is read into a copy; only when the whole form was read does the copy replace the values, so
// a damaged file (the archive throws part way) leaves them as they were.
#pragma once

#include <utility>

/// Reads with `read` into a copy of `target`, then hands the copy to `take`; when `read`
/// throws, `take` is never called and `target` is untouched.
template <class T, class Read, class Take> void LoadStaged(T& target, Read&& read, Take&& take)
{
    T staged(target);
    std::forward<Read>(read)(staged);
    std::forward<Take>(take)(staged);
}

/// Reads with `read` into a copy of `target`, which replaces `target` once `read` returned.
template <class T, class Read> void LoadStaged(T& target, Read&& read)
{
    LoadStaged(target, std::forward<Read>(read),
               [&target](T& staged) { target = std::move(staged); });
}
