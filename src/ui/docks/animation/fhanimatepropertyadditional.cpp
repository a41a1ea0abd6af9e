/*
 * Edits a track whose keyframes carry a number or a string, through an editor chosen once from the
 * variable type. Keyframes set in the painter arrive with their own time and value, while the
 * toggle reads the current time and the editor; both end in createKeyframe with property 4 and
 * this row's track id. In the other direction showValue fills the editor from a keyframe. Creating
 * and deleting need a clip and do nothing during playback.
 */
#include "fhanimatepropertyadditional.h"

#include "dockwidgetanimation.h"
#include "fhanimateadditionalpainter.h"
#include "fhiconpixmap.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolTip>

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
    // Type 1 gets a number box, 2 a true/false list and 0 two text editors. For another type the
    // editor pointers stay null, so later code tests them before use.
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
        // Both text editors are made together, so a non-null m_line implies a non-null m_text.
        // resizeEvent picks the one that shows.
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
        // findData gives -1 for a string that is neither "true" nor "false"; qMax turns that into
        // entry 0, "true".
        m_boolean->setCurrentIndex(qMax(0, m_boolean->findData(k->valueString)));
    } else if (m_line && !m_line->hasFocus() && !m_text->hasFocus()) {
        // Skipped while either text editor has focus, so a refresh cannot overwrite what is being
        // typed.
        m_line->setText(k->valueString);
        m_text->setPlainText(k->valueString);
    }
}

void FhAnimatePropertyAdditional::slotToggleKeyframe()
{
    if (playing || !clip)
        return;
    bool deleted = false;
    // Repeats so that several keyframes of this track at the same time all go. If the lookup
    // returns the same pointer after a delete, nothing was removed and the loop stops instead of
    // spinning forever.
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
    // The two text editors are not kept in step while typing, so the text comes from the one in
    // use.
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
    // Accepting the key stops Qt from passing it on to the parent widgets while text is being
    // edited.
    if ((m_line && m_line->hasFocus()) || (m_text && m_text->hasFocus()))
        e->accept();
    else
        e->ignore();
}

void FhAnimatePropertyAdditional::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_line && m_text && !collapsed) {
        // A row 100 pixels high still shows the single line; from 101 the multi-line editor
        // replaces it.
        m_line->setVisible(height() <= 100);
        m_text->setVisible(height() > 100);
    }
}
