#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

/// Default cap of ReadWholeFile: 16 MiB.
inline constexpr std::size_t kDefaultMaxFileBytes = std::size_t{16} << 20;

/// Reads a whole regular file without blocking on anything else (a FIFO or a device in its place).
/// Throws FormatError when it is larger than `maxBytes` or not a regular file, std::filesystem::filesystem_error when
/// it cannot be opened or read (a missing file gives errc::no_such_file_or_directory).
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes = kDefaultMaxFileBytes);

/// Replaces `path` with `bytes` so that at every moment the file is either whole old or whole new,
/// also across a crash or power loss: writes a temporary file in the same folder, syncs it, renames
/// it over `path` and syncs the folder. The folder must exist. On failure the old file is left
/// untouched, the temporary file is removed and std::filesystem::filesystem_error is thrown. The file
/// is created owner-only (0600) whatever the umask, and a link in its place is replaced, not followed.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

/// Removes temporary files that WriteFileAtomic left beside `path` when a process died while
/// writing: those of processes that no longer run. Returns how many were removed; errors are
/// ignored (a leftover costs only space).
int RemoveStaleTemporaries(const std::filesystem::path& path);
/// The same for every file of `folder`: the temporaries of all records, opened again or not.
int RemoveStaleTemporariesIn(const std::filesystem::path& folder);

/// Renames `path` to `path` + ".corrupt", replacing an older one (only the latest is kept), and
/// returns the new path. Throws std::filesystem::filesystem_error on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);

/// Creates a folder and its parents, each new one owner-only (0700) whatever the umask; nothing
/// when it exists. Throws filesystem_error.
void CreateFolders(const std::filesystem::path& folder);

/// Appends `text` to a regular file, creating it owner-only (0600). Never follows a link at `path`
/// and never blocks on a FIFO there: both throw filesystem_error, as do other failures.
void AppendToFile(const std::filesystem::path& path, std::string_view text);

/// Removes a file; no error when there is none. Throws filesystem_error on other failures.
void RemoveFile(const std::filesystem::path& path);

/// Whether something exists at `path` (false also when it cannot be examined).
bool FileExists(const std::filesystem::path& path);

}  // namespace engine
