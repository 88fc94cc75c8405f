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

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) ThrowErrno("cannot open file", path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) ThrowErrno("cannot examine file", path, errno);
    if (!S_ISREG(st.st_mode)) throw FormatError("not a regular file: " + path.string());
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
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644));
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
    // Temporary names are "." + file name + "." + pid + "." + counter + ".tmp".
    const std::string prefix = "." + path.filename().string() + ".";
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(FolderOf(path), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const auto dot = middle.find('.');
        if (dot == 0 || dot > 9 || dot == std::string::npos || middle.find_first_not_of("0123456789.") != std::string::npos)
            continue;
        const long pid = std::stol(middle.substr(0, dot));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to tell
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

fs::path MoveAside(const fs::path& path) {
    fs::path aside = path;
    aside += ".corrupt";
    if (::rename(path.c_str(), aside.c_str()) != 0) ThrowErrno("cannot move file aside", path, errno);
    SyncFolder(FolderOf(path));
    return aside;
}

void CreateFolders(const fs::path& folder) { fs::create_directories(folder); }

void RemoveFile(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno("cannot delete file", path, errno);
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec)) && !ec;
}

}  // namespace engine
