#pragma once
// One colour swatch of one colour entry. A new-colour swatch (in the dialog)
// shows the entry's new colour, or the preview of a pending colour shift, and
// is selected, edited and exposed through it; a found-colour swatch (in a
// row) shows the colour as found and only copies and pastes. Swatches never
// change the skin: they change entries through signals the dialog handles.
// The entry and the dialog are not owned.

#include <QColor>
#include <QPixmap>
#include <QWidget>

class DlgSkinColors;
class FhSkinColor;
class QMenu;

class FhSkinColorWidget : public QWidget
{
    Q_OBJECT
public:
    FhSkinColorWidget(QWidget *parent, FhSkinColor *entry, bool isNew);

    // The preview from the entry's new colour and the three shifts; the
    // tool tip names it.
    void updatePreview();
    // The colour the swatch paints.
    QColor shownColor() const;
    // The text the swatch paints over its colour; empty when none.
    QString titleText() const;
    // The context menu as showContextMenu() opens it (the caller owns it).
    QMenu *createContextMenu();

    // HSL of a colour shifted as the sliders do: hue in degrees, saturation
    // and lightness in percent of the way to full or none; alpha stays.
    static QColor shiftedColor(const QColor &color, int hueShift, int saturationShift, int lightnessShift);

    FhSkinColor *entry = nullptr;
    DlgSkinColors *dialog = nullptr;
    bool selected = false;
    bool isNew = false;
    QPixmap checkerboard;
    QPixmap checkMark;
    QColor previewColor;
    int hueShift = 0;
    int saturationShift = 0;
    int lightnessShift = 0;

signals:
    void colorClicked(FhSkinColorWidget *skinColor, bool ctrl);
    void colorChanged(QColor color);
    void externalizeColor(FhSkinColor *color, QString title, bool withAlpha);
    void renameExternalizedColor(QString oldTitle, QString newTitle);

public slots:
    void showContextMenu(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void copyColor();
    void pasteColor();
    void renameExposed();
    void exposeAsNew();
};
