#include "fhwritejournal.h"

#include "fhnativepath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {
std::atomic<FhWriteJournal *> g_active{nullptr};

bool isBelow(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// A folder made while the run went on: its birth time where the file
// system keeps one, else its last change.
bool madeSince(const QFileInfo &info, const QDateTime &started)
{
    const QDateTime born = info.birthTime();
    return (born.isValid() ? born : info.metadataChangeTime()) >= started;
}
// Whether the run of that process id may still be going.
bool isRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (pid == QCoreApplication::applicationPid())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// One line of the list: the kept file's name ("-" for a file the run made)
// and the changed file's path relative to the journal's folder.
QByteArray listLine(const QString &kept, const QString &relativePath)
{
    return (kept.isEmpty() ? QByteArray("-") : QFileInfo(kept).fileName().toUtf8()) + '\t'
           + relativePath.toUtf8().toPercentEncoding("/") + '\n';
}

} // namespace

int FhWriteJournal::recoverLeftovers(const QString &folder)
{
    const QDir dir(folder);
    int handled = 0;
    const QStringList leftovers = dir.entryList({QString::fromLatin1(keepFolderPrefix) + QLatin1Char('*')},
                                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : leftovers) {
        bool isNumber = false;
        const qint64 pid = name.mid(int(qstrlen(keepFolderPrefix))).toLongLong(&isNumber);
        if (!isNumber || isRunning(pid))
            continue;
        const QString keep = dir.filePath(name);
        QFile list(keep + QLatin1Char('/') + QLatin1String(listName));
        QList<QPair<QString, QString>> entries; // kept name, path
        if (list.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : list.readAll().split('\n')) {
                const qsizetype tab = line.indexOf('\t');
                if (tab <= 0)
                    continue; // the last line of a run killed while it wrote it
                const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(tab + 1)));
                if (path.isEmpty() || path.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(path))
                    continue;
                entries.append({QString::fromUtf8(line.left(tab)), dir.filePath(path)});
            }
            list.close();
        }
        // Last change first, as a roll-back goes.
        for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
            const QString &path = it->second;
            if (it->first == QLatin1String("-")) {
                QFile::remove(path);
                continue;
            }
            const QString kept = keep + QLatin1Char('/') + it->first;
            if (!QFileInfo(kept).isFile())
                continue;
            QFile::remove(path);
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!QFile::rename(kept, path))
                QFile::copy(kept, path);
        }
        QDir(keep).removeRecursively();
        ++handled;
    }
    return handled;
}

FhWriteJournal::FhWriteJournal()
    // Whole seconds on some file systems: a folder made in the second the
    // run started still counts as the run's.
    : m_started(QDateTime::currentDateTimeUtc().addSecs(-1))
{
    FhWriteJournal *none = nullptr;
    g_active.compare_exchange_strong(none, this);
}

FhWriteJournal::~FhWriteJournal()
{
    if (!m_decided)
        rollBack();
    FhWriteJournal *self = this;
    g_active.compare_exchange_strong(self, nullptr);
}

FhWriteJournal *FhWriteJournal::active()
{
    return g_active.load();
}

void FhWriteJournal::addFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QMutexLocker lock(&m_mutex);
    if (m_folders.contains(clean))
        return;
    m_folders.append(clean);
    recoverLeftovers(clean);
}

QStringList FhWriteJournal::folders() const
{
    QMutexLocker lock(&m_mutex);
    return m_folders;
}

void FhWriteJournal::aboutToChange(const QString &path, Change change)
{
    if (FhWriteJournal *journal = g_active.load())
        journal->record(path, change);
}

QString FhWriteJournal::keepFolderFor(const QString &path)
{
    // In the output folder itself, so that a hard link stays on its disk.
    for (const QString &folder : std::as_const(m_folders)) {
        if (!isBelow(path, folder))
            continue;
        QString &keep = m_keepFolders[folder];
        if (keep.isEmpty()) {
            keep = folder + QLatin1Char('/') + QLatin1String(keepFolderPrefix)
                   + QString::number(QCoreApplication::applicationPid());
            QDir().mkpath(keep);
            auto *list = new QFile(keep + QLatin1Char('/') + QLatin1String(listName));
            // Unbuffered: each line is on the disk before its file changes.
            if (!list->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
                delete list;
                list = nullptr;
            }
            m_lists.insert(keep, list);
        }
        return keep;
    }
    return QString();
}

void FhWriteJournal::record(const QString &path, Change change)
{
    if (path.isEmpty())
        return;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QMutexLocker lock(&m_mutex);
    if (m_decided || m_kept.contains(clean))
        return;
    const QString keepFolder = keepFolderFor(clean);
    if (keepFolder.isEmpty())
        return;
    QString kept;
    const QFileInfo info(clean);
    if (info.isFile()) {
        kept = keepFolder + QLatin1Char('/') + QString::number(m_counter++);
        // A link keeps the old bytes of a file that is replaced by a new one
        // or removed; one that is rewritten in place needs a copy.
        std::error_code error;
        if (change == Change::Replace)
            std::filesystem::create_hard_link(FhNativePath::path(clean), FhNativePath::path(kept), error);
        if ((change != Change::Replace || error) && !QFile::copy(clean, kept))
            kept.clear();
        if (kept.isEmpty())
            return; // nothing could be kept: the file is left out rather than removed later
    } else if (info.exists()) {
        return; // a folder or another kind of entry is no file of the run
    }
    if (QFile *list = m_lists.value(keepFolder)) {
        const QString folder = QFileInfo(keepFolder).absolutePath();
        list->write(listLine(kept, QDir(folder).relativeFilePath(clean)));
    }
    m_kept.insert(clean, kept);
    m_order.append(clean);
}

void FhWriteJournal::closeLists()
{
    qDeleteAll(m_lists);
    m_lists.clear();
}

void FhWriteJournal::commit()
{
    QMutexLocker lock(&m_mutex);
    m_decided = true;
    closeLists();
    // The list first: the kept files of a run that counts are never put
    // back, even when this is cut short.
    for (const QString &keep : std::as_const(m_keepFolders)) {
        QFile::remove(keep + QLatin1Char('/') + QLatin1String(listName));
        QDir(keep).removeRecursively();
    }
    m_keepFolders.clear();
}

bool FhWriteJournal::rollBack()
{
    QMutexLocker lock(&m_mutex);
    m_decided = true;
    // The list goes last: a roll-back cut short is finished by the next run.
    bool ok = true;
    QStringList madeFolders;
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it) {
        const QString &path = *it;
        const QString kept = m_kept.value(path);
        QFile::remove(path);
        if (kept.isEmpty()) {
            for (QString folder = QFileInfo(path).absolutePath();; folder = QFileInfo(folder).absolutePath()) {
                if (madeFolders.contains(folder) || std::none_of(m_folders.cbegin(), m_folders.cend(),
                                                                 [&](const QString &f) { return isBelow(folder, f); }))
                    break;
                madeFolders.append(folder);
                if (m_folders.contains(folder))
                    break;
            }
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!QFile::rename(kept, path) && !QFile::copy(kept, path))
            ok = false;
    }
    closeLists();
    for (const QString &keep : std::as_const(m_keepFolders))
        QDir(keep).removeRecursively();
    m_keepFolders.clear();
    // Deepest first, so that a folder whose folders the run made empties too.
    std::sort(madeFolders.begin(), madeFolders.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : std::as_const(madeFolders)) {
        const QFileInfo info(folder);
        if (info.isDir() && QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            && madeSince(info, m_started))
            QDir().rmdir(folder);
    }
    return ok;
}

int FhWriteJournal::changedFiles() const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_kept.cbegin(), m_kept.cend(), [](const QString &k) { return !k.isEmpty(); }));
}

int FhWriteJournal::newFiles() const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_kept.cbegin(), m_kept.cend(), [](const QString &k) { return k.isEmpty(); }));
}
