/*
 * Keeps the batch list as items that carry their full path in Qt::UserRole, while the visible text
 * is worked out from all the listed paths together. Drops and addFile both end in a row insertion,
 * the Delete key in a row removal, and the model's signals for either run relabel. Dropped paths
 * are filtered through accepts(), but addFile itself checks nothing, neither the suffix nor
 * whether the path is already listed.
 */
#include "dropfilelist.h"

#include "fhdroppedfiles.h"
#include "fhimagereaderwriter.h"
#include "fhrecentfiles.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

DropFileList::DropFileList(QWidget *parent) : QListWidget(parent)
{
    for (const QString &s : supportedImageSuffixes())
        m_suffixes << s.toLower();
    m_suffixes << QStringLiteral("mov") << QStringLiteral("hlvr") << QStringLiteral("zir");
    setAcceptDrops(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &DropFileList::relabel);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &DropFileList::relabel);
}

// The shown name of one file depends on the others, so each insertion or removal goes through the
// whole list. Setting a text emits dataChanged, not a row signal, so this does not call itself
// again.
void DropFileList::relabel()
{
    QStringList paths;
    for (int i = 0; i < count(); ++i)
        paths << item(i)->data(Qt::UserRole).toString();
    const QStringList names = FhRecentFiles::displayNames(paths);
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text() != names[i])
            item(i)->setText(names[i]);
    }
}

bool DropFileList::accepts(const QString &path) const
{
    return m_suffixes.contains(QFileInfo(path).suffix().toLower());
}

void DropFileList::addFile(const QString &path)
{
    auto *item = new QListWidgetItem(QFileInfo(path).fileName());
    item->setToolTip(QDir::toNativeSeparators(path));
    // Set before addItem, because the insertion runs relabel at once and that reads the path from
    // here.
    item->setData(Qt::UserRole, path);
    addItem(item);
}

void DropFileList::dragEnterEvent(QDragEnterEvent *event)
{
    // Drags inside the list carry no URLs: its items are not reordered.
    // A batch runs over files on this computer; addresses are left out.
    const QString path = droppedLocalFiles(event->mimeData()).value(0);
    // Only the first path decides whether the drag may enter; dropEvent tests each path again.
    if (!path.isEmpty()) {
        if (accepts(path) || QFileInfo(path).isDir()) {
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}

void DropFileList::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void DropFileList::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedLocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (accepts(path)) {
            if (info.isFile())
                addFile(path);
        } else if (info.isDir()) {
            const QDir dir(path);
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
                // Preview images written beside the panoramas are no input.
                if (accepts(name) && !name.contains(QLatin1String(".preview.")))
                    addFile(dir.absolutePath() + QLatin1Char('/') + name);
            }
        }
    }
    event->acceptProposedAction();
}

void DropFileList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        // Runs from the last row up, since takeItem moves the later rows down by one. It also
        // hands over ownership of the item, hence the delete.
        for (int r = count() - 1; r >= 0; --r)
            if (item(r)->isSelected())
                delete takeItem(r);
        return;
    }
    QListWidget::keyPressEvent(event);
}
