/*
 * Builds the strip above the animation tracks, with the clip selector and keyframe buttons on one
 * side and the zoom bar and ruler on the other. Clip and keyframe buttons don't change the
 * project's clips themselves: they check the request, ask the user where needed and emit a signal.
 * The zoom bar and ruler are kept in step through their signals, and scroll, scale and time
 * changes are passed on to listeners. Calls from outside set the same widgets, with signals
 * blocked where an echo would look like user input. The project is held weakly, so code that needs
 * it first takes a strong reference.
 */
#include "fhpropertiesheader2.h"

#include "fhanimationclip.h"
#include "fhasker.h"
#include "fhiconpixmap.h"
#include "fhpanoramanode.h"
#include "fhscalescrollbar2.h"
#include "fhsettings.h"
#include "fhtimeline2.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramainput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Fixed, untranslated titles, so a clip of either kind has the same title in every language.
// requestSpecialClip() compares them with the titles of the node's clips.
const QString flyInTitle = QStringLiteral("__FlyIn");
const QString videoPanoTitle = QStringLiteral("__VideoPano");
constexpr int headerHeight = 40;
constexpr int maxClipLength = 6000; // ten minutes

QImage arrowImage(const QWidget *widget, const QString &file)
{
    return iconPixmapFromFile(widget, file, QSize(16, 16)).toImage();
}

// Top-left corner below the middle of a button, in screen coordinates.
QPoint belowCentre(const QWidget *button)
{
    return button->mapToGlobal(QPoint(button->width() / 2, button->height()));
}
} // namespace

FhPropertiesHeader2::FhPropertiesHeader2(HlvPanoramaProjectSPtr project, QWidget *parent)
    : QWidget(parent), m_project(project)
{
    m_rightArrow = arrowImage(this, QStringLiteral(":/images/arrow_right.png"));
    m_rightArrowDisabled = arrowImage(this, QStringLiteral(":/images/arrow_right_disabled.png"));
    // Mirrored horizontally, so the left arrows need no image files of their own.
    m_leftArrow = m_rightArrow.mirrored(true, false);
    m_leftArrowDisabled = m_rightArrowDisabled.mirrored(true, false);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_controlPanel = new QWidget(this);
    auto *panel = new QHBoxLayout(m_controlPanel);
    m_clipSelector = new QComboBox(m_controlPanel);
    m_clipSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_clipSelector, &QComboBox::currentIndexChanged, this, &FhPropertiesHeader2::slotClipSelected);
    panel->addWidget(m_clipSelector);

    m_addButton = new QToolButton(m_controlPanel);
    m_addButton->setIcon(QIcon(QStringLiteral(":/images/actions/add.png")));
    // A short click adds a clip through the released signal, while holding the button down opens
    // the menu with the other kinds.
    m_addButton->setPopupMode(QToolButton::DelayedPopup);
    m_addButton->setToolTip(tr("Add/Duplicate Clip"));
    connect(m_addButton, &QToolButton::released, this, &FhPropertiesHeader2::addClip);
    auto *menu = new QMenu(m_addButton);
    QAction *add = new QAction(tr("Add Clip"), this);
    connect(add, &QAction::triggered, this, &FhPropertiesHeader2::addClip);
    m_flyInAction = new QAction(tr("Add Fly In Clip"), this);
    connect(m_flyInAction, &QAction::triggered, this, &FhPropertiesHeader2::slotFlyInClip);
    m_videoPanoAction = new QAction(tr("Add Video Panorama Clip"), this);
    connect(m_videoPanoAction, &QAction::triggered, this, &FhPropertiesHeader2::slotVideoPanoClip);
    m_duplicateAction = new QAction(tr("Duplicate Clip"), this);
    connect(m_duplicateAction, &QAction::triggered, this, &FhPropertiesHeader2::slotDuplicateClip);
    menu->addActions({add, m_flyInAction, m_videoPanoAction, m_duplicateAction});
    m_addButton->setMenu(menu);
    panel->addWidget(m_addButton);

    auto button = [this](const QString &icon, const QString &tip) {
        auto *b = new QPushButton(m_controlPanel);
        if (!icon.isEmpty())
            b->setIcon(QIcon(icon));
        b->setToolTip(tip);
        // In a dialog, an auto-default button could be pressed by Enter typed in another field.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    m_deleteButton = button(QStringLiteral(":/images/actions/remove.png"), tr("Delete Clip"));
    connect(m_deleteButton, &QPushButton::pressed, this, &FhPropertiesHeader2::slotRemoveClip);
    panel->addWidget(m_deleteButton);
    panel->addStretch();
    m_magicButton = button(QStringLiteral(":/images/keyframe_magic.png"), tr("Add Magic Keyframes (Enter)"));
    connect(m_magicButton, &QPushButton::pressed, this, &FhPropertiesHeader2::slotMagicKeyframesPressed);
    panel->addWidget(m_magicButton);
    m_magicSettingsButton = button(QStringLiteral(":/images/actions/tool.png"), tr("Magic Keyframes Settings"));
    connect(m_magicSettingsButton, &QPushButton::pressed, this, &FhPropertiesHeader2::slotMagicKeyframesSettings);
    panel->addWidget(m_magicSettingsButton);
    panel->addStretch();

    const QString arrowStyle = QStringLiteral("QPushButton{border: none; margin: 0px -5px;}");
    m_previousButton = button(QString(), QString());
    m_previousButton->setIcon(QIcon(QPixmap::fromImage(m_leftArrow)));
    m_previousButton->setFlat(true);
    m_previousButton->setStyleSheet(arrowStyle);
    connect(m_previousButton, &QPushButton::pressed, this, &FhPropertiesHeader2::slotPrevKeyframe);
    m_toggleButton = button(QStringLiteral(":/images/keyframe.png"), tr("Toggle Keyframes (Shift-Enter)"));
    connect(m_toggleButton, &QPushButton::pressed, this, &FhPropertiesHeader2::slotToggleKeyframe);
    m_nextButton = button(QString(), QString());
    m_nextButton->setIcon(QIcon(QPixmap::fromImage(m_rightArrow)));
    m_nextButton->setFlat(true);
    m_nextButton->setStyleSheet(arrowStyle);
    connect(m_nextButton, &QPushButton::pressed, this, &FhPropertiesHeader2::slotNextKeyframe);
    // A horizontal layout fills from the right in right-to-left mode, so adding the buttons in
    // reverse keeps the previous button, with its left arrow, on the left of the screen.
    if (QApplication::layoutDirection() == Qt::RightToLeft) {
        panel->addWidget(m_nextButton);
        panel->addWidget(m_toggleButton);
        panel->addWidget(m_previousButton);
    } else {
        panel->addWidget(m_previousButton);
        panel->addWidget(m_toggleButton);
        panel->addWidget(m_nextButton);
    }
    panel->addSpacing(19);
    panel->setContentsMargins(10, 3, 5, 3);
    m_controlPanel->setFixedWidth(m_columnWidth);
    outer->addWidget(m_controlPanel);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    m_zoomBar = new FhScaleScrollbar2(1, this);
    m_zoomBar->setShowCurrent(true);
    m_zoomBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_zoomBar, &FhScaleScrollbar2::positionChanged, this, &FhPropertiesHeader2::slotScrollPositionChanged);
    connect(m_zoomBar, &FhScaleScrollbar2::scaleChanged, this, &FhPropertiesHeader2::slotScrollScaleChanged);
    connect(m_zoomBar, &QWidget::customContextMenuRequested, this, &FhPropertiesHeader2::showTimelineContextMenu);
    m_ruler = new FhTimeline2(this);
    // The ruler drives the zoom bar directly here, while the bar reaches the ruler through this
    // class's slots, which also tell the listeners.
    connect(m_ruler, &FhTimeline2::scrollPositionChanged, m_zoomBar, &FhScaleScrollbar2::setPosition);
    connect(m_ruler, &FhTimeline2::dragPositionChanged, m_zoomBar, &FhScaleScrollbar2::setCurrent);
    connect(m_ruler, &FhTimeline2::dragPositionChanged, this, &FhPropertiesHeader2::slotDragPositionChanged);
    connect(m_ruler, &FhTimeline2::currentTimeChanged, this, &FhPropertiesHeader2::slotCurrentTimeChanged);
    connect(m_ruler, &FhTimeline2::signalSetDragMode, this, &FhPropertiesHeader2::slotSetDragMode);
    connect(m_ruler, &FhTimeline2::mouseDown, this, &FhPropertiesHeader2::slotTimelineMouseDown);
    right->addWidget(m_zoomBar);
    right->addWidget(m_ruler);
    outer->addLayout(right, 1);

    m_rightSpacer = new QLabel(this);
    m_rightSpacer->setFixedSize(0, 0);
    outer->addWidget(m_rightSpacer);

    setFixedHeight(headerHeight);
    // The signals below report later changes only, so the node that is current now has to be read
    // once by hand.
    setCurrentNode();
    if (project) {
        connect(project.data(), &HlvPanoramaProject::afterCurrentNodeChanged, this,
                &FhPropertiesHeader2::setCurrentNode);
        connect(project.data(), &HlvPanoramaProject::nodeInputReplaced, this, &FhPropertiesHeader2::setCurrentNode);
    }
}

FhPropertiesHeader2::~FhPropertiesHeader2() = default;

void FhPropertiesHeader2::setColumnWidth(int width)
{
    m_columnWidth = width;
    m_controlPanel->setFixedWidth(width);
    update();
}

FhPanoramaNodeSPtr FhPropertiesHeader2::currentNode() const
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    return project ? project->currentNode() : FhPanoramaNodeSPtr();
}

void FhPropertiesHeader2::warn(const QString &text)
{
    FhAsker::warning(tr("Warning"), text);
}

// ---- node and clip selector ------------------------------------------------------------------

void FhPropertiesHeader2::setCurrentNode()
{
    const FhPanoramaNodeSPtr node = currentNode();
    if (!node)
        return;
    HlvConfigPanorama *view = node->config();
    m_videoPanoAction->setVisible(view && view->input() && !view->input()->videoFile().isEmpty());
}

// Hides QWidget::update(), which is not virtual: a call through a QWidget pointer just repaints,
// while a call on this type also rebuilds the clip selector from the node's clips.
void FhPropertiesHeader2::update()
{
    const FhPanoramaNodeSPtr node = currentNode();
    if (node && node->config()) {
        const QString remembered = m_clipSelector->currentText();
        // Clearing and refilling changes the combo box's index, which would otherwise run
        // slotClipSelected() and announce clips nobody chose. The earlier title is selected again
        // afterwards, or nothing if it has gone.
        const QSignalBlocker blocker(m_clipSelector);
        m_clipSelector->clear();
        for (const HlvConfigPanoramaAnimationClip *c : node->config()->clips())
            m_clipSelector->addItem(c->title());
        m_clipSelector->setCurrentIndex(selectorIndexOf(remembered));
    }
    QWidget::update();
}

int FhPropertiesHeader2::selectorIndexOf(const QString &title) const
{
    for (int i = 0; i < m_clipSelector->count(); ++i) {
        if (m_clipSelector->itemText(i) == title)
            return i;
    }
    return -1;
}

// Shows the given clip without announcing a selection. A null clip turns off the clip and keyframe
// buttons and the ruler; a video panorama clip can still be deleted and stepped through, but takes
// no toggled or magic keyframes.
void FhPropertiesHeader2::setCurrentClip(FhAnimationClip *clip)
{
    m_currentClip = clip;
    const bool has = clip;
    const bool editable = clip && !clip->videoPano;
    m_deleteButton->setEnabled(has);
    m_previousButton->setEnabled(has);
    m_nextButton->setEnabled(has);
    m_magicButton->setEnabled(editable);
    m_toggleButton->setEnabled(editable);
    const QSignalBlocker blocker(m_clipSelector);
    if (clip) {
        int index = selectorIndexOf(clip->title);
        if (index < 0) {
            // A clip just created or renamed may not be listed yet. The refill restores the old
            // selection, so the index has to be looked up again.
            update();
            index = selectorIndexOf(clip->title);
        }
        m_clipSelector->setCurrentIndex(index);
        m_ruler->setEnabled(!clip->videoPanoWithoutKeyframes);
    } else {
        m_clipSelector->setCurrentIndex(-1);
        m_ruler->setEnabled(false);
    }
}

// Handles a choice made in the combo box; code that sets the index itself blocks the signal first.
// A non-null node implies a non-null project, as currentNode() gets the node from it.
void FhPropertiesHeader2::slotClipSelected()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    const FhPanoramaNodeSPtr node = currentNode();
    if (!node)
        return;
    const QString title = m_clipSelector->currentText();
    emit changeCurrentClip(title);
    if (HlvConfigPanoramaAnimationSequenceElement *e = project->activeAnimationSequenceClip()) {
        // Titles are unique within one node only, so both node and title must match for the
        // sequence element to stay active.
        if (e->nodeId() != node->nodeId() || e->clipTitle() != title)
            project->setActiveAnimationSequenceClip(nullptr);
    }
}

// ---- clip requests ---------------------------------------------------------------------------

void FhPropertiesHeader2::addClip()
{
    if (m_playing)
        return;
    const FhPanoramaNodeSPtr node = currentNode();
    if (!node)
        return;
    // Asks again after an empty or taken title, starting from a free suggestion each time, and
    // ends when the user cancels or a valid title has been sent out.
    for (;;) {
        FhAsker::TextRequest request{tr("Enter Clip Title"), tr("Clip Title:"), node->uniqueClipTitle(), {}, 0};
        request.position = belowCentre(m_addButton);
        QString title;
        if (!FhAsker::askText(request, title))
            return;
        if (title.isEmpty()) {
            warn(tr("The clip title must not be empty!"));
            continue;
        }
        if (!node->isClipTitleFree(title)) {
            warn(tr("Clip titles have to be unique!"));
            continue;
        }
        emit createClip(title, AnimationKeyframe, false, false);
        return;
    }
}

// Allows one clip of each special kind per node. A clip of that kind under another title blocks
// the request, and so does an ordinary clip that happens to use the reserved title.
void FhPropertiesHeader2::requestSpecialClip(const QString &title, bool videoPanoKind)
{
    if (m_playing)
        return;
    const FhPanoramaNodeSPtr node = currentNode();
    if (!node || !node->config())
        return;
    for (const HlvConfigPanoramaAnimationClip *c : node->config()->clips()) {
        if (c->title() == title || (videoPanoKind ? c->videoPano() : c->flyIn())) {
            warn(videoPanoKind ? tr("There is already a video panorama clip defined for the current node!")
                               : tr("There is already a Fly In clip defined for the current node!"));
            return;
        }
    }
    emit createClip(title, AnimationKeyframe, !videoPanoKind, videoPanoKind);
}

void FhPropertiesHeader2::slotFlyInClip()
{
    requestSpecialClip(flyInTitle, false);
}

void FhPropertiesHeader2::slotVideoPanoClip()
{
    requestSpecialClip(videoPanoTitle, true);
}

void FhPropertiesHeader2::slotDuplicateClip()
{
    if (m_playing || !m_currentClip)
        return;
    const FhPanoramaNodeSPtr node = currentNode();
    if (!node)
        return;
    QString title;
    // A copy of a special clip gets a neutral free title instead of one built on the reserved
    // name.
    if (m_currentClip->flyIn || m_currentClip->videoPano) {
        title = node->uniqueClipTitle();
    } else {
        // Tries numbers until a title is free: "Walk" gives "Walk-1", or "Walk-2" if that is
        // taken, and copying "Walk-1" gives "Walk-1-1".
        for (int n = 1;; ++n) {
            title = QStringLiteral("%1-%2").arg(m_currentClip->title).arg(n);
            if (node->isClipTitleFree(title))
                break;
        }
    }
    emit duplicateClip(m_currentClip->title, title);
}

// Goes by the title shown in the selector, which is empty when no clip is selected.
void FhPropertiesHeader2::slotRemoveClip()
{
    if (m_playing)
        return;
    if (!m_clipSelector->currentText().isEmpty())
        emit removeClip(m_clipSelector->currentText());
}

void FhPropertiesHeader2::slotMagicKeyframesPressed()
{
    if (!m_playing)
        emit magicKeyframes();
}

void FhPropertiesHeader2::slotMagicKeyframesSettings()
{
    QDialog dialog;
    dialog.setWindowTitle(tr("Magic Keyframes"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Speed:"), &dialog), 0, 0);
    auto *speed = new QDoubleSpinBox(&dialog);
    // The range keeps the speed above zero and also limits a stored value when it is loaded into
    // the box.
    speed->setRange(1, 360);
    speed->setDecimals(2);
    speed->setSuffix(QStringLiteral("%1/s").arg(QChar(0x00B0)));
    speed->setValue(FhSettings::value(FhSettingKeys::animation::magicspeed));
    grid->addWidget(speed, 0, 1);
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.move(belowCentre(m_magicSettingsButton));
    // The setting is written on OK alone, so cancelling keeps the previous speed.
    if (dialog.exec() == QDialog::Accepted)
        FhSettings::setValue(FhSettingKeys::animation::magicspeed, speed->value());
}

// ---- ruler and zoom bar ----------------------------------------------------------------------

void FhPropertiesHeader2::setAnimLength(int length)
{
    m_clipLength = std::clamp(length, 0, maxClipLength);
    m_ruler->setLength(m_clipLength);
}

void FhPropertiesHeader2::setCurrentTime(int time)
{
    m_currentTime = time;
    m_ruler->setCurrentTime(time);
    // The bar takes a percentage of the clip: time 50 in a clip of 200 gives 25. An empty clip
    // gives 0 rather than a division by zero.
    m_zoomBar->setCurrent(m_clipLength > 0 ? float(time) / m_clipLength * 100.0f : 0.0f);
}

// Follows a play head moved elsewhere, given in percent. The ruler's dragPositionChanged is wired
// to slotDragPositionChanged(), so without the blockers such a move could come back as a drag by
// the user.
void FhPropertiesHeader2::setDragPosition(float position)
{
    const QSignalBlocker rulerBlocker(m_ruler);
    const QSignalBlocker barBlocker(m_zoomBar);
    m_ruler->setPlayheadPercent(position);
    m_zoomBar->setCurrent(position);
}

void FhPropertiesHeader2::setTimelinePosition(float position)
{
    m_zoomBar->setPosition(position);
}

void FhPropertiesHeader2::slotScrollPositionChanged(float pos)
{
    m_ruler->setScrollPosition(pos);
    emit scrollPositionChanged(pos);
}

void FhPropertiesHeader2::slotScrollScaleChanged(float scale)
{
    m_ruler->setScale(scale);
    emit scrollScaleChanged(scale);
}

// The ruler already shows this time, so it is stored and passed on without being set there again.
void FhPropertiesHeader2::slotCurrentTimeChanged(int time)
{
    m_currentTime = time;
    emit currentTimeChanged(time);
}

// Sets the bar, the ruler and the listeners one by one, so the result does not rest on a setter
// emitting its change signal.
void FhPropertiesHeader2::resetTimeline()
{
    m_zoomBar->setPosition(0);
    m_ruler->setScrollPosition(0);
    emit scrollPositionChanged(0);
    m_zoomBar->setScale(100);
    m_ruler->setScale(100);
    emit scrollScaleChanged(100);
}

void FhPropertiesHeader2::showTimelineContextMenu(QPoint pos)
{
    if (!m_project.toStrongRef() || !m_currentClip)
        return;
    QMenu menu;
    QAction *reset = menu.addAction(tr("Reset Timeline"));
    // Trimming is not offered for a video panorama clip, and trim is then null.
    QAction *trim = m_currentClip->videoPano ? nullptr : menu.addAction(tr("Trim Timeline to Last Keyframe"));
    QAction *chosen = menu.exec(m_zoomBar->mapToGlobal(pos));
    // Must come before the comparison with trim: a dismissed menu returns null, which would equal
    // a null trim and be taken as that choice.
    if (!chosen)
        return;
    if (chosen == reset) {
        resetTimeline();
        return;
    }
    if (chosen != trim || !m_currentClip->node || !m_currentClip->node->config())
        return;
    const HlvConfigPanoramaAnimationClip *view = m_currentClip->node->config()->clipByTitle(m_currentClip->title);
    int length = 0;
    if (view) {
        // Takes the largest time, so the keyframes need not be in order.
        for (const HlvConfigPanoramaAnimationKeyframe *k : view->keyframes())
            length = std::max(length, k->time());
    }
    // A clip with no keyframes, or with all of them at time 0, gets 100 tenths of a second instead
    // of an empty timeline.
    if (length == 0)
        length = 100;
    m_clipLength = length;
    m_ruler->setLength(length);
    emit animLengthChanged(length);
    // A play head beyond the new end is pulled back to it: at time 80 with the clip trimmed to 50,
    // it moves to 50 and the bar to 100 percent.
    if (m_currentTime > length) {
        m_currentTime = length;
        m_ruler->setCurrentTime(length);
        m_zoomBar->setCurrent(100);
        emit currentTimeChanged(length);
    }
}

// Draws the separators around the button column, the zoom bar and the ruler, using the same column
// width as the panel so that they line up. The column is on the right in right-to-left mode, so
// its line is measured from the right edge there.
void FhPropertiesHeader2::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::lightGray);
    const int w = width();
    const int h = height();
    const int c = m_columnWidth;
    const int s = m_rightSpacer->width();
    const int z = m_zoomBar->height();
    if (layoutDirection() == Qt::RightToLeft) {
        p.drawLine(0, 0, w - s, 0);
        p.drawLine(0, 0, 0, h);
        p.drawLine(1, 0, 1, h);
        p.drawLine(w - c - 1, 0, w - c - 1, h);
        p.drawLine(0, z, w - c, z);
    } else {
        p.drawLine(0, 0, w - s, 0);
        p.drawLine(0, 0, 0, h);
        p.drawLine(c, 0, c, h);
        p.drawLine(w - s, 0, w - s, h);
        p.drawLine(c, z, w - s - 1, z);
    }
    // The last visible pixel row is h - 1; a line at h would fall outside the widget.
    p.drawLine(0, h - 1, w, h - 1);
}
