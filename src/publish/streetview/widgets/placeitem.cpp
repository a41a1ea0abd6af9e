/*
 * Shows one place as a row and reports what the user does with it as signals carrying the place
 * id. The row keeps the id and not the record: each use asks the Places client again, and the
 * record's update signal leads back to updateItem(), which refills icon, title, address and
 * distance. Editable rows also get a button panel that is visible while the mouse is over the row,
 * and move entries in the context menu.
 */
#include "placeitem.h"

#include "fhapplicationservices.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

// The desktop would open other schemes, such as file or mailto, with whatever program is
// registered for them, so these return false here. An empty text has no scheme and is turned down
// as well.
bool openPlaceUrl(const QString &text)
{
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

// ------------------------------------------------------------------ label
// ------------------------------------------------------------------ row

PlaceItem::PlaceItem(HlvPanoramaProjectSPtr project, const FhGeoPosition &position,
                     QSharedPointer<FhGooglePlacesApi> places, const QString &placeId, bool editable, QWidget *parent)
    : QWidget(parent), m_project(project), m_position(position), m_places(places), m_placeId(placeId),
      m_editable(editable)
{
    setObjectName(QStringLiteral("placeItem"));
    // The record found here is used just to connect its update signal; the shared pointer is not
    // kept by the row.
    if (FhGooglePlaceSPtr record = m_places ? m_places->place(placeId, editable) : FhGooglePlaceSPtr())
        connect(record.get(), &FhGooglePlace::updated, this, &PlaceItem::updateItem);
    auto *layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    layout->setContentsMargins(2, 2, 2, 2);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(30, 30);
    m_icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_icon);
    layout->addSpacing(5);
    m_label = new PlaceItemLabel(this);
    layout->addWidget(m_label, 0, Qt::AlignTop);
    // In other rows m_panel and m_showButton stay null, which the mouse handlers rely on.
    if (editable) {
        m_panel = new QWidget(this);
        auto *buttons = new QHBoxLayout(m_panel);
        buttons->setContentsMargins(0, 0, 0, 0);
        m_panel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        buttons->addStretch();
        auto add = [this, buttons](const char *icon, const QString &tip, const char *name, void (PlaceItem::*slot)()) {
            auto *button = new QPushButton(QIcon(QString::fromLatin1(icon)), QString(), m_panel);
            button->setToolTip(tip);
            button->setObjectName(QString::fromLatin1(name));
            connect(button, &QPushButton::clicked, this, slot);
            buttons->addWidget(button);
            return button;
        };
        add(":/images/actions/edit.png", tr("Edit Place"), "editPlace", &PlaceItem::editClicked);
        add(":/images/actions/remove.png", tr("Remove Place"), "removePlace", &PlaceItem::removeClicked);
        add(":/images/copy.png", tr("Copy Place to other nodes in the tour"), "copyPlace", &PlaceItem::copyClicked);
        // The one button that is remembered, because enterEvent() switches it on and off.
        m_showButton = add(":/images/actions/openinbrowser.png", tr("Show Place in Google Maps"), "showPlace",
                           &PlaceItem::showClicked);
        layout->addWidget(m_panel, 0, Qt::AlignCenter);
        m_panel->hide();
    }
    // Without this policy Qt would not emit customContextMenuRequested.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &PlaceItem::showContextMenu);
    setFixedHeight(30);
    setFocusPolicy(Qt::ClickFocus);
    // Has to come last: it writes to m_icon and m_label, which have no value before they are
    // created above.
    updateItem();
}

QString PlaceItem::distanceText(double km, bool imperial)
{
    // Written as a negation so that NaN is caught along with negative values.
    if (!(km >= 0.0))
        return QString();
    const QLocale locale;
    QString number;
    if (imperial)
        number = QStringLiteral("%1 mi").arg(locale.toString(km * 0.62137119, 'f', 3));
    else if (km < 1.0)
        number = QStringLiteral("%1 m").arg(locale.toString(qint64(std::round(km * 1000.0))));
    else
        number = QStringLiteral("%1 km").arg(locale.toString(km, 'f', 1));
    return QStringLiteral("(%1)").arg(number);
}

void PlaceItem::updateItem()
{
    FhGooglePlaceSPtr record = m_places ? m_places->place(m_placeId, false) : FhGooglePlaceSPtr();
    if (!record) {
        m_label->setTitle(QStringLiteral("<%1>").arg(m_placeId));
        return;
    }
    const bool located = record->latitude != 0.0 && record->longitude != 0.0;
    if (record->hasDetails || located) {
        m_label->setTitle(record->name.isEmpty() ? QStringLiteral("? - ") + m_placeId : record->name);
        m_label->setAddressLine(record->address);
    } else if (record->needsDetails || !record->name.isEmpty()) {
        m_label->setTitle(record->name.isEmpty() ? QStringLiteral("??? - ") + m_placeId : record->name);
        m_label->setAddressLine(record->address.isEmpty() ? QStringLiteral("-") : record->address);
    } else {
        m_label->setTitle(QStringLiteral("[%1]").arg(m_placeId));
    }
    if (record->iconData.isEmpty()) {
        // m_places cannot be null here, as the record was obtained through it.
        m_places->requestIcon(m_placeId);
    } else {
        QImage image = QImage::fromData(record->iconData);
        // Data that cannot be decoded leaves the icon as it was.
        if (!image.isNull())
            m_icon->setPixmap(QPixmap::fromImage(image.scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // Stays -1 when no distance is known, which distanceText() turns into an empty text.
    // Coordinates are measured against the row's own position; without them, a row that is not
    // editable falls back to the distance stored in the record.
    double km = -1.0;
    if (located)
        km = m_position.distanceTo(FhGeoPosition(record->latitude, record->longitude, 0.0));
    else if (!m_editable)
        km = record->distanceKm;
    FhApplicationServices *services = FhApplicationServices::instance();
    // Any units value other than 0 means miles; without the services object the row shows metric
    // distances.
    m_label->setDistanceText(distanceText(km, services && services->units() != 0));
}

void PlaceItem::editClicked() { emit editPlaceItemClicked(m_placeId); }
void PlaceItem::removeClicked() { emit removePlaceItemClicked(m_placeId); }
void PlaceItem::copyClicked() { emit copyPlaceItemClicked(m_placeId); }

void PlaceItem::showClicked()
{
    FhGooglePlaceSPtr record = m_places ? m_places->place(m_placeId, false) : FhGooglePlaceSPtr();
    if (record && !record->url.isEmpty())
        openPlaceUrl(record->url);
}

// Builds the menu anew for each request, since the move entries depend on where the place stands
// in the current node's list. With ids a, b, c, the first offers Move Down, the last Move Up, and
// b both. A single place, or one that is not in the list (index -1), gets neither.
void PlaceItem::showContextMenu(QPoint pos)
{
    QMenu menu(this);
    // The project is held weakly by the row; this strong reference keeps it alive while the menu
    // is open.
    HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    FhPanoramaNodeSPtr node = project ? project->currentNode() : FhPanoramaNodeSPtr();
    if (m_editable && node && node->config()) {
        const QStringList ids = node->config()->streetview()->placeIds();
        const qsizetype at = ids.indexOf(m_placeId);
        if (ids.size() >= 2 && at > 0)
            menu.addAction(tr("Move Up"), this, [this]() { emit placeItemUpSelected(m_placeId); });
        if (ids.size() >= 2 && at >= 0 && at < ids.size() - 1)
            menu.addAction(tr("Move Down"), this, [this]() { emit placeItemDownSelected(m_placeId); });
    }
    FhGooglePlaceSPtr record = m_places ? m_places->place(m_placeId, false) : FhGooglePlaceSPtr();
    if (record && !record->url.isEmpty()) {
        const QString url = record->url;
        menu.addAction(tr("Open on Google Maps"), this, [url]() { openPlaceUrl(url); });
    }
    // With no entries the menu is not opened at all, instead of popping up empty.
    if (!menu.actions().isEmpty())
        menu.exec(mapToGlobal(pos));
}

void PlaceItem::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // The signal goes out last, because a receiver may close the dialog that holds this row, as
    // PickPlaceDialog does.
    if (event->button() == Qt::LeftButton)
        emit placeItemClicked(m_placeId);
}

void PlaceItem::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_editable || !m_panel)
        return;
    FhGooglePlaceSPtr record = m_places ? m_places->place(m_placeId, false) : FhGooglePlaceSPtr();
    // Checked at every entry, since the record may have gained its address after the row was
    // built.
    m_showButton->setEnabled(record && !record->url.isEmpty());
    m_panel->show();
}

void PlaceItem::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_editable && m_panel)
        m_panel->hide();
}

// ------------------------------------------------------------------ dialog
