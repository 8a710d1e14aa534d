/*
 * Windows versions of the two file-replacement helpers. takeOverOwnership ignores the descriptor
 * and opens the existing file with no access rights, only to read its link count. overwriteInPlace
 * writes the new content into the existing file through one write handle: it grows the file first,
 * writes from the start, and cuts off any old tail last. A scoped handle class closes each handle
 * on every return path.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/FileReplace.h"

#include <algorithm>

namespace {

// Owns one handle and closes it when leaving scope; copying is deleted so no handle is closed
// twice.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Moves the file pointer to `length` and makes that the end of the file; the pointer stays there,
// which is why overwriteInPlace rewinds before writing.
bool setLength(HANDLE file, LONGLONG length) {
  LARGE_INTEGER position{};
  position.QuadPart = length;
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

}  // namespace

// A new file takes the access rights its folder hands down; only the links are checked here.
bool takeOverOwnership(const std::filesystem::path& path, int /*fd*/) {
  const FileHandle file(CreateFileW(path.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(file.get(), &info) && info.nNumberOfLinks <= 1;
}

bool overwriteInPlace(const std::filesystem::path& path, std::string_view content) {
  // Only readers may share the file while it is rewritten, so the open fails while another handle
  // writes or deletes it.
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER former{};
  if (!GetFileSizeEx(file.get(), &former)) return false;
  const auto length = static_cast<LONGLONG>(content.size());
  // Growing the file takes its room on the disk; where that fails, back to the former length.
  if (length > former.QuadPart && !setLength(file.get(), length)) {
    setLength(file.get(), former.QuadPart);
    return false;
  }
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) return false;
  std::size_t done = 0;
  while (done < content.size()) {
    DWORD written = 0;
    // Writes at most 1 MiB per call so the count fits a DWORD; 3,500,000 bytes go as 1,048,576
    // three times, then 354,272.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
    if (!WriteFile(file.get(), content.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  // Shrinking comes last, once the new content is in: a 100-byte file given 40 bytes is written
  // over its first 40, then cut at 40.
  return length >= former.QuadPart || setLength(file.get(), length);
}
