#pragma once

#include <filesystem>
#include <string_view>

// A file that is rewritten as a whole is replaced by a new file where the replace leaves the file
// as it was to its users: its owner, group and mode, and all its names. Where it cannot, the
// file is written in place.

// Gives the new file open as `fd`, which is to replace the file at `path`, the owner, group and
// mode of that file. False when they cannot be given (a user may not give a file away), or when
// the file at `path` has other names (hard links) that a replace would cut off from the new
// content: the file is then to be written in place.
bool takeOverOwnership(const std::filesystem::path& path, int fd);

// Overwrites the existing regular file at `path` with `content`. The room for the new length is
// taken before the first byte changes, so that a full disk fails with the former content whole;
// the file is cut to the new length after the write. False on any failure.
bool overwriteInPlace(const std::filesystem::path& path, std::string_view content);
