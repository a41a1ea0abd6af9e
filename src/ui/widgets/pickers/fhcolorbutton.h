#pragma once
// Tool button showing a colour swatch; a click opens a colour dialog (unless
// disabled), and a chosen colour is reported with signalColorChanged.

#include <QColor>
#include <QToolButton>

class FhColorButton : public QToolButton
{
    Q_OBJECT
public:
    FhColorButton();

    // undefined: the button stands for several differing values; no swatch.
    void setColor(const QColor &colour, bool undefined = false);
    QColor color() const { return m_colour; }
    void setAlphaEnabled(bool enabled) { alphaEnabled = enabled; }
    void setDialogEnabled(bool enabled) { dialogEnabled = enabled; }

    // The 19 x 19 swatch the button shows.
    static QImage swatchImage(const QColor &colour, bool undefined);

signals:
    void signalColorChanged(QColor colour);
    void signalClicked();

protected slots:
    void emitSignalClicked();
    void changeColorDialog();

private:
    QColor m_colour;
    bool alphaEnabled = true;
    bool undefinedColor = false;
    bool dialogEnabled = true;
};
