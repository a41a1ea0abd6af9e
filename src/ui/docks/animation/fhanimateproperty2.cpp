#include "fhanimateproperty2.h"

#include "dockwidgetanimation.h"
#include "fhanimateadditionalpainter.h"
#include "fhanimationkeyframecurve.h"
#include "fhanimatehotspotheaderpainter.h"
#include "fhasker.h"
#include "fhenterspinbox.h"
#include "fhiconlabels.h"
#include "fhiconpixmap.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhscalescrollbar2.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>
#include <QTransform>
#include <QVBoxLayout>

// ---- base row --------------------------------------------------------------------------------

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

void FhAnimateProperty2::loadArrows()
{
    const QSize size(16, 16);
    m_arrowNext = iconPixmapFromFile(this, QStringLiteral(":/images/arrow_right.png"), size).toImage();
    if (m_arrowNext.isNull())
        return;
    m_arrowPrevious = m_arrowNext.mirrored(true, false);
    const QImage turned = m_arrowNext.transformed(QTransform().rotate(90));
    m_arrowExpanded = turned;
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
    pixmap.setDevicePixelRatio(arrow.devicePixelRatio());
    button->setText(QString());
    button->setIcon(QIcon(pixmap));
    button->setIconSize(QSize(16, 16));
}

void FhAnimateProperty2::showCollapseArrow(bool collapse)
{
    if (collapse)
        setArrow(m_collapseButton, m_arrowCollapsed,
                 layoutDirection() == Qt::RightToLeft ? QStringLiteral("\u25c2") : QStringLiteral("\u25b8"));
    else
        setArrow(m_collapseButton, m_arrowExpanded, QStringLiteral("\u25be"));
}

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
    m_headerWidth = width;
    m_header->setFixedWidth(width);
}

void FhAnimateProperty2::update()
{
    m_warning->setVisible(m_dock && m_dock->isTrackClipped(keyframeProperty));
    QWidget::update();
}

void FhAnimateProperty2::slotPrevKeyframe()
{
    if (!clip)
        return;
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
    clip->createKeyframe(new FhKeyframe(k));
}

void FhAnimateProperty2::slotTryCollapsePanel()
{
    emit signalTryCollapsePanel(!collapsed);
}

void FhAnimateProperty2::hideScrollBar()
{
    m_scrollBar->hide();
    m_spacer->show();
}

void FhAnimateProperty2::toggleCollapsed()
{
    const bool collapse = !collapsed;
    for (int i = 0; i < m_buttonBox->count(); ++i) {
        QWidget *w = m_buttonBox->itemAt(i)->widget();
        if (w && w != m_spacer)
            w->setVisible(!collapse);
    }
    m_scrollBar->setVisible(!collapse);
    m_placeholder->setVisible(collapse);
    setMaximumHeight(collapse ? m_toggleButton->sizeHint().height() + 20 : 1000);
    showCollapseArrow(collapse);
    emit signalCollapsePanel(collapse);
    collapsed = collapse;
}

void FhAnimateProperty2::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::lightGray);
    p.drawLine(0, height() - 1, width(), height() - 1);
    p.drawLine(0, 0, 0, height());
    const int x = layoutDirection() == Qt::RightToLeft ? width() - m_headerWidth : m_headerWidth;
    p.drawLine(x, 0, x, height());
}

// ---- graph row -------------------------------------------------------------------------------

void FhAnimatePropertyGraph2::initGraph(const QString &id, int type)
{
    trackId = id;
    variableType = type;
    auto *painter = new FhAnimateGraphPainter2(m_dock, this);
    if (!id.isEmpty()) {
        painter->trackId = id;
        painter->variableType = type;
    }
    m_spinBox = new FhEnterSpinBox(m_header);
    m_spinBox->setDecimals(2);
    m_spinBox->setRange(-3600, 3600);
    m_buttonBox->insertWidget(0, m_spinBox);
    connect(m_spinBox, &QDoubleSpinBox::valueChanged, this, &FhAnimatePropertyGraph2::slotValueChanged);
    connect(m_spinBox, &FhEnterSpinBox::valueConfirmed, this, &FhAnimatePropertyGraph2::slotValueConfirmed);
    connect(painter, &FhAnimatePainter2::setKeyframeAtTime, this, &FhAnimateProperty2::slotSetKeyframeAtTime);
    connect(painter, &FhAnimateGraphPainter2::fitGraph, this, &FhAnimatePropertyGraph2::fitGraph);
    connect(m_scrollBar, &FhScaleScrollbar2::scaleChanged, painter, &FhAnimateGraphPainter2::setVertScale);
    connect(m_scrollBar, &FhScaleScrollbar2::positionChanged, painter, &FhAnimateGraphPainter2::setVertPosition);
    m_scrollBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_scrollBar, &QWidget::customContextMenuRequested, this,
            &FhAnimatePropertyGraph2::showScrollbarContextMenu);
    connect(painter, &FhAnimateGraphPainter2::requestVScroll, m_scrollBar, &FhScaleScrollbar2::setPosition);
    setPainter(painter);
}

void FhAnimatePropertyGraph2::showScrollbarContextMenu(const QPoint &point)
{
    QMenu menu(this);
    QAction *reset = menu.addAction(tr("Reset Scrollbar"));
    QAction *fit = menu.addAction(tr("Fit Graph"));
    QAction *chosen = menu.exec(m_scrollBar->mapToGlobal(point));
    if (chosen == fit) {
        fitGraph(true);
    } else if (chosen == reset) {
        graphPainter()->rangeMin = defaultMin;
        graphPainter()->rangeMax = defaultMax;
        m_scrollBar->setScale(100);
        graphPainter()->update();
    }
}

void FhAnimatePropertyGraph2::setMinValue(int value, int limit)
{
    defaultMin = value;
    graphPainter()->rangeMin = value;
    graphPainter()->lowestValue = limit;
    m_spinBox->setMinimum(limit);
}

void FhAnimatePropertyGraph2::setMaxValue(int value, int limit)
{
    defaultMax = value;
    graphPainter()->rangeMax = value;
    graphPainter()->highestValue = limit;
    m_spinBox->setMaximum(limit);
}

void FhAnimatePropertyGraph2::setUnit(const QString &suffix)
{
    graphPainter()->unitSuffix = suffix;
    m_spinBox->setSuffix(suffix);
}

void FhAnimatePropertyGraph2::setValue(double v)
{
    const QSignalBlocker blocker(m_spinBox);
    m_spinBox->setValue(v);
    if (variableType == 3)
        slotValueChanged(v);
}

double FhAnimatePropertyGraph2::value() const
{
    return m_spinBox->value();
}

void FhAnimatePropertyGraph2::slotToggleKeyframe()
{
    if (playing || !clip)
        return;
    FhKeyframe *k = clip->keyframeAt(KeyframeProperty(keyframeProperty), currentTime, trackId);
    if (k && qAbs(k->value - m_spinBox->value()) < 0.1)
        clip->deleteKeyframeAtTime(currentTime, KeyframeProperty(keyframeProperty), trackId);
    else
        createModifyKeyframe();
}

void FhAnimatePropertyGraph2::createModifyKeyframe()
{
    if (!clip)
        return;
    FhKeyframe k;
    k.clipTitle = clip->title;
    k.property = keyframeProperty;
    k.time = currentTime;
    k.additionalTrackId = trackId;
    k.value = m_spinBox->value();
    FhKeyframe *existing = clip->keyframeAt(KeyframeProperty(keyframeProperty), currentTime, trackId);
    k.type = existing ? existing->type : 2;
    clip->createKeyframe(new FhKeyframe(k));
    fitGraph(false);
}

void FhAnimatePropertyGraph2::slotValueConfirmed()
{
    if (!playing)
        createModifyKeyframe();
}

void FhAnimatePropertyGraph2::slotValueChanged(double v)
{
    if (variableType != 3) {
        emit valueChanged(v);
        return;
    }
    const QStringList parts = trackId.split(QLatin1Char('|'));
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (parts.size() != 2 || !project || !project->currentNode())
        return;
    for (FhPanoramaElement *e : project->currentNode()->elements()) {
        auto *hs = dynamic_cast<FhPanoramaElementPointHotspot *>(e);
        if (!hs || hs->id() != parts.at(0))
            continue;
        if (parts.at(1) == QLatin1String("pan"))
            hs->setPan(v);
        else
            hs->setTilt(v);
    }
}

void FhAnimatePropertyGraph2::fitGraph(bool shrink)
{
    FhAnimateGraphPainter2 *g = graphPainter();
    m_scrollBar->setScale(100);
    m_scrollBar->setPosition(0);
    FhKeyframeTrack *t = clip ? clip->track(KeyframeProperty(keyframeProperty), trackId) : nullptr;
    if (!t || t->size() < 2) {
        g->update();
        return;
    }
    double lo = 10000;
    double hi = -10000;
    for (const FhKeyframe *k : std::as_const(*t)) {
        lo = qMin(lo, k->value);
        hi = qMax(hi, k->value);
        if (k->hasBezierType()) {
            lo = qMin(lo, k->inValue);
            hi = qMax(hi, k->inValue);
            if (!k->isLast) {
                lo = qMin(lo, k->outValue);
                hi = qMax(hi, k->outValue);
            }
        }
    }
    const int h = height() - 24;
    const int r = int(hi - lo);
    int s = 720;
    for (int step : {5, 10, 30, 60, 90, 180, 360}) {
        if (r <= 0 || double(h) / (double(r) / step) >= 20) {
            s = step;
            break;
        }
    }
    int low = int(lo) - (int(lo) % s);
    if (lo <= 0)
        low -= s;
    int high = int(hi) - (int(hi) % s);
    if (hi > 0)
        high += s;
    if (shrink) {
        g->rangeMin = low;
        g->rangeMax = high;
    } else {
        g->rangeMin = qMin(low, g->rangeMin);
        g->rangeMax = qMax(g->rangeMax, high);
    }
    g->update();
}

// ---- projection row --------------------------------------------------------------------------

FhAnimatePropertyProjection2::FhAnimatePropertyProjection2(const QString &title, HlvPanoramaProjectSPtr project,
                                                           DockWidgetAnimation *dock, QWidget *parent)
    : FhAnimateProperty2(title, project, dock, parent)
{
    keyframeProperty = 3;
    auto *painter = new FhAnimateProjectionPainter2(dock, this);
    m_collapseButton->hide();
    hideScrollBar();
    setPainter(painter);
    connect(painter, &FhAnimateProjectionPainter2::setKeyframeAtTime, this,
            &FhAnimatePropertyProjection2::slotSetKeyframeAtTime);
    setMaximumHeight(40);
    m_header->setMinimumHeight(0);
}

void FhAnimatePropertyProjection2::slotToggleKeyframe()
{
    if (playing || !clip)
        return;
    if (clip->keyframeAt(KeyframePropertyProjection, currentTime)) {
        clip->deleteKeyframeAtTime(currentTime, KeyframePropertyProjection, QString());
        return;
    }
    int projection = 4;
    double transition = 10;
    if (projectionPainter()->editProjectionValue(-1, -1, &projection, &transition, true))
        slotSetKeyframeAtTime(currentTime, projection, transition);
}

void FhAnimatePropertyProjection2::slotSetKeyframeAtTime(int time, double value, double transitionTime)
{
    if (playing || !clip)
        return;
    if (FhKeyframeTrack *t = clip->track(KeyframePropertyProjection)) {
        for (const FhKeyframe *k : std::as_const(*t)) {
            if (time < k->time && k->time < time + transitionTime) {
                FhAsker::warning(tr("Warning"),
                                 tr("The keyframe cannot be created because its transition time would overlap the "
                                    "next keyframe."));
                return;
            }
        }
    }
    FhKeyframe k;
    k.clipTitle = clip->title;
    k.property = 3;
    k.time = time;
    k.type = 0;
    k.value = value;
    k.transitionTime = transitionTime;
    clip->createKeyframe(new FhKeyframe(k));
}

// ---- additional row --------------------------------------------------------------------------

FhAnimatePropertyAdditional::FhAnimatePropertyAdditional(const QString &title, HlvPanoramaProjectSPtr project,
                                                         DockWidgetAnimation *dock, const QString &id, int type,
                                                         QWidget *parent)
    : FhAnimateProperty2(title, project, dock, parent)
{
    keyframeProperty = 4;
    trackId = id;
    variableType = type;
    auto *painter = new FhAnimateAdditionalPainter(dock, this);
    painter->trackId = id;
    painter->variableType = type;
    m_collapseButton->hide();
    hideScrollBar();
    if (type == 1) {
        m_number = new QDoubleSpinBox(m_header);
        m_number->setRange(-99999999.99, 99999999.99);
        m_number->setDecimals(2);
        m_buttonBox->insertWidget(0, m_number);
    } else if (type == 2) {
        m_boolean = new QComboBox(m_header);
        m_boolean->addItem(tr("true"), QStringLiteral("true"));
        m_boolean->addItem(tr("false"), QStringLiteral("false"));
        m_buttonBox->insertWidget(0, m_boolean);
    } else if (type == 0) {
        m_text = new QPlainTextEdit(m_header);
        m_text->hide();
        m_line = new QLineEdit(m_header);
        m_buttonBox->insertWidget(0, m_text);
        m_buttonBox->insertWidget(0, m_line);
    }
    setPainter(painter);
    connect(painter, &FhAnimateAdditionalPainter::setKeyframeAtTime, this,
            &FhAnimatePropertyAdditional::slotSetKeyframeAtTime);
}

void FhAnimatePropertyAdditional::showValue(const FhKeyframe *k)
{
    if (!k)
        return;
    if (m_number) {
        const QSignalBlocker b(m_number);
        m_number->setValue(k->value);
    } else if (m_boolean) {
        const QSignalBlocker b(m_boolean);
        m_boolean->setCurrentIndex(qMax(0, m_boolean->findData(k->valueString)));
    } else if (m_line && !m_line->hasFocus() && !m_text->hasFocus()) {
        m_line->setText(k->valueString);
        m_text->setPlainText(k->valueString);
    }
}

void FhAnimatePropertyAdditional::slotToggleKeyframe()
{
    if (playing || !clip)
        return;
    bool deleted = false;
    while (FhKeyframe *k = clip->keyframeAt(KeyframePropertyAdditional, currentTime, trackId)) {
        if (k->additionalTrackId != trackId)
            break;
        clip->deleteKeyframeAtTime(currentTime, KeyframePropertyAdditional, trackId);
        deleted = true;
        if (clip->keyframeAt(KeyframePropertyAdditional, currentTime, trackId) == k)
            break;
    }
    if (deleted)
        return;
    FhKeyframe k;
    k.clipTitle = clip->title;
    k.property = 4;
    k.time = currentTime;
    k.type = 3;
    k.additionalTrackId = trackId;
    if (m_number)
        k.value = m_number->value();
    if (m_line)
        k.valueString = m_line->isVisible() ? m_line->text() : m_text->toPlainText();
    else if (m_boolean)
        k.valueString = m_boolean->currentData().toString();
    clip->createKeyframe(new FhKeyframe(k));
}

void FhAnimatePropertyAdditional::slotSetKeyframeAtTime(int time, double value, QString valueString)
{
    if (playing || !clip)
        return;
    FhKeyframe k;
    k.clipTitle = clip->title;
    k.property = 4;
    k.time = time;
    k.type = 3;
    k.value = value;
    k.valueString = valueString;
    k.additionalTrackId = trackId;
    clip->createKeyframe(new FhKeyframe(k));
}

bool FhAnimatePropertyAdditional::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        if (help->pos().x() < m_headerWidth) {
            QToolTip::showText(help->globalPos(), tr("Skin Variable Name: %1").arg(trackId), this);
            return true;
        }
    }
    return QWidget::event(e);
}

void FhAnimatePropertyAdditional::keyPressEvent(QKeyEvent *e)
{
    if ((m_line && m_line->hasFocus()) || (m_text && m_text->hasFocus()))
        e->accept();
    else
        e->ignore();
}

void FhAnimatePropertyAdditional::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_line && m_text && !collapsed) {
        m_line->setVisible(height() <= 100);
        m_text->setVisible(height() > 100);
    }
}

// ---- hotspot header --------------------------------------------------------------------------

FhAnimateHotspotHeader::FhAnimateHotspotHeader(const QString &hotspotId,
                                               QSharedPointer<FhPanoProjectController> controller,
                                               DockWidgetAnimation *dock, QWidget *parent)
    : FhAnimateProperty2(QStringLiteral("%1:").arg(hotspotId), controller ? controller->project() : nullptr, dock,
                         parent)
    , m_controller(controller)
{
    keyframeProperty = 4;
    trackId = hotspotId;
    variableType = 3;
    setPainter(new FhAnimateHotspotHeaderPainter(dock, this));
    hideScrollBar();
    setMaximumHeight(40);
    m_header->setMinimumHeight(0);
}

void FhAnimateHotspotHeader::toggleCollapsed()
{
    collapsed = !collapsed;
    if (panRow)
        panRow->setVisible(!collapsed);
    if (tiltRow)
        tiltRow->setVisible(!collapsed);
    showCollapseArrow(collapsed);
}

void FhAnimateHotspotHeader::slotToggleKeyframe()
{
    emit hotspotKeyframes(trackId);
}

void FhAnimateHotspotHeader::slotNextKeyframe()
{
    if (!clip)
        return;
    FhKeyframe *a = clip->findNextKeyframe(KeyframePropertyAdditional, currentTime, trackId + QStringLiteral("|pan"));
    FhKeyframe *b = clip->findNextKeyframe(KeyframePropertyAdditional, currentTime, trackId + QStringLiteral("|tilt"));
    FhKeyframe *k = !a ? b : (!b ? a : (a->time <= b->time ? a : b));
    if (k)
        emit changeCurrentTime(k->time);
}

void FhAnimateHotspotHeader::slotPrevKeyframe()
{
    if (!clip)
        return;
    FhKeyframe *a =
        clip->findPreviousKeyframe(KeyframePropertyAdditional, currentTime, trackId + QStringLiteral("|pan"));
    FhKeyframe *b =
        clip->findPreviousKeyframe(KeyframePropertyAdditional, currentTime, trackId + QStringLiteral("|tilt"));
    FhKeyframe *k = !a ? b : (!b ? a : (a->time >= b->time ? a : b));
    if (k)
        emit changeCurrentTime(k->time);
}
