#include "support/TestFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace velthane::test {

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
  // As a file saved a while ago: a run waits for a file changed in the last
  // moments to stand still, which tests of other things need not wait for.
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(2));
}

std::string Fixture(const std::string& name) { return ReadBytes(fs::path(HostPath(VELTHANE_FIXTURES)) / name); }

std::string HostPath(const std::string& path) {
#ifdef _WIN32
  // Under Wine the build's Linux paths are on drive Z:.
  if (!path.empty() && path.front() == '/') {
    std::string windows = "Z:" + path;
    for (char& c : windows)
      if (c == '/') c = '\\';
    return windows;
  }
#endif
  return path;
}

std::vector<std::string> ListFolder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ScratchFolder::ScratchFolder() : previous_(fs::current_path()) {
  std::random_device random;
  for (;;) {
    path_ = fs::temp_directory_path() / ("velthane-test-" + std::to_string(random()));
    if (fs::create_directory(path_)) break;
  }
  fs::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  // Give back write rights the tests took away, so everything can go.
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

namespace {

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  ::_putenv_s(name, value ? value : "");  // an empty value removes it
#else
  if (value) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
#endif
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  SetVariable(name, value);
}

ScopedEnvironment::~ScopedEnvironment() { SetVariable(name_, old_ ? old_->c_str() : nullptr); }

}  // namespace velthane::test
