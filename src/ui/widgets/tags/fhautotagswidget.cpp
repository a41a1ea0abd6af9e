/*
 * Shows the automatic tags as a flow of read-only chips and passes their signals on. setTags()
 * rebuilds the chips through tagAdded(), which keeps m_tags and m_chips in the same order. The
 * names differ on the way out: a chip's tagRemoved becomes tagMuted with true, its tagUnmuted
 * becomes tagMuted with false.
 */
#include "fhautotagswidget.h"

#include "fhtagswidget.h"
#include "fhasker.h"
#include "fhenumtables.h"
#include "fhflowlayout.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanoramaproject.h"
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

FhAutoTagsWidget::FhAutoTagsWidget(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new FhFlowLayout(this, 0, 5, 5);
    setMinimumWidth(120);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void FhAutoTagsWidget::setProject(const QSharedPointer<HlvPanoramaProject> &project)
{
    // Chips take the project when they are made, so this belongs before setTags().
    m_project = project;
}

void FhAutoTagsWidget::tagAdded(QString tag)
{
    if (tag.isEmpty() || m_tags.contains(tag))
        return;
    // With a context menu, not draggable, not invertible, read-only.
    auto *chip = new FhTagLabel(tag, FhTagLabel::TagTypeAutoTag, true, false, false, true, this);
    chip->setProject(m_project.toStrongRef());
    connect(chip, &FhTagLabel::tagColorAssigned, this, &FhAutoTagsWidget::emitTagColorAssigned);
    connect(chip, &FhTagLabel::tagSymbolAssigned, this, &FhAutoTagsWidget::emitTagSymbolAssigned);
    connect(chip, &FhTagLabel::tagRemoved, this, &FhAutoTagsWidget::emitTagMuted);
    connect(chip, &FhTagLabel::tagUnmuted, this, &FhAutoTagsWidget::emitTagUnmuted);
    connect(chip, &FhTagLabel::autoTagExported, this, &FhAutoTagsWidget::emitAutoTagExported);
    m_chips.append(chip);
    m_tags.append(tag);
    m_layout->addWidget(chip);
    updateGeometry();
}

void FhAutoTagsWidget::setTags(const QStringList &tags)
{
    // Same tags in the same order: the chips stay and a repaint is enough.
    if (tags == m_tags) {
        update();
        return;
    }
    for (FhTagLabel *chip : std::as_const(m_chips)) {
        m_layout->removeWidget(chip);
        // Deleted at once, so pointers taken from chips() earlier are dead after this.
        delete chip;
    }
    m_chips.clear();
    m_tags.clear();
    for (const QString &tag : tags)
        tagAdded(tag);
}

void FhAutoTagsWidget::emitTagColorAssigned(QString tag, QString color)
{
    emit tagColorAssigned(tag, color);
}

void FhAutoTagsWidget::emitTagSymbolAssigned(QString tag, QString symbol, QString color)
{
    emit tagSymbolAssigned(tag, symbol, color);
}

void FhAutoTagsWidget::emitTagMuted(QString tag)
{
    emit tagMuted(tag, true);
}

void FhAutoTagsWidget::emitTagUnmuted(QString tag)
{
    emit tagMuted(tag, false);
}

void FhAutoTagsWidget::emitAutoTagExported(QString tag, QString exportTitle)
{
    // First the signal, so that a directly connected receiver has dealt with the title when the
    // chips measure their text, which includes it.
    emit autoTagExported(tag, exportTitle);
    for (FhTagLabel *chip : std::as_const(m_chips))
        chip->updateSize();
}
