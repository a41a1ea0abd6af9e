/*
 * Forwards each report to the widget method of the same name with its values unchanged; the widget
 * is also the QObject parent and so deletes this object.
 */
#include "fhmapscallback.h"

#include "googlemapsbgwidget.h"

FhMapsCallback::FhMapsCallback(GoogleMapsBgWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
}

void FhMapsCallback::idle()
{
    m_widget->idle();
}

void FhMapsCallback::centerChanged(double lat, double lng)
{
    m_widget->centerChanged(lat, lng);
}

void FhMapsCallback::zoomChanged(int value)
{
    m_widget->zoomChanged(value);
}

void FhMapsCallback::maxZoom(int value)
{
    m_widget->maxZoom(value);
}

void FhMapsCallback::placeClicked(QString id)
{
    m_widget->placeClicked(id);
}
