#pragma once
// How the application's error display words an exception's text: with a
// closing full stop when the text's last character sorts after '.'.

#include <string>
#include <string_view>

namespace velthane {

inline std::string WithClosingFullStop(std::string_view text) {
  std::string shown(text);
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') shown += '.';
  return shown;
}

}  // namespace velthane
