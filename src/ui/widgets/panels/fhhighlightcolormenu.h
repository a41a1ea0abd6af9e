#pragma once
// The "Assign Color" menu: "No Color" and the tag colours of the skin
// vocabulary, each action carrying its colour key as data.

#include <QIcon>
#include <QMenu>

class FhHighlightColorMenu : public QMenu
{
    Q_OBJECT
public:
    explicit FhHighlightColorMenu(QWidget *parent = nullptr);

    bool isDarkTheme() const { return darkTheme; }

signals:
    void colorSelected(const QString &key);

private slots:
    void emitColorSelected();

private:
    bool darkTheme;
};

// Circular 64 x 64 swatch; the ring is white under the menu's dark theme, dark
// grey otherwise, and dotted for a fully transparent colour.
QIcon colorSwatchIcon(const FhHighlightColorMenu *menu, const QString &colour);
