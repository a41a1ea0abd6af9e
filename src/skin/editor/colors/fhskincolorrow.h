#pragma once
// One row of the "Change Colors" dialog: the arrow, the colour as found and
// its group swatch, and, while the row is open, one line per source of the
// colour with that source's swatch. The swatches belong to the row's widget
// tree; their entries to the dialog's model.

#include "collapsecolorrowbutton.h"

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

class FhSkinColorWidget;

class FhSkinColorRow : public QWidget
{
    Q_OBJECT
public:
    FhSkinColorRow(const QList<FhSkinColorWidget *> &swatches, QWidget *parent = nullptr);

    FhSkinColorWidget *groupSwatch() const { return group; }
    FhSkinColorWidget *foundSwatch() const { return found; }
    const QList<FhSkinColorWidget *> &sourceSwatches() const { return sources; }
    const QList<QWidget *> &lines() const { return sourceLines; }
    CollapseColorRowButton *arrow() const { return collapse; }
    bool isOpen() const { return open; }

signals:
    void colorClicked(FhSkinColorWidget *skinColor, bool ctrl);
    void colorChanged(QColor color);

public slots:
    void emitColorClicked(FhSkinColorWidget *skinColor, bool ctrl);
    void emitColorChanged(QColor newColor);
    void rowOpenToggled(bool open);

private:
    FhSkinColorWidget *group = nullptr;
    QList<FhSkinColorWidget *> sources;
    FhSkinColorWidget *found = nullptr;
    CollapseColorRowButton *collapse = nullptr;
    bool open = false;
    QList<QWidget *> sourceLines;
};
