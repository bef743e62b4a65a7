#pragma once
// Cutting a path that does not fit, at folder boundaries: whole folders in
// the middle give way to "…", so that where it starts (a home, a drive) and
// where it ends (the game's folder) stay whole, as Windows draws a path that
// does not fit. Never inside a folder's name.

#include <functional>
#include <string>
#include <string_view>

namespace velthane {

// `text` (a caption holding a path) as it is when `fits` accepts it, or else
// the longest cut at folder boundaries that `fits` accepts; empty when no such
// cut fits (the caller cuts as it can).
std::string ElidePath(std::string_view text, const std::function<bool(std::string_view)>& fits);

}  // namespace velthane
