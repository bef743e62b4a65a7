#pragma once
// The base of this program's own exceptions: a message, kept in an ordinary
// std::string. (std::runtime_error keeps its message in the C++ runtime's
// older reference-counted string, whose code, about 40 KB, a Windows
// program would carry for that alone.)

#include <exception>
#include <string>
#include <utility>

namespace velthane {

class Error : public std::exception {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace velthane
