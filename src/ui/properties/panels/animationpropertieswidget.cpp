/*
 * Edits the project's animation sequences and the active clip's title, duration and loop flag.
 * User input goes from the slots to the controller's animation edits, and the project's signals
 * bring the result back through updateValues, which refills the widgets. While it does so,
 * m_noFeedback and a signal blocker keep the refill from being taken for user input. The clips
 * table shares the active sequence with the panel through the project, and setActiveSequenceClip
 * keeps its selection in step. Lengths are whole tenths of a second throughout.
 */
#include "animationpropertieswidget.h"

#include "animationclipstable.h"
#include "fhanimationedits.h"
#include "fhasker.h"
#include "fhiconlabels.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementclip.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvpanoramaproject.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

// This title is what the project stores and what code compares with; the user sees a translated
// name instead. The sequence can be neither renamed nor removed, and updateValues falls back to
// it.
const QString kDefaultSequence = QStringLiteral("Animation01");

// Sequences are kept in the master node's configuration. Without a project, master node or
// configuration the list is empty, so callers can loop over it without a check.
QList<HlvConfigPanoramaAnimation *> sequencesOf(const HlvPanoramaProjectSPtr &p)
{
    const FhPanoramaNodeSPtr master = p ? p->masterNode() : FhPanoramaNodeSPtr();
    return master && master->config() ? master->config()->animations() : QList<HlvConfigPanoramaAnimation *>();
}

// Pads to at least two digits: 7 gives "07", while 125 stays "125".
QString twoDigits(int v)
{
    return v < 10 ? QStringLiteral("0%1").arg(v) : QString::number(v);
}

} // namespace

// The length is in tenths of a second, 600 to a minute. For 754, 754 / 600 gives 1 minute, the
// remaining 154 give 15 seconds, and 4 tenths are left: "01:15.4". Tenths of zero are left out, so
// 600 gives "01:00".
QString animationLengthText(int length)
{
    const QString minutes = twoDigits(length / 600);
    const QString seconds = twoDigits((length % 600) / 10);
    const int tenths = length % 10;
    if (tenths != 0)
        return AnimationClipsTable::tr("%1:%2.%3").arg(minutes, seconds).arg(tenths);
    return AnimationClipsTable::tr("%1:%2").arg(minutes, seconds);
}

void fillAnimationSequences(QComboBox *combo, const HlvPanoramaProjectSPtr &project)
{
    combo->clear();
    for (HlvConfigPanoramaAnimation *a : sequencesOf(project)) {
        const QString title = a->title();
        // The real title goes in as item data, because the shown text of the default sequence is
        // translated. Code that needs a title for a lookup should read the data.
        combo->addItem(title == kDefaultSequence ? AnimationPropertiesWidget::tr("Default Sequence") : title, title);
    }
}

AnimationPropertiesWidget::AnimationPropertiesWidget(QSharedPointer<FhPanoProjectController> controller,
                                                     QWidget *parent)
    : FhPanoWidget(controller, parent)
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Sequence:"), this), 0, 0, 1, 4);
    m_sequences = new QComboBox(this);
    // The index signal also fires when code fills the box, and slotAnimationSelected does not test
    // m_noFeedback, so a refill has to block the box's signals.
    connect(m_sequences, &QComboBox::currentIndexChanged, this, &AnimationPropertiesWidget::slotAnimationSelected);
    m_add = new QPushButton(QIcon(QStringLiteral(":/images/actions/add.png")), QString(), this);
    m_remove = new QPushButton(QIcon(QStringLiteral(":/images/actions/remove.png")), QString(), this);
    m_remove->setEnabled(false);
    connect(m_add, &QPushButton::pressed, this, &AnimationPropertiesWidget::slotAddAnimation);
    connect(m_remove, &QPushButton::pressed, this, &AnimationPropertiesWidget::slotRemoveAnimation);
    auto *seqRow = new QHBoxLayout;
    seqRow->addWidget(m_sequences);
    seqRow->addWidget(m_add);
    seqRow->addWidget(m_remove);
    seqRow->addStretch();
    grid->addLayout(seqRow, 1, 0, 1, 4);

    m_sequenceTitle = new QLineEdit(this);
    m_sequenceTitle->setEnabled(false);
    connect(m_sequenceTitle, &QLineEdit::editingFinished, this, &AnimationPropertiesWidget::slotSequenceTitleEdited);
    grid->addWidget(new QLabel(tr("Title:"), this), 2, 0);
    grid->addWidget(m_sequenceTitle, 2, 1, 1, 3);

    auto *clipsLabel = new QLabel(tr("Clips:"), this);
    grid->addWidget(clipsLabel, 3, 0, Qt::AlignTop);
    m_table = new AnimationClipsTable(controller, this);
    grid->addWidget(m_table, 3, 1, 1, 4);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setMinimumHeight(15);
    grid->addWidget(line, 4, 0, 1, 5);

    grid->addWidget(new QLabel(tr("Current Clip:"), this), 5, 0, 1, 3);
    m_clipTitle = new QLineEdit(this);
    connect(m_clipTitle, &QLineEdit::editingFinished, this, &AnimationPropertiesWidget::slotClipTitleEdited);
    grid->addWidget(new QLabel(tr("Title:"), this), 6, 0);
    grid->addWidget(m_clipTitle, 6, 1, 1, 3);
    auto *minHead = new QLabel(tr("Min"), this);
    auto *secHead = new QLabel(tr("Sec"), this);
    minHead->setAlignment(Qt::AlignCenter);
    secHead->setAlignment(Qt::AlignCenter);
    grid->addWidget(minHead, 7, 1);
    grid->addWidget(secHead, 7, 3);
    m_minutes = new FhDoubleSpinBox(this);
    // Every length a clip can hold shows as it is (its tenths are an int).
    m_minutes->setRange(0, std::numeric_limits<int>::max() / 600);
    m_minutes->setDecimals(0);
    // Without keyboard tracking a value is reported once it is committed. Typing 12 therefore
    // makes one length edit and not a first one for 1.
    m_minutes->setKeyboardTracking(false);
    m_minutes->setMaximumWidth(60);
    m_seconds = new FhDoubleSpinBox(this);
    m_seconds->setRange(0, 59.9);
    m_seconds->setDecimals(1);
    m_seconds->setKeyboardTracking(false);
    for (QDoubleSpinBox *b : {m_minutes, m_seconds}) {
        // The two signals share the work: valueChanged sends a new length, and editingFinished
        // warns about a zero duration, which the first handler does not send.
        connect(b, &QDoubleSpinBox::valueChanged, this, &AnimationPropertiesWidget::slotDurationEdited);
        connect(b, &QDoubleSpinBox::editingFinished, this, &AnimationPropertiesWidget::slotDurationEditingFinished);
    }
    auto *colon = new QLabel(QStringLiteral(":"), this);
    colon->setAlignment(Qt::AlignCenter);
    colon->setMaximumWidth(10);
    grid->addWidget(new QLabel(tr("Duration:"), this), 8, 0);
    grid->addWidget(m_minutes, 8, 1);
    grid->addWidget(colon, 8, 2);
    grid->addWidget(m_seconds, 8, 3);
    m_loop = new QCheckBox(this);
    connect(m_loop, &QCheckBox::stateChanged, this, &AnimationPropertiesWidget::slotLoopEdited);
    m_loopWarning = new FhWarningIcon(
        tr("For 'Loop' to work, there must be some time between the last keyframe and the end of the clip."), QString(),
        this);
    auto *loopRow = new QHBoxLayout;
    loopRow->addWidget(m_loop);
    loopRow->addWidget(m_loopWarning);
    loopRow->addStretch();
    grid->addWidget(new QLabel(tr("Loop:"), this), 9, 0);
    grid->addLayout(loopRow, 9, 1, 1, 3);
    grid->setColumnStretch(4, 2);
    grid->setRowStretch(10, 2);

    // The connections are made once, to the project present when the panel is built.
    if (const HlvPanoramaProjectSPtr p = project()) {
        connect(p.data(), &HlvPanoramaProject::activeAnimationSequenceClipChanged, this,
                &AnimationPropertiesWidget::setActiveSequenceClip);
        // The panel refreshes itself when the model changes under it.
        connect(p.data(), &HlvPanoramaProject::activeAnimationChanged, this, &AnimationPropertiesWidget::updateValues);
        connect(p.data(), &HlvPanoramaProject::animationChanged, this, &AnimationPropertiesWidget::updateValues);
        connect(p.data(), &HlvPanoramaProject::animationUpdateClips, this, &AnimationPropertiesWidget::updateValues);
    }
}

QString AnimationPropertiesWidget::currentNodeId() const
{
    const HlvPanoramaProjectSPtr p = project();
    return p ? p->currentNodeId() : QString();
}

void AnimationPropertiesWidget::setActiveClip(HlvConfigPanoramaAnimationClip *activeClip)
{
    m_activeClip = activeClip;
    // With no clip the widgets keep their last values, and the duration, clip title and loop slots
    // return without an edit.
    if (m_activeClip)
        updateValues();
}

void AnimationPropertiesWidget::setActiveSequenceClip()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    HlvConfigPanoramaAnimationSequenceElement *e = p->activeAnimationSequenceClip();
    // The index is -1 when there is no active element or when it belongs to another sequence.
    const int i = e && m_currentSequence ? int(m_currentSequence->sequenceElements().indexOf(e)) : -1;
    // The project is the source of this change, so the table must not report a selection back to
    // it through slotSelectionChanged.
    const QSignalBlocker blocker(m_table);
    // A row that is already selected is left alone. An element outside the current sequence also
    // leaves the selection unchanged; just a null element clears it.
    if (i >= 0 && !m_table->selectedRows().contains(i))
        m_table->selectRow(i);
    if (!e)
        m_table->clearSelection();
    m_table->update();
}

void AnimationPropertiesWidget::updateValues()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    // Stored before the test for a clip, since setActiveSequenceClip needs the current sequence
    // even when no clip is active.
    m_currentSequence = p->activeAnimation();
    if (!m_activeClip)
        return;
    m_noFeedback = true;
    {
        // Refilling the box would otherwise run slotAnimationSelected, which would change the
        // active sequence and clear the active sequence clip.
        const QSignalBlocker blocker(m_sequences);
        fillAnimationSequences(m_sequences, p);
        const QString active = m_currentSequence ? m_currentSequence->title() : QString();
        const int i = m_sequences->findData(active, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // There is no entry for the active sequence when it is null or its title is not listed.
        // The default one is then made active and read back, so that the title and table below
        // show the same sequence.
        if (i < 0) {
            p->setActiveAnimation(kDefaultSequence);
            m_currentSequence = p->activeAnimation();
        } else {
            m_sequences->setCurrentIndex(i);
        }
    }
    const QString title = m_currentSequence ? m_currentSequence->title() : kDefaultSequence;
    m_sequenceTitle->setText(title);
    // The default sequence keeps its title and cannot be removed, so both controls are off for it.
    m_remove->setEnabled(title != kDefaultSequence);
    m_sequenceTitle->setEnabled(m_remove->isEnabled());
    m_table->refreshRows();

    HlvConfigPanoramaAnimationClip *clip = m_activeClip;
    m_clipTitle->setText(clip->title());
    // A fly-in clip can change its duration but not its title or loop flag; a video panorama clip
    // can change none of the three.
    const bool plain = !clip->flyIn() && !clip->videoPano();
    m_clipTitle->setEnabled(plain);
    m_loop->setEnabled(plain);
    m_loop->setChecked(clip->loop());
    const int length = clip->length();
    // The reverse of the sum in slotDurationEdited: a length of 754 shows as 1 minute and 15.4
    // seconds.
    m_minutes->setValue(length / 600);
    m_seconds->setValue((length % 600) / 10.0);
    m_minutes->setEnabled(!clip->videoPano());
    m_seconds->setEnabled(!clip->videoPano());
    bool keyframeAtEnd = false;
    // Looks for a keyframe exactly at the clip's end, among those with a property value up to 2
    // and no additional track. One is enough to show the warning, provided the clip loops.
    for (HlvConfigPanoramaAnimationKeyframe *k : clip->keyframes())
        if (k->keyframeProperty() <= 2 && k->additionalTrackId().isEmpty() && k->time() == length)
            keyframeAtEnd = true;
    m_loopWarning->setVisible(clip->loop() && keyframeAtEnd);
    // Lowered after the last widget is set, because setValue and setChecked emit their signals at
    // once.
    m_noFeedback = false;
}

// Warns the user and returns false for an empty title or one in use. Titles have to be unique
// because the animation edits and the box's lookup find a sequence by title. A rename must not be
// checked against its own unchanged title, which would count as taken.
bool AnimationPropertiesWidget::checkSequenceTitle(QString title)
{
    if (title.isEmpty()) {
        FhAsker::warning(tr("Warning"), tr("The sequence title must not be empty!"));
        return false;
    }
    for (HlvConfigPanoramaAnimation *a : sequencesOf(project())) {
        if (a->title() == title) {
            FhAsker::warning(tr("Warning"), tr("Sequence titles must be unique!"));
            return false;
        }
    }
    return true;
}

void AnimationPropertiesWidget::slotSequenceTitleEdited()
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (m_noFeedback || !c)
        return;
    const QString newTitle = m_sequenceTitle->text();
    // The box's data still holds the title from before the edit, while its text may be the
    // translated default name.
    const QString oldTitle = m_sequences->currentData().toString();
    // editingFinished also comes when the field just loses focus, so an unchanged title has to
    // stop here, before the uniqueness check would reject it.
    if (oldTitle == kDefaultSequence || newTitle == oldTitle)
        return;
    if (checkSequenceTitle(newTitle))
        c->animationEdits().slotAnimationModifyAnimation(oldTitle, newTitle);
    else
        m_sequenceTitle->setText(oldTitle);
}

void AnimationPropertiesWidget::slotDurationEdited()
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    HlvConfigPanoramaAnimationClip *clip = m_activeClip;
    if (m_noFeedback || !c || !clip)
        return;
    // Minutes and seconds become tenths: 1 and 15.4 give 600 + 154 = 754.
    const int length = int(m_minutes->value() * 600 + std::trunc(m_seconds->value() * 10));
    // A length of 0 is not sent, so the clip keeps its old one until slotDurationEditingFinished
    // warns and restores the display.
    if (length != clip->length() && length > 0)
        c->animationEdits().slotAnimationChangeClipLength(currentNodeId(), clip->title(), length);
}

void AnimationPropertiesWidget::slotClipTitleEdited()
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    const HlvPanoramaProjectSPtr p = project();
    HlvConfigPanoramaAnimationClip *clip = m_activeClip;
    if (m_noFeedback || !c || !p || !clip)
        return;
    const QString clipTitle = m_clipTitle->text();
    // This must come before the lookup below, which would find the clip itself under its unchanged
    // title.
    if (clipTitle == clip->title())
        return;
    const FhPanoramaNodeSPtr node = p->currentNode();
    // Clip titles have to be unique within the current node, so another node may use the same one.
    const bool taken = node && node->config() && node->config()->clipByTitle(clipTitle);
    if (taken || clipTitle.isEmpty()) {
        FhAsker::warning(tr("Warning"),
                         taken ? tr("Clip titles must be unique!") : tr("The clip title must not be empty!"));
        // The clip was not changed, so its stored title goes back into the field.
        m_clipTitle->setText(clip->title());
        return;
    }
    // The clip is found by node id and old title. Type and loop flag are passed on unchanged,
    // since the edit sets them along with the title.
    c->animationEdits().slotAnimationModifyClip(currentNodeId(), clip->title(), clipTitle,
                                                AnimationType(clip->animationType()), clip->loop());
}

void AnimationPropertiesWidget::slotLoopEdited()
{
    const QSharedPointer<FhPanoProjectController> c = controller();
    HlvConfigPanoramaAnimationClip *clip = m_activeClip;
    // Comparing with the clip keeps a checkbox change that already matches it from becoming an
    // edit.
    if (m_noFeedback || !c || !clip || m_loop->isChecked() == clip->loop())
        return;
    // The title is given as both old and new, so just the loop flag changes.
    c->animationEdits().slotAnimationModifyClip(currentNodeId(), clip->title(), clip->title(),
                                                AnimationType(clip->animationType()), m_loop->isChecked());
}

void AnimationPropertiesWidget::slotDurationEditingFinished()
{
    // Both parts have to be zero: 0 minutes with 0.1 seconds is a valid length of 1.
    if (m_minutes->text().toDouble() == 0 && QLocale().toDouble(m_seconds->cleanText()) == 0) {
        FhAsker::warning(tr("Warning"), tr("The clip duration cannot be 0."));
        // The clip still has its former length, which this puts back into both boxes.
        updateValues();
    }
}

void AnimationPropertiesWidget::slotAnimationSelected()
{
    const QString t = m_sequences->currentData().toString();
    // The controls follow the choice at once, also when updateValues returns early because no clip
    // is active.
    enableControls(t);
    m_sequenceTitle->setText(t);
    if (const HlvPanoramaProjectSPtr p = project()) {
        p->setActiveAnimation(t);
        // The former active element belongs to the sequence just left, so it is cleared after the
        // switch.
        p->setActiveAnimationSequenceClip(nullptr);
    }
}

void AnimationPropertiesWidget::enableControls(QString currAnim)
{
    m_remove->setEnabled(currAnim != kDefaultSequence);
    m_sequenceTitle->setEnabled(m_remove->isEnabled());
}

void AnimationPropertiesWidget::slotAddAnimation()
{
    bool ok = false;
    const QString title = FhAsker::getText(tr("Enter Sequence Title"), tr("Sequence Title:"), QString(), &ok);
    // A cancelled dialog returns without a message; an accepted but empty or duplicate title gets
    // the warning from checkSequenceTitle.
    if (!ok || !checkSequenceTitle(title))
        return;
    const QSharedPointer<FhPanoProjectController> c = controller();
    const HlvPanoramaProjectSPtr p = project();
    if (!c || !p)
        return;
    c->animationEdits().slotAnimationAddAnimation(title);
    // Made active after the edit has added it, since the project finds a sequence by title.
    p->setActiveAnimation(title);
}

void AnimationPropertiesWidget::slotRemoveAnimation()
{
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->animationEdits().slotAnimationRemoveAnimation(m_sequences->currentText());
}
