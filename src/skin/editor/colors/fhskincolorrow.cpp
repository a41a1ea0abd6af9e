/*
 * Builds one row of the dialog from the swatches it is given. The swatch whose entry has kind 0
 * goes into the head line, next to a found-colour swatch made here for the same entry; the others
 * get a line each below it. Clicks and colour changes of the given swatches are emitted again as
 * the row's own signals, so a listener needs to connect only to the row. The arrow's toggle shows
 * or hides all source lines together.
 */
#include "collapsecolorrowbutton.h"
#include "fhskincolorrow.h"

#include "dlgskincolors.h"
#include "fhskincolor.h"
#include "fhskincolorwidget.h"

#include <QGridLayout>
#include <QHBoxLayout>

FhSkinColorRow::FhSkinColorRow(const QList<FhSkinColorWidget *> &swatches, QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setSpacing(10);
    grid->setContentsMargins(0, 0, 0, 0);
    for (FhSkinColorWidget *w : swatches) {
        if (w->entry && w->entry->kind == 0)
            group = w;
        else
            sources.append(w);
    }
    collapse = new CollapseColorRowButton(this);
    connect(collapse, &CollapseColorRowButton::toggleOpen, this, &FhSkinColorRow::rowOpenToggled);
    grid->addWidget(collapse, 0, 0, Qt::AlignVCenter);
    grid->setColumnMinimumWidth(0, 26);
    grid->setColumnStretch(0, 0);

    auto *head = new QWidget(this);
    auto *headLayout = new QHBoxLayout(head);
    headLayout->setContentsMargins(2, 2, 2, 2);
    if (group) {
        // The layout gives this swatch its parent. The null passed here leaves its dialog pointer
        // null, so its context menu ends before the expose items.
        found = new FhSkinColorWidget(nullptr, group->entry, false);
        headLayout->addWidget(found);
        headLayout->addWidget(group);
    }
    grid->addWidget(head, 0, 1);

    for (qsizetype n = 0; n < sources.size(); ++n) {
        FhSkinColorWidget *w = sources.at(n);
        auto *line = new QWidget(this);
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(2, 2, 2, 2);
        auto *inner = new QHBoxLayout;
        inner->addWidget(new QLabel(DlgSkinColors::colorKindName(w->entry ? w->entry->kind : 0), line));
        inner->addStretch();
        lineLayout->addLayout(inner);
        lineLayout->addWidget(w);
        // Grid row 0 holds the head, so source 0 goes to row 1, source 1 to row 2.
        grid->addWidget(line, int(n) + 1, 1);
        // Lines start hidden to match open, which starts false.
        line->hide();
        sourceLines.append(line);
    }
    QList<FhSkinColorWidget *> interactive = sources;
    if (group)
        interactive.prepend(group);
    for (FhSkinColorWidget *w : std::as_const(interactive)) {
        connect(w, &FhSkinColorWidget::colorClicked, this, &FhSkinColorRow::emitColorClicked);
        connect(w, &FhSkinColorWidget::colorChanged, this, &FhSkinColorRow::emitColorChanged);
    }
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void FhSkinColorRow::emitColorClicked(FhSkinColorWidget *skinColor, bool ctrl)
{
    emit colorClicked(skinColor, ctrl);
}

void FhSkinColorRow::emitColorChanged(QColor newColor)
{
    emit colorChanged(newColor);
}

void FhSkinColorRow::rowOpenToggled(bool isOpen)
{
    open = isOpen;
    for (QWidget *line : std::as_const(sourceLines))
        line->setVisible(open);
}
