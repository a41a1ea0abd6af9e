/*
 * Under the custom menu policy Qt requests the menu by signal; the slot opens it modally at that
 * point in screen coordinates, and its entry raises signalCopy for listeners to act on.
 */
#include "fhcopylabel.h"

#include "dockwidgetoverview.h"

#include <QMenu>

FhCopyLabel::FhCopyLabel(QWidget *parent) : QLabel(parent), menuText(DockWidgetOverview::tr("Copy to User Data"))
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhCopyLabel::showContextMenu);
}

void FhCopyLabel::showContextMenu(QPoint pos)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(QIcon(QStringLiteral(":/images/paste.png")), menuText);
    connect(copy, &QAction::triggered, this, &FhCopyLabel::signalCopy);
    menu.exec(mapToGlobal(pos));
}
