#pragma once
// One row of the "Change Colors" dialog: the arrow, the colour as found and
// its group swatch, and, while the row is open, one line per source of the
// colour with that source's swatch. The swatches belong to the row's widget
// tree; their entries to the dialog's model.

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

class FhSkinColorWidget;

class CollapseColorRowButton : public QLabel
{
    Q_OBJECT
public:
    explicit CollapseColorRowButton(QWidget *parent = nullptr);
    bool isOpen() const { return open; }

signals:
    void toggleOpen(bool open);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap closedPixmap;
    QPixmap openPixmap;
    bool open = false;
};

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

// The scroll area around the rows: a press on its free space clears the
// selection unless Ctrl is held.
class ScrollAreaColors : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollAreaColors(QWidget *parent = nullptr);

signals:
    void deselectColors();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
