// How long one translate run takes next to the bare I/O it cannot avoid: 60
// times reading the file, writing it to a temporary sibling, flushing it and
// renaming it into place. Also the run's peak memory, measured on the console
// companion in a process of its own.
//
// usage: velthane-bench SIZE_BYTES [REPEATS] [brackets]
//
// With "brackets" the file is crafted instead: a line of SIZE_BYTES '['
// before a small game-like file, which a search that looks back from each
// '[' would take quadratic time over.

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/File.h"
#include "translation/Commands.h"
#include "translation/Translate.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct SilentDisplay : velthane::MessageDisplay {
  void ShowMessage(const std::string&) override {}
};

std::string Section(const std::string& name, int keys) {
  std::string s = "[" + name + "]\r\n";
  for (int k = 0; k < keys; ++k)
    s += "Setting " + std::to_string(k) + "=" + std::to_string(k * 37 % 1000) + ", 0.5, Some text\r\n";
  return s + "\r\n";
}

// Shaped like a game INI: settings sections, the question sections early on,
// the level-up section near the end, CRLF line ends.
std::string GameLikeIni(std::size_t size) {
  std::string filler;
  for (int i = 0; filler.size() < size; ++i) filler += Section("Settings " + std::to_string(i), 20);
  const std::size_t early = filler.find("\r\n[", filler.size() / 6) + 2;
  const std::size_t late = filler.find("\r\n[", filler.size() * 7 / 8) + 2;
  std::string questions;
  for (int q = 1; q <= 10; ++q)
    questions += "[Question " + std::to_string(q) +
                 "]\r\nQuestion=An English scene to replace.\r\nAnswerOne=One?\r\nAnswerTwo=Two?\r\n"
                 "AnswerThree=Three?\r\nSound=Vo\\Sample.wav\r\n\r\n";
  std::string levels = "[Level Up]\r\n";
  for (int l = 2; l <= 20; ++l) levels += "Level" + std::to_string(l) + "=An English level text.\r\n";
  levels += "Default=An English default.\r\n\r\n";
  return filler.substr(0, early) + questions + filler.substr(early, late - early) + levels + filler.substr(late);
}

// Written a while ago, as a game's file is: a run waits for a file changed in
// the last moments to stand still, which is no part of what is measured.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(2));
}

// The floor: what any atomic, durable update of the whole file costs.
void IoFloor(const std::string& path) {
  velthane::platform::FileContent file;
  for (int row = 0; row < 60; ++row) {
    velthane::platform::ReadWholeFile(path, file);
    const std::string& content = file.bytes;
    const std::string temp = path + ".floor";
    const int fd = ::open(temp.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    if (fd < 0 || ::write(fd, content.data(), content.size()) != ssize_t(content.size()) || ::fsync(fd) != 0) {
      std::perror("floor");
      std::exit(1);
    }
    ::close(fd);
    std::rename(temp.c_str(), path.c_str());
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Peak resident memory of one console-companion run, in KiB.
long PeakMemoryOfCliRun(const fs::path& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execl(VELTHANE_CLI, VELTHANE_CLI, "-C", folder.c_str(), nullptr);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velthane-bench SIZE_BYTES [REPEATS] [brackets]\n");
    return 64;
  }
  const std::size_t size = std::stoull(argv[1]);
  const int repeats = argc > 2 ? std::stoi(argv[2]) : 5;
  const bool brackets = argc > 3 && std::string(argv[3]) == "brackets";
  std::string ini = brackets ? std::string(size, '[') + "\r\n" + GameLikeIni(30000) : GameLikeIni(size);

  const fs::path folder = fs::temp_directory_path() / ("velthane-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);

  std::vector<double> runs, floors, checks;
  SilentDisplay display;
  for (int i = 0; i < repeats; ++i) {
    WriteFile("Morrowind.ini", ini);
    fs::remove("Morrowind.bak");
    auto t0 = Clock::now();
    velthane::Translate(velthane::kWorkingFolder, display);
    runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    // The window's question after it: is there anything to undo? (Both
    // files read, the backup against the file.)
    t0 = Clock::now();
    if (!velthane::MorrowindIniUndoable(velthane::kWorkingFolder) && !brackets)
      std::fprintf(stderr, "nothing to undo after a translation\n");
    checks.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());

    WriteFile("Floor.ini", ini);
    t0 = Clock::now();
    IoFloor("./Floor.ini");
    floors.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }

  WriteFile("Morrowind.ini", ini);
  fs::remove("Morrowind.bak");
  const std::size_t fileSize = ini.size();
  // A child's peak starts from what it inherits at fork, so give back the
  // generator's memory first.
  std::string().swap(ini);
  ::malloc_trim(0);
  const long peakKiB = PeakMemoryOfCliRun(folder);
  fs::current_path(previous);
  fs::remove_all(folder);

  const double run = Median(runs), floor = Median(floors);
  // The targets: a run within 1.10 times the floor, and no more memory than
  // one copy of the file and a half, and 3 MiB.
  const double limitKiB = 1.5 * double(fileSize) / 1024 + 3072;
  std::printf(
      "%-8s %9zu B  run %9.2f ms  floor %9.2f ms  run/floor %5.2f  peak %7ld KiB (limit %7.0f KiB)  undo check %7.2f "
      "ms\n",
      brackets ? "brackets" : "game", fileSize, run, floor, run / floor, peakKiB, limitKiB, Median(checks));
  return 0;
}
