#pragma once
// FloorplanAddressSearch: the address row under the Tour Map canvas. The
// typed address goes to the Geocoding web API (XML form), biased to the
// canvas's visible web map area; the first result centres the map and is
// marked with the search flag (in the geolocate tool it only centres). It
// owns its network access and the reply under way.

#include <QNetworkReply>
#include <QPointer>
#include <QWidget>

class FloorplanWidget;
class QLineEdit;
class QNetworkAccessManager;
class QPushButton;

class FloorplanAddressSearch : public QWidget
{
    Q_OBJECT
public:
    FloorplanAddressSearch(FloorplanWidget *canvas, QWidget *parent);
    ~FloorplanAddressSearch() override;

    QLineEdit *addressEdit() const { return m_addressEdit; }
    QPushButton *searchButton() const { return m_searchButton; }
    QNetworkReply *addressReply() const { return m_addressReply; }

    // The request's bounds of the visible web map: "south,west|north,east".
    static QString boundsText(int webCenterX, int webCenterY, int webZoom, int width, int height);

public slots:
    void searchAddress();

private:
    void queryFinished();
    void queryError(QNetworkReply::NetworkError error);

    FloorplanWidget *m_canvas = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    QNetworkAccessManager *m_networkManager = nullptr;
    QPointer<QNetworkReply> m_addressReply;
};
