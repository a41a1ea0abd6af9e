#include "fhrecentfiles.h"

#include "fhfiledialogs.h"
#include "fhsettings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QSet>

#include <algorithm>

namespace {

// The path's parts, file name last, without empty ones (a leading "/").
QStringList partsOf(const QString &path)
{
    return QDir::fromNativeSeparators(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The `count` folders right above the file, joined with the platform's separator.
QString folderTail(const QStringList &parts, int count)
{
    const qsizetype folders = parts.size() - 1;
    const qsizetype from = qMax<qsizetype>(0, folders - count);
    return QDir::toNativeSeparators(QStringList(parts.mid(from, folders - from)).join(QLatin1Char('/')));
}

// The nearest folder of the path that still exists; empty when none.
QString nearestFolder(const QString &path)
{
    QDir dir = QFileInfo(path).absoluteDir();
    for (int guard = 0; guard < 64; ++guard) {
        if (dir.exists())
            return dir.absolutePath();
        if (!dir.cdUp())
            break;
    }
    return QString();
}

} // namespace

FhRecentFiles::FhRecentFiles(const FhSettingKey<QStringList> &key, int maximum, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_maximum(qMax(1, maximum))
{
}

void FhRecentFiles::setMenu(QMenu *menu)
{
    if (m_menu && m_menu != menu)
        disconnect(m_menu, &QMenu::aboutToShow, this, &FhRecentFiles::rebuild);
    m_menu = menu;
    if (m_menu) {
        m_menu->setToolTipsVisible(true);
        // Built again whenever it opens: a file moved or back since is shown as it is now.
        connect(m_menu, &QMenu::aboutToShow, this, &FhRecentFiles::rebuild, Qt::UniqueConnection);
    }
    rebuild();
}

void FhRecentFiles::setLocateFilter(const QString &filter)
{
    m_filter = filter;
}

QStringList FhRecentFiles::files() const
{
    return FhSettings::value(m_key);
}

void FhRecentFiles::store(const QStringList &files)
{
    FhSettings::setValue(m_key, files);
    rebuild();
    emit changed();
}

void FhRecentFiles::add(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1String(":/")))
        return;
    QStringList list = files();
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > m_maximum)
        list.removeLast();
    store(list);
}

void FhRecentFiles::remove(const QString &path)
{
    QStringList list = files();
    if (list.removeAll(path) > 0)
        store(list);
}

void FhRecentFiles::replace(const QString &from, const QString &to)
{
    QStringList list = files();
    const qsizetype at = list.indexOf(from);
    if (at < 0 || to.isEmpty())
        return;
    list[at] = to;
    // The located file may have been listed as well: it keeps this place.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (i != at && list[i] == to)
            list.removeAt(i);
    }
    store(list);
}

void FhRecentFiles::clear()
{
    store(QStringList());
}

QStringList FhRecentFiles::displayNames(const QStringList &paths)
{
    QList<QStringList> parts;
    parts.reserve(paths.size());
    for (const QString &path : paths)
        parts << partsOf(path);
    // How many folders each entry shows: more, while its label is shared.
    QList<int> depth(paths.size(), 0);
    const auto labelOf = [&](qsizetype i) {
        const QString name = parts[i].isEmpty() ? paths[i] : parts[i].last();
        const QString folder = depth[i] > 0 ? folderTail(parts[i], depth[i]) : QString();
        return folder.isEmpty() ? name : QStringLiteral("%1 - %2").arg(name, folder);
    };
    // Labels are compared as they look: a composed and a decomposed "café"
    // look alike. Their folders tell them apart, as far as the paths differ
    // in more than the spelling of their letters.
    const auto lookOf = [&](qsizetype i) { return labelOf(i).normalized(QString::NormalizationForm_C); };
    QStringList exact;
    QStringList looks;
    for (const QStringList &p : std::as_const(parts)) {
        exact << p.join(QLatin1Char('/'));
        looks << exact.last().normalized(QString::NormalizationForm_C);
    }
    for (int round = 0; round < 64; ++round) {
        QHash<QString, QList<qsizetype>> byLook;
        for (qsizetype i = 0; i < paths.size(); ++i)
            byLook[lookOf(i)].append(i);
        QList<qsizetype> growing;
        for (const QList<qsizetype> &same : std::as_const(byLook)) {
            for (const qsizetype i : same) {
                // The same file listed twice needs no folder to tell it apart.
                const bool shared = std::any_of(same.cbegin(), same.cend(), [&](qsizetype j) {
                    return exact[j] != exact[i] && (labelOf(j) == labelOf(i) || looks[j] != looks[i]);
                });
                if (shared && depth[i] < parts[i].size() - 1)
                    growing << i;
            }
        }
        if (growing.isEmpty())
            break;
        for (const qsizetype i : std::as_const(growing))
            ++depth[i];
    }
    // Paths that look alike to their root differ in how their letters are
    // written: the decomposed spelling says so.
    QHash<QString, QSet<QString>> pathsByLook;
    for (qsizetype i = 0; i < paths.size(); ++i)
        pathsByLook[lookOf(i)].insert(parts[i].join(QLatin1Char('/')));
    QStringList labels;
    labels.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = parts[i].join(QLatin1Char('/'));
        if (pathsByLook.value(lookOf(i)).size() > 1 && path != path.normalized(QString::NormalizationForm_C))
            labels << tr("%1 (decomposed letters)").arg(labelOf(i));
        else
            labels << labelOf(i);
    }
    return labels;
}

QString FhRecentFiles::missingText(const QString &displayName)
{
    return tr("%1 (missing)").arg(displayName);
}

void FhRecentFiles::rebuild()
{
    if (!m_menu)
        return;
    for (QAction *old : m_menu->actions()) {
        m_menu->removeAction(old);
        // Submenus of missing files go with their entries.
        if (QMenu *sub = old->menu())
            sub->deleteLater();
        if (old->parent() == m_menu)
            old->deleteLater();
    }
    const QStringList list = files();
    QStringList labels = displayNames(list);
    // A menu takes "&" for its accelerator mark: a name shows as it is.
    for (QString &label : labels)
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString path = list[i];
        const QString tip = QDir::toNativeSeparators(path);
        if (QFileInfo::exists(path)) {
            auto *entry = new QAction(labels[i], m_menu);
            entry->setToolTip(tip);
            entry->setStatusTip(tip);
            entry->setData(path);
            entry->setMenuRole(QAction::NoRole);
            connect(entry, &QAction::triggered, this, [this, path] { emit openRequested(path); });
            m_menu->addAction(entry);
            continue;
        }
        auto *missing = new QMenu(missingText(labels[i]), m_menu);
        missing->menuAction()->setToolTip(tip);
        missing->menuAction()->setStatusTip(tip);
        missing->menuAction()->setData(path);
        missing->menuAction()->setMenuRole(QAction::NoRole);
        QAction *locateAction = missing->addAction(tr("Locate..."));
        connect(locateAction, &QAction::triggered, this, [this, path] { locate(path); });
        QAction *removeAction = missing->addAction(tr("Remove"));
        connect(removeAction, &QAction::triggered, this, [this, path] { remove(path); });
        m_menu->addMenu(missing);
    }
    m_menu->setEnabled(!list.isEmpty());
    if (list.isEmpty())
        return;
    m_menu->addSeparator();
    auto *clearAction = new QAction(tr("Clear Menu"), m_menu);
    clearAction->setData(QStringLiteral("#"));
    clearAction->setMenuRole(QAction::NoRole);
    connect(clearAction, &QAction::triggered, this, &FhRecentFiles::clear);
    m_menu->addAction(clearAction);
}

void FhRecentFiles::locate(const QString &path)
{
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.caption = tr("Locate %1").arg(QFileInfo(path).fileName());
    request.startPath = nearestFolder(path);
    request.filter = m_filter;
    request.nativeDialog = nativeFileDialogs();
    const QString found = askFileName(request);
    if (found.isEmpty() || !QFileInfo::exists(found))
        return;
    replace(path, found);
    emit openRequested(found);
}
