/*
 * Serves the project table in two stages: sort() copies the API object's projects into
 * sortedProjects, and applyFilter() picks shownProjects from them. Row numbers always refer to
 * shownProjects, so a changed project list or filterText shows only after sort() or applyFilter()
 * has run. Painting a row without a cached preview may start a request, whose reply announces the
 * cell as changed and so has it painted again.
 */
#include "fhcloudprojectmodel.h"

#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhiconpixmap.h"
#include "fhtext.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPixmapCache>

FhcloudProjectModel::FhcloudProjectModel(FhcloudApi *api_, QSharedPointer<HlvPanoramaProject> project_)
    : api(api_)
    , project(project_)
{
    // A non-owning shared pointer: only the weak copy is handed out, so a
    // reply that outlives the model sees it gone.
    m_guard = QSharedPointer<FhcloudProjectModel>(this, [](FhcloudProjectModel *) {});
    // A strong reference taken from this does not keep the model alive, because the guard's
    // deleter does nothing. It must be used at once and not stored.
    self = m_guard;
}

FhcloudProjectModel::~FhcloudProjectModel()
{
    // Released first, so weak references already yield null while the rest of the model is torn
    // down.
    m_guard.reset();
}

QModelIndex FhcloudProjectModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only the invisible root has children, which keeps the table flat. The 6 must match
    // columnCount().
    if (parent.isValid() || row < 0 || row >= shownProjects.size() || column < 0 || column >= 6)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex FhcloudProjectModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int FhcloudProjectModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(shownProjects.size());
}

int FhcloudProjectModel::columnCount(const QModelIndex &) const
{
    return 6;
}

QVariant FhcloudProjectModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= shownProjects.size())
        return QVariant();
    const FhcloudProjectSPtr p = shownProjects.at(index.row());
    if (!p)
        return QVariant();
    const int column = index.column();
    // Leaves room around the 120 x 90 thumbnail: 8 more in width and 6 in height. Every column
    // reports it, so the row height does not depend on column 0.
    if (role == Qt::SizeHintRole)
        return QSize(128, 96);
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0:
            return QString();
        case 1:
            return p->name;
        case 2:
            return QLocale::system().toString(p->created.toLocalTime(), QLocale::ShortFormat);
        case 3:
            // The trailing blank keeps the right-aligned figure off the edge of the cell, as it
            // does for the size below.
            return QLocale::system().toString(p->totalLaunches) + QLatin1Char(' ');
        case 4:
            return formatSize(p->size) + QLatin1Char(' ');
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        if (column == 0)
            return thumbnail(p, index);
        if (column == 1)
            return connectedMark(p);
        return QVariant();
    case Qt::ToolTipRole:
        if (column == 3 || column == 4)
            return p->statsToolTip();
        return QString();
    case Qt::TextAlignmentRole:
        if (column == 1 || column == 2)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (column == 3 || column == 4)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default:
        return QVariant();
    }
}

// Looks in the pixmap cache first, then decodes the project's preview bytes, and asks the service
// only when there are none. Until a usable picture exists the placeholder is returned. An entry
// dropped from the cache is decoded again from previewData without a new request.
QVariant FhcloudProjectModel::thumbnail(const FhcloudProjectSPtr &p, const QModelIndex &index) const
{
    const QString key = QStringLiteral("fh_th_fhcloud") + p->id + p->publicUrl + QStringLiteral("preview.jpg");
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        if (p->previewData.isNull()) {
            if (api) {
                if (FhAsyncProgressSPtr handle = api->requestPreviewImage(p->id)) {
                    const QWeakPointer<FhcloudProjectModel> weak = self;
                    // A persistent index follows its row, and a model reset invalidates it. If the
                    // table was sorted or filtered before the reply came, no signal is sent for a
                    // cell that now shows another project.
                    const QPersistentModelIndex cell(index);
                    QObject::connect(handle.data(), &FhAsyncProgress::finished, [weak, cell](bool) {
                        const QSharedPointer<FhcloudProjectModel> model = weak.toStrongRef();
                        if (model && cell.isValid())
                            emit model->dataChanged(cell, cell);
                    });
                }
            }
        } else {
            pixmap = iconPixmap(nullptr, QImage::fromData(p->previewData), QSize(120, 90), Qt::KeepAspectRatio);
            // Also a null result: bytes that do not decode are not decoded again.
            QPixmapCache::insert(key, pixmap);
        }
    }
    if (pixmap.isNull()) {
        const QString emptyKey = QStringLiteral("fh_th_sv_empty");
        if (!QPixmapCache::find(emptyKey, &pixmap)) {
            pixmap = iconPixmapFromFile(nullptr, QStringLiteral("://images/emptypano.png"), QSize(120, 90));
            QPixmapCache::insert(emptyKey, pixmap);
        }
    }
    return pixmap;
}

QVariant FhcloudProjectModel::connectedMark(const FhcloudProjectSPtr &p) const
{
    const QSharedPointer<HlvPanoramaProject> tour = project.toStrongRef();
    // The tour is held weakly, so a closed one simply leaves no row marked.
    if (!tour || tour->fhcloudId() != p->id)
        return QVariant();
    const QString key = QStringLiteral("fh_con_cloud");
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = iconPixmapFromFile(nullptr, QStringLiteral(":/images/connect_on.png"), QSize(34, 34));
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QVariant FhcloudProjectModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractItemModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return tr("Project");
    case 1:
        return tr("Name");
    case 2:
        return tr("Upload Time");
    case 3:
        return tr("Views");
    case 4:
        return tr("Size");
    case 5:
        // The empty string keeps the heading blank; the base class would return the section
        // number, 6.
        return QString();
    default:
        return QAbstractItemModel::headerData(section, orientation, role);
    }
}

void FhcloudProjectModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    sortedProjects = api ? api->projects.values() : QList<FhcloudProjectSPtr>();
    // Null records sort last and are skipped by the filter.
    auto less = [column](const FhcloudProjectSPtr &a, const FhcloudProjectSPtr &b) {
        // Gives false for two null records, as std::sort requires that no element comes before its
        // equal.
        if (!a || !b)
            return bool(a) && !b;
        switch (column) {
        case 0:
            return a->id.compare(b->id, Qt::CaseSensitive) < 0;
        case 1:
            return QString::localeAwareCompare(a->name, b->name) < 0;
        case 2:
            return a->created < b->created;
        case 3:
            return a->totalLaunches < b->totalLaunches;
        case 4:
            return a->size < b->size;
        default:
            return false;
        }
    };
    // For other columns, such as -1 or 5, the order of the API object's container is kept.
    if (column >= 0 && column <= 4) {
        if (order == Qt::AscendingOrder)
            std::sort(sortedProjects.begin(), sortedProjects.end(), less);
        else
            std::sort(sortedProjects.begin(), sortedProjects.end(),
                      [&less](const FhcloudProjectSPtr &a, const FhcloudProjectSPtr &b) { return less(b, a); });
    }
    endResetModel();
    // The rows still come from the previous shownProjects until this call rebuilds them in a reset
    // of its own.
    applyFilter();
}

void FhcloudProjectModel::applyFilter()
{
    beginResetModel();
    shownProjects.clear();
    for (const FhcloudProjectSPtr &p : std::as_const(sortedProjects)) {
        if (!p)
            continue;
        // Matches any part of the name, regardless of case: "pan" finds "Spanish Villa". The loop
        // keeps the order that sort() made.
        if (filterText.isEmpty() || p->name.indexOf(filterText, 0, Qt::CaseInsensitive) >= 0)
            shownProjects.append(p);
    }
    endResetModel();
}
