#include "engine/platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "engine/platform/FormatError.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& p, int err) {
    throw fs::filesystem_error(what, p, std::error_code(err, std::generic_category()));
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    /// Closes and reports the close error (a delayed write error shows up here).
    int Close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

fs::path FolderOf(const fs::path& p) {
    fs::path dir = p.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

void SyncFolder(const fs::path& dir) {
    Fd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() < 0) ThrowErrno("cannot open folder to sync", dir, errno);
    // Some file systems refuse fsync on a folder; the rename itself has already happened then.
    if (::fsync(d.get()) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno("cannot sync folder", dir, errno);
}

std::atomic<unsigned> g_tempCounter{0};

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

/// The writer's process id when `name` is a temporary file name of WriteFileAtomic ("." + file
/// name + "." + pid + "." + counter + ".tmp") whose file name starts with `prefix`; else 0.
long TemporaryOwner(const std::string& name, const std::string& prefix) {
    static const std::string kTail = ".tmp";
    if (name.size() <= prefix.size() + kTail.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - kTail.size(), kTail.size(), kTail) != 0)
        return 0;
    const std::string rest = name.substr(0, name.size() - kTail.size());
    const auto counterDot = rest.rfind('.');
    if (counterDot == std::string::npos || counterDot < 2) return 0;
    const auto pidDot = rest.rfind('.', counterDot - 1);
    if (pidDot == std::string::npos || pidDot + 1 < prefix.size() || pidDot == 0) return 0;
    const std::string pid = rest.substr(pidDot + 1, counterDot - pidDot - 1);
    const std::string counter = rest.substr(counterDot + 1);
    auto digits = [](const std::string& t, std::size_t most) {
        return !t.empty() && t.size() <= most && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(pid, 9) || !digits(counter, 10)) return 0;
    return std::stol(pid);
}

/// Whether the writer `pid` is gone, so its temporary file will never be renamed.
bool WriterGone(long pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int RemoveTemporaries(const fs::path& folder, const std::string& prefix) {
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long pid = TemporaryOwner(name, prefix);
        if (pid == 0 || !WriterGone(pid)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    // Opened without blocking: a FIFO or a device in the file's place would otherwise hold the
    // open (or every read) for good. Only a regular file is read, and then in blocking mode.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) ThrowErrno("cannot open file", path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowErrno("cannot examine file", path, errno);
    if (!S_ISREG(st.st_mode)) throw FormatError("not a regular file: " + path.string());
    if (const int flags = ::fcntl(fd.get(), F_GETFL); flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        throw FormatError("file larger than " + std::to_string(maxBytes) + " bytes: " + path.string());
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot read file", path, errno);
        }
        if (n == 0) break;
        // The file may grow while it is read: the cap holds for what is read, not only for its size.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes)
            throw FormatError("file larger than " + std::to_string(maxBytes) + " bytes: " + path.string());
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

void WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const fs::path dir = FolderOf(path);
    const fs::path tmp = dir / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                                std::to_string(g_tempCounter.fetch_add(1)) + ".tmp");
    // Owner-only whatever the umask; O_EXCL never follows a link planted under the temporary name.
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, kFileMode));
    if (fd.get() < 0) ThrowErrno("cannot create temporary file", tmp, errno);
    auto fail = [&](const char* what, int err) {
        ::unlink(tmp.c_str());
        ThrowErrno(what, path, err);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write file", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) fail("cannot sync file", errno);
    if (fd.Close() != 0) fail("cannot close file", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot replace file", errno);
    SyncFolder(dir);
}

void WriteFileAtomic(const fs::path& path, std::string_view text) {
    WriteFileAtomic(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

int RemoveStaleTemporaries(const fs::path& path) {
    return RemoveTemporaries(FolderOf(path), "." + path.filename().string() + ".");
}

int RemoveStaleTemporariesIn(const fs::path& folder) {
    return RemoveTemporaries(folder, ".");
}

fs::path MoveAside(const fs::path& path) {
    fs::path aside = path;
    aside += ".corrupt";
    if (::rename(path.c_str(), aside.c_str()) != 0) ThrowErrno("cannot move file aside", path, errno);
    SyncFolder(FolderOf(path));
    return aside;
}

void CreateFolders(const fs::path& folder) {
    // Each missing folder is made owner-only (mkdir's mode, so no umask widens it); existing ones
    // are left as they are.
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return;
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) CreateFolders(parent);
    if (::mkdir(folder.c_str(), kFolderMode) != 0) {
        const int err = errno;
        if (err == EEXIST && fs::is_directory(folder, ec)) return;
        ThrowErrno("cannot create folder", folder, err == EEXIST ? ENOTDIR : err);
    }
}

void AppendToFile(const fs::path& path, std::string_view text) {
    // No link is followed and nothing but a regular file is written; a FIFO does not block.
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK,
                 kFileMode));
    if (fd.get() < 0) ThrowErrno(errno == ELOOP ? "refusing to follow a link" : "cannot open file", path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowErrno("cannot examine file", path, errno);
    if (!S_ISREG(st.st_mode)) ThrowErrno("not a regular file", path, EINVAL);
    if (const int flags = ::fcntl(fd.get(), F_GETFL); flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno("cannot write file", path, errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (fd.Close() != 0) ThrowErrno("cannot close file", path, errno);
}

void RemoveFile(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno("cannot delete file", path, errno);
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec)) && !ec;
}

}  // namespace engine
