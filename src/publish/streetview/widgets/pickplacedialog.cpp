/*
 * Searches for places around a fixed position and hands the clicked result to the listener. Typing
 * goes through a timer to an autocomplete search, while Return and the opening of the dialog ask
 * at once for a full one; all of them end in searchPlaces(). When the newest request finishes, its
 * ids replace the rows, and a click on a row emits that id and closes the dialog.
 */
#include "pickplacedialog.h"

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

PickPlaceDialog::PickPlaceDialog(const FhGeoPosition &position, const QString &text,
                                 QSharedPointer<FhGooglePlacesApi> places, QWidget *parent)
    : QDialog(parent), m_places(places), m_position(position)
{
    setObjectName(QStringLiteral("pickPlaceDialog"));
    auto *layout = new QVBoxLayout(this);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search"));
    if (!text.isEmpty())
        m_search->setText(text);
    layout->addWidget(m_search);
    layout->addSpacing(5);
    auto *scroll = new QScrollArea(this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    content->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch stays the last item and keeps the rows at the top; results are inserted in front
    // of it.
    m_rowsLayout->addStretch();
    scroll->setWidget(content);
    layout->addWidget(scroll);
    layout->addSpacing(5);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setDefault(false);
    // Return in the search field also reaches the dialog, which would press an auto-default button
    // and so cancel the search.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    setMinimumSize(400, 400);
    m_typing = new QTimer(this);
    m_typing->setSingleShot(true);
    // Connected after the initial setText(), so the preset text does not start the timer on top of
    // the search below.
    connect(m_search, &QLineEdit::textChanged, this, &PickPlaceDialog::searchTextChanged);
    connect(m_typing, &QTimer::timeout, this, &PickPlaceDialog::searchTextChangedTimeout);
    connect(m_search, &QLineEdit::returnPressed, this, &PickPlaceDialog::returnPressed);
    searchPlaces(false);
}

// Starting a running timer restarts it: keys at 0, 200 and 400 ms lead to one search at 900 ms.
void PickPlaceDialog::searchTextChanged() { m_typing->start(500); }

void PickPlaceDialog::searchTextChangedTimeout() { searchPlaces(true); }

void PickPlaceDialog::returnPressed()
{
    // A pending autocomplete search would otherwise start later and supersede this full one.
    m_typing->stop();
    searchPlaces(false);
}

void PickPlaceDialog::searchPlaces(bool autoComplete)
{
    if (!m_places)
        return;
    const QString text = m_search->text();
    // An empty field is not autocompleted; it becomes a full search around the position.
    FhAsyncProgressPlacesSPtr handle = m_places->findPlaces(text, m_position, autoComplete && !text.isEmpty());
    if (!handle)
        return;
    m_searchHandle = handle;
    QPointer<PickPlaceDialog> self(this);
    FhAsyncProgressPlaces *raw = handle.get();
    connect(raw, &FhAsyncProgress::finished, this, [self, raw](bool ok) {
        // A failed search leaves the old rows in place, and a reply that is no longer the newest
        // is dropped, so slow answers cannot overwrite later ones.
        if (!self || !ok || self->m_searchHandle.get() != raw)
            return;
        for (PlaceItem *row : std::as_const(self->m_rows))
            row->deleteLater();
        self->m_rows.clear();
        for (const QString &id : raw->resultIds) {
            // No project and not editable: the row has neither buttons nor move entries.
            auto *row = new PlaceItem(HlvPanoramaProjectSPtr(), self->m_position, self->m_places, id, false, self);
            connect(row, &PlaceItem::placeItemClicked, self.data(), &PickPlaceDialog::placeItemClicked);
            self->m_rowsLayout->insertWidget(self->m_rowsLayout->count() - 1, row);
            self->m_rows << row;
        }
    });
}

void PickPlaceDialog::placeItemClicked(QString placeId)
{
    emit signalAddOrEditPlace(placeId, m_places ? m_places->place(placeId, false) : FhGooglePlaceSPtr());
    accept();
}
