#pragma once
// Scratch folders and byte-exact file helpers for the tests.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velthane::test {

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
std::string Fixture(const std::string& name);

// A path the build wrote down, as this platform's programs can open it.
std::string HostPath(const std::string& path);

// Names in a folder, sorted, hidden ones included.
std::vector<std::string> ListFolder(const std::filesystem::path& folder);

// A fresh folder that is the working directory for the object's lifetime.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// One environment variable set (or, given null, unset) for the object's
// lifetime; programs the test starts meanwhile inherit it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace velthane::test
