// The address search of the Tour Map dock: the address goes to the
// Geocoding web API (XML form), biased to the visible web map area; the
// first result centres the map and is marked with the search flag.

#include "floorplanaddresssearch.h"

#include "fhasker.h"
#include "fhlanguage.h"
#include "fhnetworktimeout.h"
#include "fhxmlreading.h"
#include "floorplanwidget.h"
#include "mapgeometry.h"
#include "mapsservices.h"

#include <QDomDocument>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <cmath>

FloorplanAddressSearch::FloorplanAddressSearch(FloorplanWidget *canvas, QWidget *parent)
    : QWidget(parent)
    , m_canvas(canvas)
{
    auto *addressLayout = new QVBoxLayout(this);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setMinimumHeight(15);
    addressLayout->addWidget(line);
    auto *addressRow = new QHBoxLayout;
    addressRow->addWidget(new QLabel(tr("Address:"), this));
    m_addressEdit = new QLineEdit(this);
    connect(m_addressEdit, &QLineEdit::returnPressed, this, &FloorplanAddressSearch::searchAddress);
    addressRow->addWidget(m_addressEdit);
    m_searchButton = new QPushButton(this);
    m_searchButton->setIcon(QIcon(QStringLiteral(":/images/actions/search.png")));
    // Return in the address field already starts the search through returnPressed, so the button
    // must not also act as the default button of a surrounding dialog.
    m_searchButton->setDefault(false);
    m_searchButton->setAutoDefault(false);
    connect(m_searchButton, &QPushButton::pressed, this, &FloorplanAddressSearch::searchAddress);
    addressRow->addWidget(m_searchButton);
    addressLayout->addLayout(addressRow);
}

FloorplanAddressSearch::~FloorplanAddressSearch()
{
    // The manager is created without a parent, so it has to be deleted here. It is still null if
    // no search was made, which delete accepts.
    delete m_networkManager;
}

// Turns the visible area, given as a centre in world pixels at the zoom and a size, into
// "south,west|north,east". At zoom 0 the world is 256 pixels wide, so centre 128,128 with size 256
// x 256 gives "-85.051129,-180.000000|85.051129,180.000000".
QString FloorplanAddressSearch::boundsText(int webCenterX, int webCenterY, int webZoom, int width, int height)
{
    const double s = 256.0 * std::pow(2.0, webZoom);
    int left = webCenterX - width / 2;
    int top = webCenterY - height / 2;
    // An area reaching past the left or top edge is moved inside, not cut, since right and bottom
    // are computed afterwards. Centre x 100 with width 400 gives left -100, raised to 0, and right
    // 400.
    if (left <= 0)
        left = 0;
    if (top <= 0)
        top = 0;
    const int right = left + width, bottom = top + height;
    // Inverse Web Mercator: y grows downwards from the north edge, so top gives the northern
    // latitude and bottom the southern one.
    auto latitude = [s](double y) {
        return std::atan(std::sinh((1.0 - 2.0 * y / s) * MapGeometry::pi)) * 180.0 / MapGeometry::pi;
    };
    auto longitude = [s](double x) { return x / s * 360.0 - 180.0; };
    const QString north = QString::number(latitude(top), 'f', 6);
    const QString south = QString::number(latitude(bottom), 'f', 6);
    const QString west = QString::number(longitude(left), 'f', 6);
    const QString east = QString::number(longitude(right), 'f', 6);
    return south + QLatin1Char(',') + west + QLatin1Char('|') + north + QLatin1Char(',') + east;
}

void FloorplanAddressSearch::searchAddress()
{
    const QString address = m_addressEdit->text();
    if (address.isEmpty())
        return;
    // The manager is created by the first search and reused by later ones.
    if (!m_networkManager)
        m_networkManager = new QNetworkAccessManager;
    QUrl url = MapsServices::geocodingBase();
    url.setPath(url.path() + QStringLiteral("/maps/api/geocode/xml"));
    // Every value percent-encoded in full: "&", "#" and "+" reach the service as typed.
    auto encoded = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), encoded(MapsServices::apiKey()));
    query.addQueryItem(QStringLiteral("address"), encoded(address));
    query.addQueryItem(QStringLiteral("bounds"),
                       encoded(boundsText(m_canvas->webCenter().x(), m_canvas->webCenter().y(),
                                          std::max(m_canvas->webZoom(), 0), m_canvas->width(), m_canvas->height())));
    query.addQueryItem(QStringLiteral("sensor"), QStringLiteral("false"));
    const QString language = interfaceLanguage();
    // The language is sent only if it has at least two characters; otherwise the parameter is left
    // out.
    if (language.size() > 1)
        query.addQueryItem(QStringLiteral("language"), encoded(language));
    url.setQuery(query);
    QNetworkReply *reply = m_networkManager->get(FhNetworkTimeout::request(url));
    // The finished signal carries no reply, so queryFinished takes it from this member.
    m_addressReply = reply;
    connect(reply, &QNetworkReply::finished, this, &FloorplanAddressSearch::queryFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &FloorplanAddressSearch::queryError);
    // deleteLater waits for the event loop, so queryFinished can still read the reply during the
    // same signal.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

// Reads the answer in steps: parse the XML, check the status, then take the first result. Failures
// handled here show a warning and set the search result to 0, 0; a status not listed below changes
// nothing.
void FloorplanAddressSearch::queryFinished()
{
    QNetworkReply *reply = m_addressReply;
    if (!reply)
        return;
    QDomDocument document;
    FhXmlReadError error;
    if (!FhXmlReading::parse(document, reply->readAll(), &error)) {
        FhAsker::warning(tr("Unknown error"), tr("The answer of the address search could not be read: %1")
                                                  .arg(FhXmlReading::errorLine(error)));
        m_canvas->setSearchResult(0, 0);
        return;
    }
    const QString status = document.elementsByTagName(QStringLiteral("status")).item(0).toElement().text();
    if (status == QLatin1String("OK")) {
        // A missing element yields a null element with empty text instead of an error, so a
        // missing lat or lng would read as 0.
        const QDomElement result = document.elementsByTagName(QStringLiteral("result")).item(0).toElement();
        const QString formatted =
            result.elementsByTagName(QStringLiteral("formatted_address")).item(0).toElement().text();
        const QDomElement geometry = result.elementsByTagName(QStringLiteral("geometry")).item(0).toElement();
        const QDomElement location = geometry.elementsByTagName(QStringLiteral("location")).item(0).toElement();
        const double lat = location.elementsByTagName(QStringLiteral("lat")).item(0).toElement().text().toDouble();
        const double lng = location.elementsByTagName(QStringLiteral("lng")).item(0).toElement().text().toDouble();
        // While geolocating, the map only moves to the address, at the closer zoom 17, with no
        // search result or label set. Otherwise zoom 15 is used and the result is stored with its
        // formatted address. The zoom is set first in both cases, because the web centre is
        // measured in pixels of the current zoom.
        if (m_canvas->toolMode() == MapToolMode::Geolocate) {
            m_canvas->setWebZoom(17, false);
            m_canvas->setWebCenterLatLng(lat, lng);
        } else {
            m_canvas->setWebZoom(15, false);
            m_canvas->setSearchResult(lat, lng);
            m_canvas->searchLabel = formatted;
        }
    } else if (status == QLatin1String("ZERO_RESULTS")) {
        FhAsker::warning(tr("Address not found"), tr("The address you entered could not be found!"));
        m_canvas->setSearchResult(0, 0);
    } else if (status == QLatin1String("REQUEST_DENIED")) {
        FhAsker::warning(tr("Request denied"), tr("Your request was denied!"));
        m_canvas->setSearchResult(0, 0);
    } else if (status == QLatin1String("UNKNOWN_ERROR")) {
        FhAsker::warning(tr("Unknown error"), tr("An unknown error occurred!\nPlease try again later."));
        m_canvas->setSearchResult(0, 0);
    }
}

// Only informs the user and leaves the canvas alone. Qt emits finished after errorOccurred, so
// queryFinished runs for a failed request as well.
void FloorplanAddressSearch::queryError(QNetworkReply::NetworkError)
{
    FhAsker::warning(tr("Network error"), tr("An error occurred while trying to retrieve the address you entered!"));
}
