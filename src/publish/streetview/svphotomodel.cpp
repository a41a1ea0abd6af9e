/*
 * Presents the client's photos as a two-level tree of tours and their photos, with text, icons and
 * thumbnails for each cell. The constructor fills the complete lists; applyFilter derives the
 * shown lists from them, and index, rowCount and photoAt work on the shown ones only. sort
 * reorders the complete lists and then calls applyFilter, so filter and order always combine. data
 * finds its photo through photoAt and hands the image column to thumbnail, which answers from the
 * pixmap cache or asks the client and reports the cell as changed once the picture arrives.
 */
#include "svphotomodel.h"

#include "fhgooglestreetviewapi.h"
#include "fhimagehelpers.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>

// Q_INIT_RESOURCE does not work inside a namespace, so this function stands outside the anonymous
// one below.
static void registerStreetViewResources()
{
    Q_INIT_RESOURCE(streetview);
}

namespace {

qreal screenRatio()
{
    // The cast gives null without an application object or with a plain QCoreApplication; the
    // ratio is then 1.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return app->devicePixelRatio();
    return 1.0;
}

// A pixmap of the image at the logical size and the screen's pixel ratio.
QPixmap ratioPixmap(const QImage &image, QSize size)
{
    if (image.isNull())
        return QPixmap();
    const qreal ratio = screenRatio();
    // At a ratio of 2 a logical size of 192 x 96 is scaled to 384 x 192 pixels. Setting the ratio
    // on the pixmap makes it draw at 192 x 96 again, but sharp.
    QPixmap pixmap = QPixmap::fromImage(image.scaled(int(size.width() * ratio), int(size.height() * ratio),
                                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPixmap cachedIcon(const QString &key, const QString &resource, QSize size)
{
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // The static runs the registration once, at the first cache miss, and has to come before the
    // QImage below reads the resource. The pixmap cache may drop entries, so an icon can be loaded
    // again later.
    static const bool registered = (registerStreetViewResources(), true);
    Q_UNUSED(registered);
    pixmap = ratioPixmap(QImage(resource), size);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap connectedIcon() { return cachedIcon(QStringLiteral("fh_con_sv"), QStringLiteral(":/images/connect_on.png"), QSize(34, 34)); }
QPixmap partlyConnectedIcon() { return cachedIcon(QStringLiteral("fh_nocon_sv"), QStringLiteral(":/images/connect_unknown.png"), QSize(34, 34)); }
QPixmap publishedIcon() { return cachedIcon(QStringLiteral("fh_pub_sv"), QStringLiteral(":/images/item_ok.png"), QSize(26, 26)); }
QPixmap unpublishedIcon() { return cachedIcon(QStringLiteral("fh_nopub_sv"), QStringLiteral(":/images/item_not-ok.png"), QSize(26, 26)); }
QPixmap placeholder() { return cachedIcon(QStringLiteral("fh_th_sv_empty"), QStringLiteral("://images/emptypano.png"), QSize(192, 96)); }

bool passes(const FhStreetViewPhotoSPtr &photo, const QString &filter)
{
    if (filter.isEmpty())
        return true;
    // A photo without places never matches a filter text, whatever firstPlaceName returns for it.
    // Only the first name is searched, although the image column shows all of them.
    if (photo->placeNames().isEmpty())
        return false;
    return photo->firstPlaceName().contains(filter, Qt::CaseInsensitive);
}

} // namespace

SvPhotoModel::SvPhotoModel(FhGoogleStreetViewApi *client, FhGooglePlacesApi *places, HlvPanoramaProjectSPtr project,
                           QObject *parent)
    : QAbstractItemModel(parent)
    , m_alive(std::make_shared<bool>(true))
    , m_project(project)
    , m_client(client)
    , m_places(places)
{
    qDebug() << "model constructor";
    if (m_client) {
        const QMap<QString, QStringList> tours = m_client->tours();
        for (auto it = tours.cbegin(); it != tours.cend(); ++it) {
            FhStreetViewPhotoSPtr key = m_client->photoById(it.key());
            // A tour whose key photo the client does not know is left out together with its
            // children. A child id that is not known is skipped on its own.
            if (!key)
                continue;
            m_allTours.append(key);
            // The map gets an entry only when a child is found, so a photo on its own has none and
            // reads back as an empty list. The raw pointer used as key stays valid because
            // m_allTours holds the photo.
            for (const QString &id : it.value())
                if (FhStreetViewPhotoSPtr photo = m_client->photoById(id))
                    m_allChildren[key.get()].append(photo);
        }
    }
    // Both start equal, as no filter is set yet.
    m_shownTours = m_allTours;
    m_shownChildren = m_allChildren;
}

SvPhotoModel::~SvPhotoModel()
{
    *m_alive = false;
}

QList<FhStreetViewPhotoSPtr> SvPhotoModel::shownChildrenOf(const FhStreetViewPhotoSPtr &photo) const
{
    return m_shownChildren.value(photo.get());
}

QModelIndex SvPhotoModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || row >= rowCount(parent) || column >= columnCount(parent))
        return QModelIndex();
    // The internal id tells the levels apart: topLevelId marks a tour, any other value is the row
    // of the parent tour. The first photo of the tour in row 2 gets row 0 and id 2, and parent()
    // turns that id back into row 2, column 0. As ids are positions in m_shownTours, that list may
    // change only within a model reset.
    if (!parent.isValid())
        return createIndex(row, column, topLevelId);
    if (parent.internalId() == topLevelId && parent.column() == 0)
        return createIndex(row, column, quintptr(parent.row()));
    return QModelIndex();
}

QModelIndex SvPhotoModel::parent(const QModelIndex &child) const
{
    // Top-level rows have no parent. For a child the parent always has column 0, matching index()
    // and rowCount(), which accept children only there.
    if (!child.isValid() || child.internalId() == topLevelId)
        return QModelIndex();
    return createIndex(int(child.internalId()), 0, topLevelId);
}

int SvPhotoModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_shownTours.size());
    // Children hang under column 0 only: a view asks every cell of a row,
    // and children under the other columns would have no parent to match.
    if (parent.internalId() == topLevelId && parent.column() == 0 && parent.row() < m_shownTours.size())
        return int(shownChildrenOf(m_shownTours.at(parent.row())).size());
    return 0;
}

int SvPhotoModel::columnCount(const QModelIndex &) const
{
    // Has to agree with the columns named in headerData and handled in data.
    return 5;
}

FhStreetViewPhotoSPtr SvPhotoModel::photoAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return FhStreetViewPhotoSPtr();
    // QList::value returns a null photo for a row out of range, so an outdated index gives null
    // instead of reading past the list. data() relies on this and returns an empty variant.
    if (index.internalId() == topLevelId)
        return m_shownTours.value(index.row());
    const FhStreetViewPhotoSPtr tour = m_shownTours.value(int(index.internalId()));
    return tour ? shownChildrenOf(tour).value(index.row()) : FhStreetViewPhotoSPtr();
}

QVariant SvPhotoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0: return tr("Image");
        case 1: return tr("Views");
        case 2: return tr("Capture Time");
        case 3: return tr("Tour Node");
        case 4: return tr("Maps Status");
        default: break;
        }
    }
    return QAbstractItemModel::headerData(section, orientation, role);
}

QVariant SvPhotoModel::data(const QModelIndex &index, int role) const
{
    const FhStreetViewPhotoSPtr photo = photoAt(index);
    if (!photo)
        return QVariant();
    const bool topLevel = index.internalId() == topLevelId;
    const QList<FhStreetViewPhotoSPtr> children = topLevel ? shownChildrenOf(photo) : QList<FhStreetViewPhotoSPtr>();
    // Decided by the children now shown, not by the full tour. A tour whose children are all
    // filtered out while its key photo matches is drawn as a single photo.
    const bool tourRow = !children.isEmpty();
    const QLocale locale;
    const int column = index.column();

    if (role == Qt::TextAlignmentRole) {
        if (column == 0 || column == 2)
            return int(Qt::AlignTop | Qt::AlignLeft);
        if (column == 1)
            return int(Qt::AlignTop | Qt::AlignRight);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role == Qt::FontRole) {
        if (column != 1)
            return QVariant();
        QFont font;
        font.setBold(tourRow);
        return font;
    }
    if (role == Qt::SizeHintRole)
        return column == 0 ? QVariant(QSize(192, 96)) : QVariant();
    if (role == Qt::ToolTipRole) {
        if (column == 2)
            return tr("Upload Time: %1").arg(locale.toString(photo->uploadTime(), QLocale::ShortFormat));
        if (column == 4)
            return photo->mapsPublishStatus();
        return QString();
    }
    if (role == Qt::DecorationRole) {
        if (column == 0)
            return thumbnail(index, photo, children);
        if (column == 3) {
            // The project is held weakly and may be gone; the strong reference keeps it alive
            // while its nodes are looked up.
            HlvPanoramaProjectSPtr project = m_project.toStrongRef();
            if (!project)
                return QVariant();
            if (tourRow) {
                int held = 0;
                for (const FhStreetViewPhotoSPtr &child : children)
                    if (project->nodeByStreetviewPhotoId(child->photoId()))
                        ++held;
                if (held == 0)
                    return QPixmap();
                // Of three shown children, three with a node in the project give the connected
                // icon and one or two the partly connected one. None gives an empty pixmap,
                // handled above.
                return held == children.size() ? connectedIcon() : partlyConnectedIcon();
            }
            return project->nodeByStreetviewPhotoId(photo->photoId()) ? connectedIcon() : QPixmap();
        }
        if (column == 4) {
            if (tourRow)
                return QVariant();
            // Any status other than "PUBLISHED", an empty one included, gets the unpublished icon.
            return photo->mapsPublishStatus() == QLatin1String("PUBLISHED") ? publishedIcon() : unpublishedIcon();
        }
        return QVariant();
    }
    if (role != Qt::DisplayRole)
        return QVariant();

    switch (column) {
    case 0: {
        if (tourRow) {
            QStringList names;
            // Each place name is listed once, in the order it is first met among the shown
            // children.
            for (const FhStreetViewPhotoSPtr &child : children)
                for (const QString &name : child->placeNames())
                    if (!names.contains(name))
                        names.append(name);
            return tr("Tour - %L1 Images").arg(children.size()) + QLatin1String("\n\n") + names.join(QLatin1String(",\n"));
        }
        return photo->placeNames().join(QLatin1String(",\n"));
    }
    case 1:
        // %L1 groups digits by locale, 1200 as 1,200 in English. The trailing blanks keep the
        // right-aligned number off the next column. A tour takes its total from the client, so a
        // filter does not lower it.
        return QStringLiteral("%L1     ").arg(tourRow ? m_client->tourViews(photo->photoId()) : photo->viewCount());
    case 2: {
        if (!tourRow)
            return locale.toString(photo->captureTime(), QLocale::ShortFormat);
        // The span starts from the key photo's time and is widened by each shown child.
        QDateTime earliest = photo->captureTime();
        QDateTime latest = earliest;
        for (const FhStreetViewPhotoSPtr &child : children) {
            earliest = std::min(earliest, child->captureTime());
            latest = std::max(latest, child->captureTime());
        }
        // On a single day the date is written once, followed by the first and last time; over
        // several days only the two dates are shown.
        if (earliest.date() == latest.date())
            return tr("%1 %2 - %3").arg(locale.toString(earliest.date(), QLocale::ShortFormat),
                                        locale.toString(earliest.time(), QLocale::ShortFormat),
                                        locale.toString(latest.time(), QLocale::ShortFormat));
        return tr("%1 - %2").arg(locale.toString(earliest.date(), QLocale::ShortFormat),
                                 locale.toString(latest.date(), QLocale::ShortFormat));
    }
    case 3: {
        HlvPanoramaProjectSPtr project = m_project.toStrongRef();
        if (!project || !tourRow)
            return project ? QVariant(QString()) : QVariant();
        // The same count that chooses the icon for this column. Zero gives an empty text instead
        // of "0".
        int held = 0;
        for (const FhStreetViewPhotoSPtr &child : children)
            if (project->nodeByStreetviewPhotoId(child->photoId()))
                ++held;
        return held >= 1 ? tr("%1").arg(held) : QString();
    }
    default:
        return QVariant();
    }
}

QVariant SvPhotoModel::thumbnail(const QModelIndex &index, const FhStreetViewPhotoSPtr &photo,
                                 const QList<FhStreetViewPhotoSPtr> &children) const
{
    const bool tourRow = !children.isEmpty();
    QString key = QStringLiteral("fh_th_sv");
    // The number of shown children belongs to the key because it is painted into the picture. When
    // a filter cuts a tour from 12 to 5 images, the key changes and a new picture is made.
    if (tourRow)
        key += QStringLiteral("_tour%1").arg(children.size());
    key += photo->photoId() + photo->thumbnailUrl();
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // No image data yet: pixmap stays null, so the placeholder is returned at the end while the
    // request runs.
    if (photo->thumbnailData().isEmpty()) {
        if (m_client) {
            FhAsyncProgressSPtr handle = m_client->requestThumbnail(photo->photoId());
            if (handle) {
                // The callback may come after a reset or after the model's end. The flag covers
                // the model itself; the persistent index becomes invalid on a reset, and then
                // nothing is emitted, since the view asks for its cells anew anyway.
                std::weak_ptr<bool> alive = m_alive;
                const QPersistentModelIndex target(index);
                // data() and so this method are const, but emitting dataChanged needs a non-const
                // model.
                SvPhotoModel *self = const_cast<SvPhotoModel *>(this);
                // A failed one keeps the placeholder: nothing to draw anew.
                connect(handle.get(), &FhAsyncProgress::finished, self, [alive, target, self](bool success) {
                    const auto stillAlive = alive.lock();
                    if (success && stillAlive && *stillAlive && target.isValid())
                        emit self->dataChanged(target, target);
                });
            }
        }
    } else if (tourRow) {
        QImage thumb = photo->thumbnail().scaled(384, 192, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                           .convertToFormat(QImage::Format_ARGB32);
        // Data that cannot be decoded gives a null image; pixmap then stays null and the
        // placeholder is used.
        if (!thumb.isNull()) {
            // At half opacity over the black canvas the photo turns darker, a white pixel to about
            // mid grey, so that the icon and the white text stand out.
            scaleImageAlpha(thumb, 0.5f);
            QImage canvas(thumb.size(), thumb.format());
            canvas.fill(Qt::black);
            QPainter painter(&canvas);
            painter.drawImage(0, 0, thumb);
            painter.drawImage(QRect(10, 10, 80, 80), QImage(QStringLiteral("://images/Toolbar_TourBrowser.png")));
            painter.setPen(Qt::white);
            QFont font;
            font.setPixelSize(30);
            painter.setFont(font);
            painter.drawText(canvas.rect().adjusted(10, 10, -10, -10), Qt::AlignBottom | Qt::AlignRight,
                             tr("%L1 Images").arg(children.size()));
            // The painter has to let go of the canvas before it is read for scaling.
            painter.end();
            pixmap = ratioPixmap(canvas, QSize(192, 96));
        }
    } else {
        pixmap = ratioPixmap(photo->thumbnail(), QSize(192, 96));
    }
    // The placeholder is not stored under this photo's key. Otherwise the next lookup would find
    // it there and the real thumbnail would not show after it arrives.
    if (pixmap.isNull())
        return placeholder();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void SvPhotoModel::applyFilter()
{
    qDebug() << "apply filter";
    // setFilterText only stores the text; rows change here. The reset is required because child
    // indexes carry tour rows, which move when tours are dropped.
    beginResetModel();
    if (m_filterText.isEmpty()) {
        m_shownTours = m_allTours;
        m_shownChildren = m_allChildren;
    } else {
        m_shownTours.clear();
        m_shownChildren.clear();
        // Always starts from the complete lists, so a shorter filter text brings rows back, and
        // walking them in order keeps the last sort.
        for (const FhStreetViewPhotoSPtr &key : std::as_const(m_allTours)) {
            QList<FhStreetViewPhotoSPtr> kept;
            for (const FhStreetViewPhotoSPtr &child : m_allChildren.value(key.get()))
                if (passes(child, m_filterText))
                    kept.append(child);
            // A tour with matching children stays with just those, two of three for example, even
            // if its key photo does not match. If no child matches but the key photo does, it
            // stays as a row without children.
            if (!kept.isEmpty()) {
                m_shownChildren.insert(key.get(), kept);
                m_shownTours.append(key);
            } else if (passes(key, m_filterText)) {
                m_shownTours.append(key);
            }
        }
    }
    endResetModel();
}

void SvPhotoModel::sort(int column, Qt::SortOrder order)
{
    qDebug() << "sorting model";
    QElapsedTimer timer;
    timer.start();
    // Columns 3 and 4 have no sort key: the order stays, and only the filter is applied again.
    if (column >= 0 && column <= 2) {
        beginResetModel();
        const bool descending = order == Qt::DescendingOrder;
        auto less = [&](const FhStreetViewPhotoSPtr &x, const FhStreetViewPhotoSPtr &y, bool tourLevel) {
            // Descending swaps the operands instead of negating the result. A negated "less" would
            // be true both ways for equal photos, which std::sort does not allow.
            const FhStreetViewPhotoSPtr &a = descending ? y : x;
            const FhStreetViewPhotoSPtr &b = descending ? x : y;
            if (!a)
                return false;
            if (!b)
                return true;
            switch (column) {
            case 0: return a->firstPlaceName() < b->firstPlaceName();
            case 1:
                // Tours compare by their total views and children by their own, the same numbers
                // the Views column shows.
                return tourLevel ? m_client->tourViews(a->photoId()) < m_client->tourViews(b->photoId())
                                 : a->viewCount() < b->viewCount();
            default: return a->captureTime() < b->captureTime();
            }
        };
        std::sort(m_allTours.begin(), m_allTours.end(),
                  [&](const FhStreetViewPhotoSPtr &x, const FhStreetViewPhotoSPtr &y) { return less(x, y, true); });
        for (const FhStreetViewPhotoSPtr &key : std::as_const(m_allTours)) {
            // find() adds no empty entry for a photo without children, as operator[] would.
            auto it = m_allChildren.find(key.get());
            if (it != m_allChildren.end() && it->size() > 1)
                std::sort(it->begin(), it->end(),
                          [&](const FhStreetViewPhotoSPtr &x, const FhStreetViewPhotoSPtr &y) { return less(x, y, false); });
        }
        endResetModel();
    }
    qDebug().noquote() << QStringLiteral("Sort time %1 ms").arg(timer.elapsed());
    // The sorting above touched only the complete lists; this call carries the new order over to
    // the shown ones.
    applyFilter();
}
