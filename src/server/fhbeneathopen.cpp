#include "fhbeneathopen.h"

#include <QList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Descriptors of the folders walked through, the served one first; closed
// when the walk ends whatever its outcome.
class FolderStack
{
public:
    ~FolderStack()
    {
        for (const int fd : m_fds)
            ::close(fd);
    }
    void push(int fd) { m_fds.append(fd); }
    int top() const { return m_fds.last(); }
    int size() const { return int(m_fds.size()); }
    void pop() { ::close(m_fds.takeLast()); }
    void backToFolder()
    {
        while (m_fds.size() > 1)
            pop();
    }

private:
    QList<int> m_fds;
};

int openat2Call(int dir, const char *name, quint64 flags, quint64 resolve)
{
#ifdef SYS_openat2
    open_how how{};
    how.flags = flags;
    how.resolve = resolve;
    return int(::syscall(SYS_openat2, dir, name, &how, sizeof how));
#else
    Q_UNUSED(dir) Q_UNUSED(name) Q_UNUSED(flags) Q_UNUSED(resolve)
    errno = ENOSYS;
    return -1;
#endif
}

// One component below dir, never through a link: a link comes back as
// itself (flags hold O_PATH | O_NOFOLLOW for that).
int openStep(int dir, const QByteArray &name, int flags, bool kernel)
{
    if (kernel)
        return openat2Call(dir, name.constData(), quint64(flags),
                           RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS);
    return ::openat(dir, name.constData(), flags);
}

FhBeneathOpen::Outcome failure(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return FhBeneathOpen::Outcome::Unreadable;
    case EXDEV:
        return FhBeneathOpen::Outcome::Outside;
    default:
        return FhBeneathOpen::Outcome::Missing;
    }
}

QByteArray resolved(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return QByteArray();
    const QByteArray result(real);
    ::free(real);
    return result;
}

// What an absolute link target names below the folder, by either of its
// paths; false when it lies elsewhere.
bool belowFolder(const QByteArray &target, const QList<QByteArray> &folderPaths, QByteArray &rest)
{
    for (const QByteArray &folder : folderPaths) {
        if (folder.isEmpty())
            continue;
        const QByteArray base = folder.endsWith('/') ? folder.chopped(1) : folder;
        if (target == base || target.startsWith(base + '/')) {
            rest = target.mid(base.size());
            return true;
        }
    }
    return false;
}

} // namespace

bool FhBeneathOpen::kernelHasOpenat2()
{
    static const bool has = [] {
        const int fd = openat2Call(AT_FDCWD, "/", O_PATH | O_CLOEXEC, RESOLVE_NO_MAGICLINKS);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }();
    return has;
}

FhBeneathOpen::Result FhBeneathOpen::open(const QByteArray &folder, const QByteArray &below, Steps steps)
{
    Result result;
    const bool kernel = steps == Steps::Kernel && kernelHasOpenat2();
    // The served folder is the user's choice: its own path may pass links.
    const int root = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        result.outcome = failure(errno);
        return result;
    }
    FolderStack folders;
    folders.push(root);
    const QList<QByteArray> folderPaths{folder, resolved(folder)};

    QList<QByteArray> pending = below.split('/');
    QByteArray last; // the component the walk ended on, in folders.top()
    int leaf = -1;   // its O_PATH descriptor when it is no folder
    int links = 0;
    const auto closeLeaf = [&leaf] {
        if (leaf >= 0)
            ::close(leaf);
        leaf = -1;
    };
    while (!pending.isEmpty()) {
        const QByteArray part = pending.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        if (leaf >= 0) {
            // Something follows a name that is no folder.
            closeLeaf();
            result.outcome = Outcome::Missing;
            return result;
        }
        if (part == "..") {
            if (folders.size() == 1) {
                result.outcome = Outcome::Outside;
                return result;
            }
            folders.pop();
            last.clear();
            continue;
        }
        if (part.startsWith('.')) {
            result.outcome = Outcome::Hidden;
            return result;
        }
        const int fd = openStep(folders.top(), part, O_PATH | O_NOFOLLOW | O_CLOEXEC, kernel);
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0) {
            result.outcome = failure(errno);
            if (fd >= 0)
                ::close(fd);
            return result;
        }
        if (S_ISLNK(status.st_mode)) {
            // Read from the link's own descriptor: what is judged is the
            // target of this link, not of whatever now has its name.
            char target[4096];
            const ssize_t length = ::readlinkat(fd, "", target, sizeof target);
            ::close(fd);
            if (length <= 0 || size_t(length) >= sizeof target || ++links > maxLinks) {
                result.outcome = Outcome::Missing;
                return result;
            }
            QByteArray path(target, length);
            if (path.startsWith('/')) {
                QByteArray rest;
                if (!belowFolder(path, folderPaths, rest)) {
                    result.outcome = Outcome::Outside;
                    return result;
                }
                folders.backToFolder();
                path = rest;
            }
            pending = path.split('/') + pending;
            last.clear();
            continue;
        }
        last = part;
        if (S_ISDIR(status.st_mode))
            folders.push(fd);
        else
            leaf = fd;
    }

    if (leaf < 0) {
        // A folder: read from itself.
        const int fd = ::openat(folders.top(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &result.status) != 0) {
            result.outcome = failure(errno);
            if (fd >= 0)
                ::close(fd);
            return result;
        }
        result.descriptor = fd;
        result.outcome = Outcome::Opened;
        return result;
    }
    struct stat seen {};
    const bool ok = ::fstat(leaf, &seen) == 0;
    closeLeaf();
    if (!ok) {
        result.outcome = Outcome::Missing;
        return result;
    }
    result.status = seen;
    result.outcome = Outcome::Opened;
    // A pipe or a device is no file of a tour: its kind is told, it is
    // never opened for reading (which could wait, or have an effect).
    if (!S_ISREG(seen.st_mode))
        return result;
    const int fd = openStep(folders.top(), last, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kernel);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0) {
        result.outcome = fd < 0 && errno == ELOOP ? Outcome::Missing : failure(errno);
        if (fd >= 0)
            ::close(fd);
        return result;
    }
    // Opened by its name in the folder held: the same file as judged, or
    // one put there meanwhile, which lies in the same folder and is judged
    // by this descriptor alike.
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        result.status = opened;
        return result;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    result.status = opened;
    result.descriptor = fd;
    return result;
}
