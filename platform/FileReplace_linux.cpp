#include "platform/FileDescriptor_linux.h"
#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool writeAll(int fd, std::string_view content) {
  off_t offset = 0;
  while (static_cast<std::size_t>(offset) < content.size()) {
    const ssize_t written = ::pwrite(fd, content.data() + offset, content.size() - offset, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    offset += written;
  }
  return true;
}

}  // namespace

bool takeOverOwnership(const std::filesystem::path& path, int fd) {
  struct stat old {};
  struct stat fresh {};
  if (::stat(path.c_str(), &old) != 0 || ::fstat(fd, &fresh) != 0) return false;
  if (old.st_nlink > 1) return false;
  if ((old.st_uid != fresh.st_uid || old.st_gid != fresh.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  // After the owner, whose change clears the set-user and set-group bits.
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Read and write: where the file system cannot reserve room itself, the C library does it by
// reading and writing single bytes.
bool overwriteInPlace(const std::filesystem::path& path, std::string_view content) {
  FileDescriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return false;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const auto length = static_cast<off_t>(content.size());
  // posix_fallocate gives its error as its result, not in errno.
  if (length > 0 && ::posix_fallocate(file.get(), 0, length) != 0) {
    // A reserve that failed half way may have grown the file: back to the former length.
    [[maybe_unused]] const int restored = ::ftruncate(file.get(), info.st_size);
    return false;
  }
  if (!writeAll(file.get(), content)) return false;
  if (length < info.st_size && ::ftruncate(file.get(), length) != 0) return false;
  return file.close();
}
