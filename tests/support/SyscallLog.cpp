// Loaded with LD_PRELOAD into a program under test: writes the calls that
// decide what survives a power cut (fsync, link, rename) to the file named by
// VELTHANE_SYSCALL_LOG, one line each, in the order they were made:
//   fsync-folder | fsync-file
//   link NAME | rename NAME      (NAME: the new name's last part)
//   open-special NAME            (a FIFO or a device was opened)
//   open NAME                    (with VELTHANE_LOG_OPENS_OF=NAME: each open of a file of that name)
// and, with VELTHANE_LOG_LEASES set, each read lease taken and let go and
// each read() made while one is held:
//   lease on | lease off | read
// With VELTHANE_NO_TMPFILE set, it also refuses unnamed temporary files
// (O_TMPFILE), as file systems such as FAT do. With VELTHANE_NFS_FOLDER set
// to a folder, everything below it reports itself as on an NFS mount. With
// VELTHANE_WRITE_INTO_REPLACED set to a text, the first rename over an
// existing file plays another program that opens that file just before and
// writes into it: the text is appended to the file it replaces, as soon as
// that program's open goes through. VELTHANE_STALL_INTO_REPLACED, set to a
// size, plays one that cuts it to that size and stalls, holding it, for 3
// seconds. With VELTHANE_SAVE_EARLIER_AT set to N,
// an editor that read the file before the first rename over it saves what
// it read, by rename, just after the N-th.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

void Log(const std::string& line) {
  const char* path = std::getenv("VELTHANE_SYSCALL_LOG");
  if (!path) return;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  (void)!::write(fd, text.data(), text.size());
  ::close(fd);
}

std::string LastPart(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  struct stat st {};
  const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  const int result = Next<int (*)(int)>("fsync")(fd);
  if (result == 0) Log(folder ? "fsync-folder" : "fsync-file");
  return result;
}

extern "C" int linkat(int oldFolder, const char* oldPath, int newFolder, const char* newPath, int flags) {
  const int result =
      Next<int (*)(int, const char*, int, const char*, int)>("linkat")(oldFolder, oldPath, newFolder, newPath, flags);
  if (result == 0) Log("link " + LastPart(newPath));
  return result;
}

namespace {

// The other program of VELTHANE_WRITE_INTO_REPLACED: it opens the file that
// is about to be replaced (held up meanwhile by a lease on it, if the run
// holds one) and writes into it.
struct Writer {
  int folder;
  std::string name;
  std::string text;
};

void* WriteInto(void* argument) {
  const Writer* writer = static_cast<Writer*>(argument);
  const int fd = Next<int (*)(int, const char*, int, ...)>("openat")(writer->folder, writer->name.c_str(),
                                                                     O_WRONLY | O_APPEND);
  if (fd >= 0) {
    (void)!::write(fd, writer->text.data(), writer->text.size());
    ::close(fd);
  }
  delete writer;
  return nullptr;
}

// The other program of VELTHANE_STALL_INTO_REPLACED: it cuts the file to
// that many bytes, as a save does before it writes, and stalls holding it.
void* StallInto(void* argument) {
  const Writer* writer = static_cast<Writer*>(argument);
  const int fd = Next<int (*)(int, const char*, int, ...)>("openat")(writer->folder, writer->name.c_str(), O_WRONLY);
  if (fd >= 0) {
    (void)!::ftruncate(fd, std::atol(writer->text.c_str()));
    ::sleep(3);
    ::close(fd);
  }
  delete writer;
  return nullptr;
}

}  // namespace

extern "C" int renameat(int oldFolder, const char* oldPath, int newFolder, const char* newPath) {
  static bool wroteInto = false;
  const char* text = std::getenv("VELTHANE_WRITE_INTO_REPLACED");
  const char* stall = std::getenv("VELTHANE_STALL_INTO_REPLACED");
  struct stat st {};
  if ((text || stall) && !wroteInto && ::fstatat(newFolder, newPath, &st, 0) == 0) {
    wroteInto = true;
    // Another thread, as another program: an open held up by this
    // process's own lease would wait for it forever.
    pthread_t thread;
    if (::pthread_create(&thread, nullptr, text ? WriteInto : StallInto,
                         new Writer{newFolder, newPath, text ? text : stall}) == 0) {
      ::pthread_detach(thread);
      ::usleep(100 * 1000);  // its open finds the old file, and waits there or writes at once
    }
  }
  // VELTHANE_SAVE_EARLIER_AT: the content the first replacement replaced,
  // saved back by rename just after the replacement of that number.
  static int replacements = 0;
  static std::string earlier;
  const char* saveAt = std::getenv("VELTHANE_SAVE_EARLIER_AT");
  if (saveAt && ::fstatat(newFolder, newPath, &st, 0) == 0 && ++replacements == 1) {
    const int fd = Next<int (*)(int, const char*, int, ...)>("openat")(newFolder, newPath, O_RDONLY);
    char buffer[65536];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) earlier.append(buffer, n);
    if (fd >= 0) ::close(fd);
  }
  const auto rename = Next<int (*)(int, const char*, int, const char*)>("renameat");
  const int result = rename(oldFolder, oldPath, newFolder, newPath);
  if (result == 0) Log("rename " + LastPart(newPath));
  if (result == 0 && saveAt && replacements == std::atoi(saveAt)) {
    const std::string saved = std::string(newPath) + ".editor";
    const int fd = Next<int (*)(int, const char*, int, ...)>("openat")(newFolder, saved.c_str(),
                                                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      (void)!::write(fd, earlier.data(), earlier.size());
      ::close(fd);
      rename(newFolder, saved.c_str(), newFolder, newPath);
    }
  }
  return result;
}

namespace {

bool leaseHeld = false;

bool LogLeases() { return std::getenv("VELTHANE_LOG_LEASES") != nullptr; }

int Fcntl(const char* name, int fd, int command, void* argument) {
  const int result = Next<int (*)(int, int, ...)>(name)(fd, command, argument);
  if (command == F_SETLEASE && result == 0 && LogLeases()) {
    const bool on = reinterpret_cast<std::intptr_t>(argument) != F_UNLCK;
    if (on != leaseHeld) Log(on ? "lease on" : "lease off");
    leaseHeld = on;
  }
  return result;
}

}  // namespace

extern "C" int fcntl(int fd, int command, ...) {
  va_list args;
  va_start(args, command);
  void* argument = va_arg(args, void*);
  va_end(args);
  return Fcntl("fcntl", fd, command, argument);
}

extern "C" int fcntl64(int fd, int command, ...) {
  va_list args;
  va_start(args, command);
  void* argument = va_arg(args, void*);
  va_end(args);
  return Fcntl("fcntl64", fd, command, argument);
}

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  if (leaseHeld && LogLeases()) Log("read");
  return Next<ssize_t (*)(int, void*, size_t)>("read")(fd, buffer, size);
}

namespace {

int OpenAt(const char* name, int folder, const char* path, int flags, mode_t mode) {
#ifdef O_TMPFILE
  if ((flags & O_TMPFILE) == O_TMPFILE && std::getenv("VELTHANE_NO_TMPFILE")) {
    errno = EOPNOTSUPP;
    return -1;
  }
#endif
  const int fd = Next<int (*)(int, const char*, int, ...)>(name)(folder, path, flags, mode);
  const char* counted = std::getenv("VELTHANE_LOG_OPENS_OF");
  if (fd >= 0 && counted && LastPart(path) == counted) Log("open " + LastPart(path));
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)))
    Log("open-special " + LastPart(path));
  return fd;
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" int openat(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat", folder, path, flags, mode);
}

extern "C" int openat64(int folder, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat64", folder, path, flags, mode);
}

namespace {

template <class Fs>
int StatFs(const char* name, const char* path, Fs* fs) {
  const int result = Next<int (*)(const char*, Fs*)>(name)(path, fs);
  const char* nfs = std::getenv("VELTHANE_NFS_FOLDER");
  const std::size_t length = nfs ? std::strlen(nfs) : 0;
  if (result == 0 && length && std::strncmp(path, nfs, length) == 0 && (path[length] == '/' || path[length] == '\0'))
    fs->f_type = 0x6969;  // NFS
  return result;
}

}  // namespace

extern "C" int statfs(const char* path, struct statfs* fs) { return StatFs("statfs", path, fs); }
extern "C" int statfs64(const char* path, struct statfs64* fs) { return StatFs("statfs64", path, fs); }
