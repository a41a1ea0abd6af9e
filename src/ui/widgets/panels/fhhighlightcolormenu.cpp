/*
 * Builds a menu of colour swatches and reports the chosen one by its key. Each action carries its
 * key as data, and all of them share one slot, which reads the key from the action that sent the
 * signal. The theme is stored before the first icon is made, because colorSwatchIcon() asks the
 * menu for it.
 */
#include "fhhighlightcolormenu.h"

#include "fhwidgetresources.h"
#include "skinvocabulary.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

QIcon colorSwatchIcon(const FhHighlightColorMenu *menu, const QString &colourText)
{
    const QColor colour(colourText);
    QPixmap pixmap(64, 64);
    pixmap.fill(QColor(0, 0, 0, 0));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(menu && menu->isDarkTheme() ? QColor(Qt::white) : QColor(Qt::darkGray), 8);
    if (colour.alpha() == 0)
        pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(QBrush(colour, Qt::SolidPattern));
    // The pen is 8 wide and centred on the outline, so a margin of 4 lets the ring reach the
    // pixmap's edge without being cut.
    painter.drawEllipse(4, 4, 56, 56);
    painter.end();
    return QIcon(pixmap);
}

FhHighlightColorMenu::FhHighlightColorMenu(QWidget *parent) : QMenu(parent), darkTheme(::darkTheme())
{
    setTitle(tr("Assign Color"));
    QAction *none = addAction(colorSwatchIcon(this, QStringLiteral("#00000000")), tr("No Color"));
    none->setData(QStringLiteral("nocolor"));
    connect(none, &QAction::triggered, this, &FhHighlightColorMenu::emitColorSelected);
    addSeparator();
    // Keywords count from 1 and the first empty one ends the list, so a gap would hide the colours
    // after it.
    for (int i = 1; !SkinVocabulary::tagColorKeyword(i).isEmpty(); ++i) {
        const QString key = SkinVocabulary::tagColorKeyword(i);
        QAction *action = addAction(colorSwatchIcon(this, SkinVocabulary::tagColorCss(key)),
                                    SkinVocabulary::tagColorName(key));
        action->setData(key);
        action->setIconVisibleInMenu(true);
        connect(action, &QAction::triggered, this, &FhHighlightColorMenu::emitColorSelected);
    }
}

void FhHighlightColorMenu::emitColorSelected()
{
    // sender() is null when the slot is called directly; nothing is emitted then.
    if (auto *action = qobject_cast<QAction *>(sender()))
        emit colorSelected(action->data().toString());
}
