/*
 * Declares a widget that draws its three texts itself instead of holding child labels. It knows
 * nothing of place records; its owner formats the texts and pushes them in.
 */
#pragma once
// PlaceItemLabel: the label of one found place in the place list (see
// placeitem.h).

#include "fhgeoposition.h"
#include "fhgoogleplacesapi.h"
#include "hlvpanoramaproject.h"
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

class PlaceItemLabel : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceItemLabel(QWidget *parent = nullptr);
    void setTitle(const QString &v);
    void setDistanceText(const QString &v);
    void setAddressLine(const QString &v);
    QString title() const { return m_title; }
    QString distanceText() const { return m_distanceText; }
    QString addressLine() const { return m_addressLine; }
    // Depends on the current font, as the height covers two lines.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    // Ready for display, unit included; empty when the distance is unknown.
    QString m_distanceText;
    QString m_addressLine;
};
