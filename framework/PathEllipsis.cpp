#include "framework/PathEllipsis.h"

#include <vector>

namespace velthane {

std::string ElidePath(std::string_view text, const std::function<bool(std::string_view)>& fits) {
  if (fits(text)) return std::string(text);
  std::vector<std::size_t> separators;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '/' || text[i] == '\\') separators.push_back(i);
  constexpr std::string_view kEllipsis = "…";
  // The start kept up to its first, second or third separator ("/",
  // "/home/", "/home/ana/"), the end from a later one; of the cuts that fit,
  // the one that shows the most. (Three starts: a path of any depth costs
  // a few measurements a folder.)
  std::string best;
  for (std::size_t h = 0; h < separators.size() && h < 3; ++h)
    for (std::size_t k = h + 1; k < separators.size(); ++k) {
      std::string cut = std::string(text.substr(0, separators[h] + 1)).append(kEllipsis).append(text.substr(separators[k]));
      if (cut.size() <= best.size()) break;  // later ends are shorter still
      if (fits(cut)) {
        best = std::move(cut);
        break;
      }
    }
  return best;
}

}  // namespace velthane
