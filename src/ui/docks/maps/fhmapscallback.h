#pragma once
// FhMapsCallback: the Google map page's web channel object "callback".

#include <QObject>
#include <QString>

class GoogleMapsBgWidget;

// What the page may call through the web channel: its reports and nothing
// else, so the page's scripts never reach the widget's own slots.
class FhMapsCallback : public QObject
{
    Q_OBJECT
public:
    explicit FhMapsCallback(GoogleMapsBgWidget *widget);

public slots:
    void idle();
    void centerChanged(double lat, double lng);
    void zoomChanged(int value);
    void maxZoom(int value);
    void placeClicked(QString id);

private:
    GoogleMapsBgWidget *m_widget;
};
