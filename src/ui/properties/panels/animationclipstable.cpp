/*
 * Lists the clips of the project's active animation sequence and lets the user add, delete,
 * reorder and select them. Rows are read from the project on each paint, while rowCount is a
 * stored number that refreshRows must bring up to date. Changes go to the controller's animation
 * edits, named by the sequence's title, and the panel then refreshes the table. A selected row
 * makes its element the project's active sequence clip.
 */
#include "animationclipstable.h"

#include "animationpropertieswidget.h"
#include "fhanimationedits.h"
#include "fhasker.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementclip.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvpanoramaproject.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>

AnimationClipsTable::AnimationClipsTable(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhEditTable(parent), m_controller(controller)
{
    rowNoun = tr("Clip");
    addColumn(tr("Title"), 100);
    addColumn(tr("Panorama"), 100);
    addColumn(tr("Length"), 100);
    showRowHandles = true;
    showAddRow = true;
    showDeleteButtons = true;
    // slotSelectionChanged uses the first selected row, and the project has one active sequence
    // clip, so one row at a time is enough.
    multiSelection = false;
    keepSelectionOnFocusOut = true;
    showEmptyRow = true;
    connect(this, &FhEditTable::selectionChanged, this, &AnimationClipsTable::slotSelectionChanged);
}

// The controller is held weakly, so this is null once it has gone, and callers have to check.
HlvPanoramaProjectSPtr AnimationClipsTable::project() const
{
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    return c ? c->project() : HlvPanoramaProjectSPtr();
}

HlvConfigPanoramaAnimation *AnimationClipsTable::activeAnimation() const
{
    const HlvPanoramaProjectSPtr p = project();
    return p ? p->activeAnimation() : nullptr;
}

void AnimationClipsTable::refreshRows()
{
    HlvConfigPanoramaAnimation *a = activeAnimation();
    rowCount = a ? int(a->sequenceElements().size()) : 0;
    updateHeight();
    update();
}

// Sets the row directly and emits no selectionChanged here. The anchor moves along, so that it
// does not stay on the former row.
void AnimationClipsTable::selectRow(int row)
{
    selection = {row};
    anchorRow = row;
    update();
}

QString AnimationClipsTable::cellText(int row, int column)
{
    const HlvPanoramaProjectSPtr p = project();
    HlvConfigPanoramaAnimation *a = activeAnimation();
    if (!p || !a || row < 0 || row >= a->sequenceElements().size())
        return QString();
    HlvConfigPanoramaAnimationSequenceElement *e = a->sequenceElements().at(row);
    if (column == 0)
        return e->clipTitle();
    // An element holds a node id and a clip title, not the clip, so panorama and length are looked
    // up each time. If the node has gone, the title still shows and the other cells are empty; if
    // just the clip has gone, only the length is empty.
    const FhPanoramaNodeSPtr node = p->nodeById(e->nodeId());
    if (!node)
        return QString();
    if (column == 1)
        return node->inputFileBaseName(false);
    if (column == 2) {
        HlvConfigPanoramaAnimationClip *clip = node->config() ? node->config()->clipByTitle(e->clipTitle()) : nullptr;
        return clip ? animationLengthText(clip->length()) : QString();
    }
    return QString();
}

void AnimationClipsTable::activateRow(int row)
{
    const HlvPanoramaProjectSPtr p = project();
    HlvConfigPanoramaAnimation *a = activeAnimation();
    // The add row is checked against the sequence and not rowCount, so addClipRow does nothing
    // while the table's count is out of date.
    if (!p || !a || row != int(a->sequenceElements().size()))
        return;
    QDialog dialog;
    dialog.setWindowTitle(tr("Pick a Clip"));
    auto *form = new QFormLayout(&dialog);
    form->setSizeConstraint(QLayout::SetFixedSize);
    // The pickers are members so that updateClipsCombobox can reach them, but the dialog owns
    // them. When it goes out of scope the QPointers become null.
    m_nodePicker = new QComboBox(&dialog);
    m_clipPicker = new QComboBox(&dialog);
    // Nodes without clips are left out. The id is stored with the name because the edit needs the
    // id to find the node.
    for (const FhPanoramaNodeSPtr &node : p->nodeList())
        if (node->config() && !node->config()->clips().isEmpty())
            m_nodePicker->addItem(node->inputFileBaseName(false), node->nodeId());
    // Connected after the filling, so that adding the first item does not start an update.
    connect(m_nodePicker, &QComboBox::currentIndexChanged, this, &AnimationClipsTable::updateClipsCombobox);
    const int current = m_nodePicker->findData(p->currentNodeId(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current >= 0)
        m_nodePicker->setCurrentIndex(current);
    // Called directly because no signal comes when the current node is already the first entry or
    // is not in the list.
    updateClipsCombobox();
    // This has to follow the filling of the clip list. A title that is not in the list leaves the
    // first clip chosen.
    if (auto *clipElement = qobject_cast<FhPanoramaElementClip *>(p->activePanoramaElement()))
        m_clipPicker->setCurrentText(clipElement->title());
    form->addRow(tr("Node:"), m_nodePicker);
    form->addRow(tr("Clip:"), m_clipPicker);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() == QDialog::Accepted) {
        // The controller is looked up again, since it can have gone while the dialog was open.
        if (const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef())
            c->animationEdits().slotAnimationAddSequenceElement(a->title(), m_nodePicker->currentData().toString(),
                                                                m_clipPicker->currentText(), TransitionType(0));
    }
}

void AnimationClipsTable::updateClipsCombobox()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !m_nodePicker || !m_clipPicker)
        return;
    const QString id = m_nodePicker->currentData().toString();
    // Cleared before the node is looked up, so a missing node leaves an empty list and not another
    // node's clips. Fly-in and video panorama clips are then skipped.
    m_clipPicker->clear();
    const FhPanoramaNodeSPtr node = id.isEmpty() ? p->masterNode() : p->nodeById(id);
    if (!node || !node->config())
        return;
    for (HlvConfigPanoramaAnimationClip *clip : node->config()->clips())
        if (!clip->flyIn() && !clip->videoPano())
            m_clipPicker->addItem(clip->title());
}

// Like moveRow, this leaves the table's rows alone. They change when the panel's updateValues runs
// after the project's signal and calls refreshRows.
void AnimationClipsTable::deleteRow(int row)
{
    HlvConfigPanoramaAnimation *a = activeAnimation();
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    if (a && c)
        c->animationEdits().slotAnimationRemoveSequenceElement(a->title(), row);
}

void AnimationClipsTable::moveRow(int from, int to)
{
    HlvConfigPanoramaAnimation *a = activeAnimation();
    const QSharedPointer<FhPanoProjectController> c = m_controller.toStrongRef();
    if (a && c)
        c->animationEdits().slotAnimationRearrangeSequenceElement(a->title(), from, to);
}

void AnimationClipsTable::slotSelectionChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    HlvConfigPanoramaAnimation *a = activeAnimation();
    // Clearing the selection leaves the project's active clip as it is; the panel sets that to
    // null itself when another sequence is chosen.
    if (!p || !a || selection.isEmpty())
        return;
    const int row = selection.first();
    if (row >= 0 && row < a->sequenceElements().size())
        p->setActiveAnimationSequenceClip(a->sequenceElements().at(row));
}
