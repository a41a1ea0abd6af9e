#pragma once
// One colour of one colour source kind in a skin's colour scheme: the colour
// as found, the colour to write, and the binding to an exposed colour.
// Entries are owned by their FhSkinColors model; the dialog changes
// `newColor` and the exposure fields directly.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

class FhSkinColor : public QObject
{
public:
    // Kind 0 is the group entry standing for every source of one colour value.
    FhSkinColor(int kind, const QColor &color);
    FhSkinColor(const FhSkinColor &other);

    // The model's key: the found colour as "#aarrggbb".
    QString key() const;

    int kind = 0;
    QColor foundColor;
    QColor newColor;
    bool exposed = false;
    QString title;
    bool withAlpha = false;
    QStringList elementIds; // "*" stands for every element
    bool partial = false;
    bool inScope = false;
};
