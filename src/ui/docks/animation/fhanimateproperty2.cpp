/*
 * Builds one track row, a fixed-width header with title, warning and buttons, and joins it to a
 * painter that setPainter() puts beside it. User actions mostly leave as signals: the arrow
 * buttons ask the clip for a neighbouring keyframe and emit its time, and the collapse button
 * emits the state it wants. The folding itself is done by toggleCollapsed(), which tells the
 * painter through signalCollapsePanel, so the painter must be attached first to hear of it. The
 * clip, current time, playing flag, property and track id are read by these methods but not
 * assigned in them.
 */
#include "fhanimateproperty2.h"

#include "dockwidgetanimation.h"
#include "fhanimatehotspotheaderpainter.h"
#include "fhiconlabels.h"
#include "fhiconpixmap.h"
#include "fhpanoprojectcontroller.h"
#include "fhscalescrollbar2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTransform>
#include <QVBoxLayout>

FhAnimateProperty2::FhAnimateProperty2(const QString &title, HlvPanoramaProjectSPtr project, DockWidgetAnimation *dock,
                                       QWidget *parent)
    : QWidget(parent)
    , m_project(project)
    , m_dock(dock)
    , m_title(title)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_header = new QWidget(this);
    m_header->setFixedWidth(150);
    m_header->setMinimumHeight(50);
    m_layout->addWidget(m_header);
    auto *headerBox = new QHBoxLayout(m_header);
    headerBox->setContentsMargins(10, 10, 0, 0);
    auto *column = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    column->addStretch();
    headerBox->addLayout(column);
    m_scrollBar = new FhScaleScrollbar2(2, m_header);
    headerBox->addWidget(m_scrollBar);
    // Holds the zoom bar's place while a collapsed row hides it.
    m_placeholder = new QLabel(m_header);
    m_placeholder->setFixedWidth(m_scrollBar->minimumWidth());
    m_placeholder->hide();
    headerBox->addWidget(m_placeholder);

    m_collapseButton = new QPushButton(m_header);
    m_collapseButton->setFlat(true);
    m_collapseButton->setStyleSheet(QStringLiteral("QPushButton{border: none; margin: 0px;}"));
    // Must run before the first showCollapseArrow() or setArrow() call below, because a null image
    // makes them fall back to text.
    loadArrows();
    showCollapseArrow(false);
    connect(m_collapseButton, &QPushButton::pressed, this, &FhAnimateProperty2::slotTryCollapsePanel);
    row->addWidget(m_collapseButton, 0, Qt::AlignTop);
    m_titleLabel = new QLabel(title, m_header);
    row->addWidget(m_titleLabel, 0, Qt::AlignTop);
    m_warning = new FhWarningIcon(tr("Parts of this animation track are outside the viewing limits!"), QString(),
                                  m_header);
    m_warning->hide();
    row->addWidget(m_warning, 0, Qt::AlignTop);
    row->addStretch();
    m_buttonBox = new QHBoxLayout;
    m_buttonBox->setContentsMargins(0, 0, 0, 1);
    m_buttonBox->addSpacing(10);
    m_previousButton = new QPushButton(m_header);
    m_toggleButton = new QPushButton(QIcon(QStringLiteral(":/images/keyframe.png")), QString(), m_header);
    m_toggleButton->setToolTip(tr("Toggle Keyframe"));
    m_nextButton = new QPushButton(m_header);
    for (QPushButton *b : {m_previousButton, m_nextButton}) {
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("QPushButton{border: none; margin: 0px -5px;}"));
    }
    setArrow(m_previousButton, m_arrowPrevious, QStringLiteral("\u25c2"));
    setArrow(m_nextButton, m_arrowNext, QStringLiteral("\u25b8"));
    for (QPushButton *b : {m_previousButton, m_toggleButton, m_nextButton}) {
        // Inside a dialog, an auto-default button could be triggered by the Enter key; these
        // should react to a direct press.
        b->setAutoDefault(false);
        b->setDefault(false);
        m_buttonBox->addWidget(b);
    }
    // Rows without a zoom bar keep their buttons aligned with the value rows.
    m_spacer = new QLabel(m_header);
    m_spacer->setMinimumWidth(m_scrollBar->minimumWidth());
    m_spacer->hide();
    m_buttonBox->addWidget(m_spacer);
    row->addLayout(m_buttonBox);
    connect(m_previousButton, &QPushButton::pressed, this, &FhAnimateProperty2::slotPrevKeyframe);
    connect(m_toggleButton, &QPushButton::pressed, this, &FhAnimateProperty2::slotToggleKeyframe);
    connect(m_nextButton, &QPushButton::pressed, this, &FhAnimateProperty2::slotNextKeyframe);
}

// Derives all four arrows from one right-pointing image: mirrored it points left, turned by 90
// degrees it points down. If loading fails, the method returns early and the other three stay null
// too, so the buttons all use characters.
void FhAnimateProperty2::loadArrows()
{
    const QSize size(16, 16);
    m_arrowNext = iconPixmapFromFile(this, QStringLiteral(":/images/arrow_right.png"), size).toImage();
    if (m_arrowNext.isNull())
        return;
    m_arrowPrevious = m_arrowNext.mirrored(true, false);
    const QImage turned = m_arrowNext.transformed(QTransform().rotate(90));
    m_arrowExpanded = turned;
    // In a right-to-left layout a collapsed row points left: right turned by 90 degrees is down,
    // and by another 90 is left.
    m_arrowCollapsed = layoutDirection() == Qt::RightToLeft ? turned.transformed(QTransform().rotate(90))
                                                            : m_arrowNext;
}

void FhAnimateProperty2::setArrow(QPushButton *button, const QImage &arrow, const QString &glyph)
{
    // Without the image a plain arrow character does the job.
    if (arrow.isNull()) {
        button->setIcon(QIcon());
        button->setText(glyph);
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(arrow);
    // Keeps the logical size on high-density screens: 32 pixels at ratio 2 count as 16, matching
    // the icon size set below.
    pixmap.setDevicePixelRatio(arrow.devicePixelRatio());
    // Clears a character set by an earlier call, so that the button does not show both text and
    // image.
    button->setText(QString());
    button->setIcon(QIcon(pixmap));
    button->setIconSize(QSize(16, 16));
}

// Draws the state passed in and does not read the collapsed field, which toggleCollapsed() updates
// only after this call.
void FhAnimateProperty2::showCollapseArrow(bool collapse)
{
    if (collapse)
        setArrow(m_collapseButton, m_arrowCollapsed,
                 layoutDirection() == Qt::RightToLeft ? QStringLiteral("\u25c2") : QStringLiteral("\u25b8"));
    else
        setArrow(m_collapseButton, m_arrowExpanded, QStringLiteral("\u25be"));
}

// The header's width is fixed, so stretch 1 gives the painter the remaining width. The layout also
// makes the painter a child of this row. Call it once per row: nothing here takes out an earlier
// painter.
void FhAnimateProperty2::setPainter(FhAnimatePainter2 *painter)
{
    m_painter = painter;
    m_layout->addWidget(painter, 1);
    connect(this, &FhAnimateProperty2::signalCollapsePanel, painter, &FhAnimatePainter2::slotCollapsePanel);
    connect(painter, &FhAnimatePainter2::requestHScroll, this, &FhAnimateProperty2::requestHScroll);
    connect(painter, &FhAnimatePainter2::requestHExpand, this, &FhAnimateProperty2::requestHExpand);
    connect(painter, &FhAnimatePainter2::smoothKeyframes, this, &FhAnimateProperty2::slotSmoothKeyframes);
}

void FhAnimateProperty2::setHeaderWidth(int width)
{
    // paintEvent() draws the dividing line from this stored width, so it has to change together
    // with the widget's real width.
    m_headerWidth = width;
    m_header->setFixedWidth(width);
}

void FhAnimateProperty2::update()
{
    // Without a dock the warning stays hidden. The result depends on keyframeProperty, so call
    // update() again after changing it.
    m_warning->setVisible(m_dock && m_dock->isTrackClipped(keyframeProperty));
    QWidget::update();
}

void FhAnimateProperty2::slotPrevKeyframe()
{
    if (!clip)
        return;
    // A null result means there is no keyframe to jump to, and nothing is emitted. The row's own
    // currentTime is not touched here; listeners get the new time through the signal.
    if (FhKeyframe *k = clip->findPreviousKeyframe(KeyframeProperty(keyframeProperty), currentTime, trackId))
        emit changeCurrentTime(k->time);
}

void FhAnimateProperty2::slotNextKeyframe()
{
    if (!clip)
        return;
    if (FhKeyframe *k = clip->findNextKeyframe(KeyframeProperty(keyframeProperty), currentTime, trackId))
        emit changeCurrentTime(k->time);
}

// Does nothing during playback or without a clip. The time is passed on unchecked, and whether a
// keyframe already exists there is left to createKeyframe().
void FhAnimateProperty2::slotSetKeyframeAtTime(int time, double value)
{
    if (playing || !clip)
        return;
    FhKeyframe k;
    k.clipTitle = clip->title;
    k.property = keyframeProperty;
    k.time = time;
    k.type = 2;
    k.value = value;
    k.additionalTrackId = trackId;
    // The local object is just a template; the clip receives a heap copy, to which this method
    // keeps no pointer.
    clip->createKeyframe(new FhKeyframe(k));
}

void FhAnimateProperty2::slotTryCollapsePanel()
{
    emit signalTryCollapsePanel(!collapsed);
}

void FhAnimateProperty2::hideScrollBar()
{
    // The spacer has the zoom bar's minimum width and takes over its space at the end of the
    // button row.
    m_scrollBar->hide();
    m_spacer->show();
}

void FhAnimateProperty2::toggleCollapsed()
{
    const bool collapse = !collapsed;
    for (int i = 0; i < m_buttonBox->count(); ++i) {
        QWidget *w = m_buttonBox->itemAt(i)->widget();
        // The box starts with a plain spacing item, whose widget() is null. m_spacer is skipped
        // because its visibility belongs to hideScrollBar().
        if (w && w != m_spacer)
            w->setVisible(!collapse);
    }
    m_scrollBar->setVisible(!collapse);
    m_placeholder->setVisible(collapse);
    // Collapsed, the row is capped at the toggle button's height plus 20, so a hint of 24 gives 44
    // pixels. The hint can still be read although the button has just been hidden.
    setMaximumHeight(collapse ? m_toggleButton->sizeHint().height() + 20 : 1000);
    showCollapseArrow(collapse);
    // Sent before the field changes: a directly connected slot that reads collapsed still sees the
    // old state and must use the argument.
    emit signalCollapsePanel(collapse);
    collapsed = collapse;
}

void FhAnimateProperty2::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::lightGray);
    p.drawLine(0, height() - 1, width(), height() - 1);
    p.drawLine(0, 0, 0, height());
    // The header sits on the right in right-to-left layouts. With width 600 and header 150 the
    // line is at 450 there, and at 150 otherwise.
    const int x = layoutDirection() == Qt::RightToLeft ? width() - m_headerWidth : m_headerWidth;
    p.drawLine(x, 0, x, height());
}
