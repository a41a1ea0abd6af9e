// The photo store of FhGoogleStreetViewApi: tours (photos linked by their
// connections, merged when they share one place), view totals and lookups.

#include "fhgooglestreetviewapi.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSet>

#include <cmath>

// Answers lookups from the map of photos by id and derives from it the tours, the views of each
// tour and the overall view total. Tours are not updated piecemeal: rebuildTours recomputes them
// from the whole map, so code that changes the map has to call it afterwards, as clearPhotos does,
// and emit its signals only then. The rebuild takes the store mutex itself, which its callers
// therefore must not hold.
FhStreetViewPhotoSPtr FhGoogleStreetViewApi::photoById(const QString &photoId) const
{
    // An unknown id gives a null pointer.
    return m_photos.value(photoId);
}

int FhGoogleStreetViewApi::photoCount() const
{
    return int(m_photos.size());
}

void FhGoogleStreetViewApi::clearPhotos()
{
    {
        // The inner block releases the mutex before rebuildTours locks it again; QMutex is not
        // recursive, so holding it across that call would deadlock.
        QMutexLocker lock(&m_storeMutex);
        m_photos.clear();
    }
    rebuildTours();
    emit photoListChanged();
}

// Works in three passes: group linked photos, merge groups at one shared place, then sum the
// views. The sums come last because a merge changes which photos a tour has.
void FhGoogleStreetViewApi::rebuildTours()
{
    QMutexLocker lock(&m_storeMutex);
    QElapsedTimer timer;
    timer.start();

    QStringList sorted = m_photos.keys();
    QSet<QString> ungrouped(sorted.cbegin(), sorted.cend());
    // Newest capture first, so taking from the end starts with the earliest.
    std::sort(sorted.begin(), sorted.end(), [this](const QString &a, const QString &b) {
        const FhStreetViewPhotoSPtr pa = m_photos.value(a);
        const FhStreetViewPhotoSPtr pb = m_photos.value(b);
        return pa && pb && pb->captureTime() < pa->captureTime();
    });

    int total = 0;
    QHash<QString, QStringList> links;
    for (auto it = m_photos.cbegin(); it != m_photos.cend(); ++it) {
        total += it.value()->viewCount();
        const QStringList connections = it.value()->connections();
        // A link counts in both directions, so a tour is found whichever photo names the other: if
        // only A lists B, links still holds B for A and A for B.
        links[it.key()] += connections;
        for (const QString &target : connections)
            links[target].append(it.key());
    }

    m_tours.clear();
    while (!ungrouped.isEmpty()) {
        QString key;
        while (!sorted.isEmpty()) {
            const QString candidate = sorted.takeLast();
            if (ungrouped.contains(candidate)) {
                key = candidate;
                break;
            }
        }
        // No stored photo is left to start a tour from.
        if (key.isNull())
            break;
        // The tour is keyed by its earliest captured photo, which also becomes its first member.
        QStringList &members = m_tours[key];
        QStringList queue{key};
        while (!queue.isEmpty()) {
            const QString id = queue.takeFirst();
            const FhStreetViewPhotoSPtr photo = m_photos.value(id);
            // A connection may name a photo that is not in the store; it is dropped and does not
            // become a member.
            if (!photo) {
                qDebug() << "connection not found!";
                ungrouped.remove(id);
                continue;
            }
            // Several neighbours can queue the same photo. Skipping one already placed keeps
            // members unique and ends the walk when links form a circle.
            if (!ungrouped.contains(id))
                continue;
            ungrouped.remove(id);
            QStringList next = links.value(id);
            // Two photos that list each other appear twice in each other's links.
            next.removeDuplicates();
            queue += next;
            members.append(id);
        }
    }

    // Tours that name one and the same single place are one tour.
    QHash<QString, QString> claimed;
    const QStringList keys = m_tours.keys();
    for (const QString &tourId : keys) {
        QString place;
        int count = 0;
        for (const QString &member : m_tours.value(tourId)) {
            const FhStreetViewPhotoSPtr photo = m_photos.value(member);
            if (!photo)
                continue;
            for (const QString &placeId : photo->placeIds()) {
                if (count == 0) {
                    if (!placeId.isEmpty()) {
                        place = placeId;
                        count = 1;
                    }
                } else if (placeId != place) {
                    ++count;
                }
            }
        }
        // Places X and X leave the count at 1, X and Y make it 2, and no place leaves it 0; only
        // the first case may merge.
        if (count != 1)
            continue;
        // The tour whose id sorts first claims the place and keeps its key; later ones are
        // appended to it. The loop runs over a copy of the keys, so removing entries here is fine.
        if (claimed.contains(place)) {
            m_tours[claimed.value(place)] += m_tours.value(tourId);
            m_tours.remove(tourId);
        } else {
            claimed.insert(place, tourId);
        }
    }

    m_tourViews.clear();
    for (auto it = m_tours.begin(); it != m_tours.end(); ++it) {
        const FhStreetViewPhotoSPtr keyPhoto = m_photos.value(it.key());
        if (it.value().size() < 2) {
            if (keyPhoto) {
                m_tourViews.insert(it.key(), keyPhoto->viewCount());
                keyPhoto->setTourViews(keyPhoto->viewCount());
            }
            // A photo on its own keeps its key with an empty member list, so an empty list here
            // means a single photo, not a missing tour.
            it.value().clear();
        } else {
            int sum = 0;
            for (const QString &member : std::as_const(it.value()))
                if (const FhStreetViewPhotoSPtr photo = m_photos.value(member))
                    sum += photo->viewCount();
            m_tourViews.insert(it.key(), sum);
            if (keyPhoto)
                keyPhoto->setTourViews(sum);
        }
    }
    m_totalViews = total;
    qDebug().noquote() << QStringLiteral("Refresh time %1 ms").arg(timer.elapsed());
}

QString FhGoogleStreetViewApi::findPhotoId(double latitude, double longitude, QDateTime captureTime) const
{
    QMap<QString, double> candidates;
    const QDateTime given = captureTime;
    for (auto it = m_photos.cbegin(); it != m_photos.cend(); ++it) {
        const FhStreetViewPhotoSPtr &photo = it.value();
        // A capture date without a time is compared with the day of the
        // given time; for this photo only, not for the ones after it.
        QDateTime reference = given;
        // Without this, a given time of 18:30 on the capture day would be 66600 seconds away, over
        // the limit of 43200 (12 hours); set to midnight it is 0.
        if (photo->captureTime().time() == QTime(0, 0))
            reference.setTime(QTime(0, 0));
        const double dLat = std::abs(latitude - photo->pose()->latitude());
        const double dLng = std::abs(longitude - photo->pose()->longitude());
        // 3e-5 degrees of latitude is about 3.3 metres.
        if (dLat < 3e-5 && dLng < 3e-5 && photo->captureTime().secsTo(reference) < 43200)
            candidates.insert(it.key(), std::sqrt(dLat * dLat + dLng * dLng));
    }
    if (candidates.isEmpty())
        return QString();
    double best = 10000.0;
    for (double d : std::as_const(candidates))
        best = std::min(best, d);
    // Comparing doubles for equality works because best is a copy of one of these values. On a tie
    // the id that sorts first wins.
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it)
        if (it.value() == best)
            return it.key();
    return QString();
}
