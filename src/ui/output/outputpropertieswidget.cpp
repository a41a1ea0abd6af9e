/*
 * Shows an output's transition settings and turns edits into replacements of the whole output
 * item. updateOutput() copies the model into the controls with m_updating raised; outputEdited(),
 * reached from their change signals, compares the controls with the live item, writes the
 * differences into a clone and passes both to the controller. Web and animation outputs share
 * this, and only the web output adds the delay and the sounds. createTransitionWidgets() has to
 * come before fillTransitionItems(); without it m_tr stays null and the transition methods leave
 * the controls alone.
 */
#include "outputpropertieswidget.h"

#include "fhcollapseheader.h"
#include "fhcolorbutton.h"
#include "fhelementedits.h"
#include "fhenumtables.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertycodes.h"
#include "fhpanoramanode.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputtransition.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvpanoramaproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {

QWidget *rowBox(QWidget *a, QWidget *b = nullptr)
{
    return b ? outputRowBox({a, b}) : outputRowBox({a});
}

FhDoubleSpinBox *doubleBox(double min, double max, int decimals = 2, const QString &suffix = QString())
{
    auto *b = new FhDoubleSpinBox;
    b->setRange(min, max);
    b->setDecimals(decimals);
    b->setSuffix(suffix);
    return b;
}

// A stored unnamed effect stands for zoom in before and zoom out after.
int shownEffect(int stored, int unnamedAs)
{
    // With an unnamed effect stored and zoom in as unnamedAs, the box shows zoom in.
    // outputEdited() compares through the same mapping, so showing it is no edit and the stored
    // value stays until another effect is chosen.
    return stored == TransitionEffectUnnamed ? unnamedAs : stored;
}

// Gives null for an output of another kind and for a null item, since qobject_cast passes null
// through; updateOutput() tests the result before using it.
HlvConfigPanoramaOutputTransition *transitionOf(HlvConfigPanoramaOutputItem *item)
{
    if (auto *h = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item))
        return h->transition();
    if (auto *a = qobject_cast<HlvConfigPanoramaOutputAnimation *>(item))
        return a->transition();
    return nullptr;
}

} // namespace

QWidget *outputRowBox(const QList<QWidget *> &widgets)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // The layout is already installed on w, so addWidget() makes each widget a child of w and a
    // control's parentWidget() is its row; hideHtmlOnlyTransitionControls() relies on that. The
    // stretch at the end keeps the controls together on the leading side.
    for (QWidget *x : widgets)
        l->addWidget(x);
    l->addStretch();
    return w;
}

OutputPropertiesWidget::OutputPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPropsPanel(controller, parent)
{
    // The panel refreshes itself when the model changes under it.
    if (const HlvPanoramaProjectSPtr p = project())
        connect(p.data(), &HlvPanoramaProject::basePathChanged, this, &OutputPropertiesWidget::basePathChanged);
}

OutputPropertiesWidget::~OutputPropertiesWidget()
{
    // Frees only the record of pointers; the widgets belong to their Qt parents. A panel without
    // transitions has a null m_tr, which delete accepts.
    delete m_tr;
}

bool OutputPropertiesWidget::sameDecimal(double a, double b)
{
    // The setters take floats, so both numbers are narrowed first: a box's double 0.1 and a stored
    // float 0.1 would differ as doubles. The tolerance is relative, one part in 100000 of the
    // smaller magnitude: 70 and 70.0001 give about 10 against 70 and count as the same, while 70
    // and 70.01 give about 1000 and differ. Against 0 only an exact 0 is equal.
    const float fa = float(a), fb = float(b);
    return std::fabs(fa - fb) * 100000.0f <= std::min(std::fabs(fa), std::fabs(fb));
}

void OutputPropertiesWidget::slotVisibilityChanged(bool visible)
{
    if (visible)
        updateOutput();
}

void OutputPropertiesWidget::activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput)
{
    m_output = activeOutput;
}

void OutputPropertiesWidget::projectChanged()
{
    currentNodeChanged();
    basePathChanged();
}

void OutputPropertiesWidget::currentNodeChanged() {}
void OutputPropertiesWidget::basePathChanged() {}

void OutputPropertiesWidget::setOutput(HlvConfigPanoramaOutputItem *output)
{
    m_output = output;
}

void OutputPropertiesWidget::selectData(QComboBox *box, int value)
{
    // A value the list lacks gives -1 and an empty box, which outputEdited() reads as "keep what
    // is stored".
    box->setCurrentIndex(box->findData(value));
}

int OutputPropertiesWidget::currentData(const QComboBox *box)
{
    // 0 can also be the value of an item, so a caller that must tell it from an empty box has to
    // check currentIndex() as well.
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

QString OutputPropertiesWidget::expandFileName(const QString &name) const
{
    const HlvPanoramaProjectSPtr pr = project();
    // Without a project or a base path the name comes back unchanged. Otherwise the start node
    // expands it, failing that the first node, and the project itself only when neither is there.
    if (!pr || pr->basePath(true).isEmpty())
        return name;
    FhPanoramaNodeSPtr start = pr->startNode();
    if (!start && pr->nodeCount() > 0)
        start = pr->nodeAt(0);
    return start ? start->expandFilename(name, true) : pr->expandFilename(name, true);
}

QGridLayout *OutputPropertiesWidget::addSection(const QString &title, const char *sourceTitle, bool open, bool fixedSize)
{
    auto *grid = new QGridLayout;
    if (fixedSize)
        grid->setSizeConstraint(QLayout::SetFixedSize);
    auto *content = new QWidget;
    content->setLayout(grid);
    auto *header = new FhCollapseHeader(title, content, this);
    panelLayout()->addWidget(header);
    panelLayout()->addWidget(content);
    header->setVisible(true);
    addCollapseHeader(header, open, sourceTitle);
    return grid;
}

void OutputPropertiesWidget::createTransitionWidgets()
{
    // Call this once at most, as it makes a new record each time. The type, before and after boxes
    // stay empty here; their items come from fillTransitionItems().
    m_tr = new Transitions;
    Transitions &t = *m_tr;
    const char *const sectionTitle = QT_TR_NOOP("Transitions");
    QGridLayout *grid = addSection(tr(sectionTitle), sectionTitle, false);

    t.panoramas = new QGroupBox(tr("Panoramas"));
    t.panoramas->setCheckable(true);
    auto *pg = new QGridLayout(t.panoramas);
    t.sounds = new QGroupBox(tr("Sounds"));
    t.sounds->setCheckable(true);
    auto *sg = new QGridLayout(t.sounds);
    grid->addWidget(t.panoramas, 1, 0);
    grid->addWidget(t.sounds, 2, 0);

    t.type = new QComboBox;
    t.type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    t.color = new FhColorButton;
    t.color->setAlphaEnabled(false);
    // Hidden explicitly, so that showing the row does not reveal it; transitionTypeChanged()
    // decides when it appears.
    t.color->hide();
    pg->addWidget(new QLabel(tr("Transition Type:")), 0, 0);
    pg->addWidget(rowBox(t.type, t.color), 0, 1);
    t.softEdge = new QSpinBox;
    t.softEdge->setRange(0, 1000);
    t.softEdge->setSingleStep(10);
    t.softEdge->setSuffix(tr("px"));
    t.softEdgeLabel = new QLabel(tr("Soft Edge:"));
    pg->addWidget(t.softEdgeLabel, 1, 0);
    pg->addWidget(rowBox(t.softEdge), 1, 1);
    t.time = doubleBox(0, 50, 1, QStringLiteral("s"));
    pg->addWidget(new QLabel(tr("Transition Time:")), 2, 0);
    pg->addWidget(rowBox(t.time), 2, 1);

    auto *effects = new QGridLayout;
    effects->setColumnStretch(1, 2);
    t.before = new QComboBox;
    t.before->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    effects->addWidget(new QLabel(tr("Before:")), 0, 0);
    effects->addWidget(t.before, 0, 1);
    t.zoomTo = doubleBox(0.01, 110);
    t.zoomToLabel = new QLabel(tr("Zoom to FoV:"));
    effects->addWidget(t.zoomToLabel, 1, 0);
    effects->addWidget(t.zoomTo, 1, 1);
    t.after = new QComboBox;
    effects->addWidget(new QLabel(tr("After:")), 2, 0);
    effects->addWidget(t.after, 2, 1);
    // Two boxes with different ranges share one label and one row; transitionEffectChanged() shows
    // zoomFromOut for effect 3 and zoomFromIn otherwise.
    t.zoomFromIn = doubleBox(70, 160);
    t.zoomFromOut = doubleBox(0.01, 110);
    t.zoomFromLabel = new QLabel(tr("Zoom from FoV:"));
    effects->addWidget(t.zoomFromLabel, 3, 0);
    effects->addWidget(rowBox(t.zoomFromIn, t.zoomFromOut), 3, 1);
    auto *effectsLabel = new QLabel(tr("Effects:"));
    pg->addWidget(effectsLabel, 3, 0, Qt::AlignTop);
    pg->addLayout(effects, 3, 1);
    // The controls it touches exist by now. The effect boxes are still empty, so currentData()
    // gives 0 and the zoom fields start disabled.
    transitionEffectChanged();

    t.wait = new QCheckBox(tr("Wait for transition"));
    pg->addWidget(t.wait, 4, 1);
    t.zoomSpeed = doubleBox(0.01, 99);
    pg->addWidget(new QLabel(tr("Zoom Speed:")), 5, 0);
    pg->addWidget(rowBox(t.zoomSpeed), 5, 1);
    t.delay = new QComboBox;
    for (int v : {TransitionDelayNone, TransitionDelayPreviewTrack, TransitionDelayVideoPano})
        t.delay->addItem(enumName(FhEnumTable::TransitionDelay, v), v);
    t.delayLabel = new QLabel(tr("Delay Transition:"));
    pg->addWidget(t.delayLabel, 6, 0);
    pg->addWidget(rowBox(t.delay), 6, 1);

    t.soundsTime = doubleBox(0.1, 50, 1, QStringLiteral("s"));
    sg->addWidget(new QLabel(tr("Transition Time:")), 0, 0);
    sg->addWidget(rowBox(t.soundsTime), 0, 1);
    t.crossfade = new QCheckBox(tr("Crossfade"));
    sg->addWidget(t.crossfade, 1, 1);

    for (QGroupBox *g : {t.panoramas, t.sounds})
        connect(g, &QGroupBox::toggled, this, &OutputPropertiesWidget::outputEdited);
    for (QComboBox *c : {t.type, t.before, t.after, t.delay})
        connect(c, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(t.softEdge, &QSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
    for (FhDoubleSpinBox *d : {t.time, t.zoomTo, t.zoomFromIn, t.zoomFromOut, t.zoomSpeed, t.soundsTime})
        connect(d, &QDoubleSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
    for (QCheckBox *c : {t.wait, t.crossfade})
        connect(c, &QCheckBox::stateChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(t.color, &FhColorButton::signalColorChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(t.type, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::transitionTypeChanged);
    connect(t.panoramas, &QGroupBox::toggled, this, &OutputPropertiesWidget::transitionEffectChanged);
    connect(t.before, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::transitionEffectChanged);
    connect(t.after, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::transitionEffectChanged);
}

void OutputPropertiesWidget::fillTransitionItems(const QList<int> &types, const QList<int> &before,
                                                 const QList<int> &after)
{
    if (!m_tr)
        return;
    // The first item added to an empty box becomes current and emits currentIndexChanged; the flag
    // keeps outputEdited() from storing that as a choice. Items are appended without clearing, so
    // a second call would list them twice.
    m_updating = true;
    for (int v : types)
        m_tr->type->addItem(enumName(FhEnumTable::TransitionType, v), v);
    for (int v : before)
        m_tr->before->addItem(enumName(FhEnumTable::TransitionEffect, v), v);
    for (int v : after)
        m_tr->after->addItem(enumName(FhEnumTable::TransitionEffect, v), v);
    m_updating = false;
    transitionTypeChanged();
    transitionEffectChanged();
}

void OutputPropertiesWidget::hideHtmlOnlyTransitionControls()
{
    if (!m_tr)
        return;
    m_tr->delayLabel->hide();
    // The delay box sits in a row widget of its own, so the row is hidden and not just the box.
    m_tr->delay->parentWidget()->hide();
    m_tr->sounds->hide();
}

QComboBox *OutputPropertiesWidget::transitionTypeBox() const
{
    return m_tr ? m_tr->type : nullptr;
}

void OutputPropertiesWidget::updateOutput()
{
    const HlvPanoramaProjectSPtr pr = project();
    // Another output may have become active since the last call, and m_output has to follow before
    // it is read. The flag then holds until the controls agree with the model, because
    // outputEdited() compares them all and would store those not yet filled as edits.
    if (pr && pr->activeOutput().data() != m_output.data())
        activeOutputChanged(pr->activeOutput().data());
    m_updating = true;
    HlvConfigPanoramaOutputTransition *tv = transitionOf(m_output);
    if (m_tr && tv) {
        Transitions &t = *m_tr;
        t.panoramas->setChecked(tv->enabled());
        selectData(t.type, tv->transitionType());
        t.softEdge->setValue(tv->softEdge());
        t.color->setColor(tv->transitionColor());
        setSpinValueRounded(t.time, tv->transitionTime());
        selectData(t.before, shownEffect(tv->zoomInEnabled(), TransitionEffectZoomIn));
        selectData(t.after, shownEffect(tv->zoomOutEnabled(), TransitionEffectZoomOut));
        t.wait->setChecked(tv->zoomOutWait());
        setSpinValueRounded(t.zoomTo, tv->zoomFov());
        // A missing start of the zoom after the transition is filled in once,
        // from the zoom target, straight into the document (as the console
        // does before it exports).
        int mode = FovModeDiagonal;
        // -1 marks the missing start; the mode is looked up only then, with diagonal as the
        // fallback. completeZoomStarts() must run before the two boxes below are filled, as they
        // show the values it completes.
        if (tv->zoomAfterInFov() == -1.0f && pr && pr->masterNode() && pr->masterNode()->config()->projectSettings())
            mode = pr->masterNode()->config()->projectSettings()->fovMode();
        tv->completeZoomStarts(mode);
        setSpinValueRounded(t.zoomFromIn, tv->zoomAfterInFov());
        setSpinValueRounded(t.zoomFromOut, tv->zoomAfterOutFov());
        setSpinValueRounded(t.zoomSpeed, tv->zoomSpeed());
        if (auto *h = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_output.data())) {
            selectData(t.delay, getEnumProperty(*tv, QByteArrayLiteral("transitiondelay"), FhEnumTable::TransitionDelay,
                                                QString(), TransitionDelayNone));
            t.sounds->setChecked(h->soundsTransition()->enabled());
            setSpinValueRounded(t.soundsTime, h->soundsTransition()->transitionTime());
            t.crossfade->setChecked(h->soundsTransition()->crossFade());
        }
        // Called directly, because the boxes emit nothing when the new item has the same choices
        // as the old one.
        transitionTypeChanged();
        transitionEffectChanged();
    }
    m_updating = false;
}

void OutputPropertiesWidget::outputEdited()
{
    if (m_updating || !m_tr || !m_output)
        return;
    auto *html = qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(m_output.data());
    auto *anim = qobject_cast<HlvConfigPanoramaOutputAnimation *>(m_output.data());
    if (!html && !anim)
        return;
    HlvConfigPanoramaOutputItem *live = m_output;
    // A QDomNode is only a handle, so a plain copy would write into the live document. The deep
    // clone takes the edits, while live stays unchanged for the comparison and goes to the
    // controller as the old state.
    const QDomNode copyNode = live->node().cloneNode(true);
    std::unique_ptr<HlvConfigPanoramaOutputItem> copy;
    if (html)
        copy.reset(new HlvConfigPanoramaOutputHtmlCss(copyNode));
    else
        copy.reset(new HlvConfigPanoramaOutputAnimation(copyNode));
    HlvConfigPanoramaOutputTransition *was = transitionOf(live);
    HlvConfigPanoramaOutputTransition *to = transitionOf(copy.get());
    Transitions &t = *m_tr;
    // 0 means no difference. If several controls differ, the last one found gives the code, though
    // all of them are written.
    int code = 0;
    if (t.panoramas->isChecked() != was->enabled()) {
        to->setEnabled(t.panoramas->isChecked());
        code = OutputTransitionEnabled;
    }
    // A combo box that shows no item holds a value its list lacks: it is
    // kept until its own box is changed.
    if (t.type->currentIndex() >= 0 && currentData(t.type) != was->transitionType()) {
        to->setTransitionType(currentData(t.type));
        code = OutputTransitionType;
    }
    if (t.softEdge->value() != was->softEdge()) {
        to->setSoftEdge(t.softEdge->value());
        code = OutputTransitionSoftEdge;
    }
    // Only the rgb part is compared, as the button has its alpha switched off.
    if (t.color->color().rgb() != was->transitionColor().rgb()) {
        to->setTransitionColor(t.color->color());
        code = OutputTransitionColor;
    }
    if (!sameDecimal(t.time->value(), was->transitionTime())) {
        to->setTransitionTime(float(t.time->value()));
        code = OutputTransitionTime;
    }
    if (t.before->currentIndex() >= 0
        && currentData(t.before) != shownEffect(was->zoomInEnabled(), TransitionEffectZoomIn)) {
        to->setZoomInEnabled(currentData(t.before));
        code = OutputTransitionZoomIn;
    }
    if (t.after->currentIndex() >= 0
        && currentData(t.after) != shownEffect(was->zoomOutEnabled(), TransitionEffectZoomOut)) {
        to->setZoomOutEnabled(currentData(t.after));
        code = OutputTransitionZoomOut;
    }
    if (t.wait->isChecked() != was->zoomOutWait()) {
        to->setZoomOutWait(t.wait->isChecked());
        code = OutputTransitionZoomOutWait;
    }
    if (!sameDecimal(t.zoomTo->value(), was->zoomFov())) {
        to->setZoomFov(float(t.zoomTo->value()));
        code = OutputTransitionZoomFov;
    }
    if (!sameDecimal(t.zoomFromIn->value(), was->zoomAfterInFov())) {
        to->setZoomAfterInFov(float(t.zoomFromIn->value()));
        code = OutputTransitionZoomAfterInFov;
    }
    if (!sameDecimal(t.zoomFromOut->value(), was->zoomAfterOutFov())) {
        to->setZoomAfterOutFov(float(t.zoomFromOut->value()));
        code = OutputTransitionZoomAfterOutFov;
    }
    if (!sameDecimal(t.zoomSpeed->value(), was->zoomSpeed())) {
        to->setZoomSpeed(float(t.zoomSpeed->value()));
        code = OutputTransitionZoomSpeed;
    }
    if (html) {
        auto *copyHtml = static_cast<HlvConfigPanoramaOutputHtmlCss *>(copy.get());
        const int delay = getEnumProperty(*was, QByteArrayLiteral("transitiondelay"), FhEnumTable::TransitionDelay,
                                          QString(), TransitionDelayNone);
        if (t.delay->currentIndex() >= 0 && currentData(t.delay) != delay) {
            setEnumProperty(*to, QByteArrayLiteral("transitiondelay"), FhEnumTable::TransitionDelay, currentData(t.delay));
            code = OutputTransitionDelay;
        }
        HlvConfigPanoramaOutputSoundsTransition *sw = html->soundsTransition();
        HlvConfigPanoramaOutputSoundsTransition *st = copyHtml->soundsTransition();
        if (t.sounds->isChecked() != sw->enabled()) {
            st->setEnabled(t.sounds->isChecked());
            code = OutputSoundsTransitionEnabled;
        }
        if (!sameDecimal(t.soundsTime->value(), sw->transitionTime())) {
            st->setTransitionTime(float(t.soundsTime->value()));
            code = OutputSoundsTransitionTime;
        }
        if (t.crossfade->isChecked() != sw->crossFade()) {
            st->setCrossFade(t.crossfade->isChecked());
            code = OutputSoundsCrossFade;
        }
    }
    // Leaving here deletes the clone and tells the controller nothing.
    if (code == 0)
        return;
    const QString text = html ? tr("Modify Web Output") : tr("Modify Animation Output");
    // The clone must outlive this method, so the unique_ptr lets go of it. m_output is moved to it
    // before the controller is told, so a refresh caused by the change already finds the new item,
    // while live still points to the old one.
    HlvConfigPanoramaOutputItem *edited = copy.release();
    setOutput(edited);
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->elementEdits().slotModifyOutput(live, edited, code, text);
}

void OutputPropertiesWidget::transitionTypeChanged()
{
    if (!m_tr)
        return;
    Transitions &t = *m_tr;
    const int type = currentData(t.type);
    // The color button depends on the position in the list, the third item given to
    // fillTransitionItems(), while the tests below use the item's value. The soft edge is open for
    // values 3 to 11 and the time for values other than 0; an empty box counts as 0.
    t.color->setVisible(t.type->currentIndex() == 2);
    const bool soft = type >= 3 && type <= 11;
    t.softEdgeLabel->setEnabled(soft);
    t.softEdge->setEnabled(soft);
    t.time->setEnabled(type != 0 && t.type->isEnabled());
}

void OutputPropertiesWidget::transitionEffectChanged()
{
    if (!m_tr || !m_tr->zoomFromOut)
        return;
    Transitions &t = *m_tr;
    const int before = currentData(t.before);
    const int after = currentData(t.after);
    const bool on = t.panoramas->isChecked();
    // Before the transition, effects 2, 6 and 7 use the zoom target; after it, effects 2 and 3 use
    // a start value. After-effect 2 shows and enables zoomFromIn, 3 does the same for zoomFromOut,
    // and 0 leaves zoomFromIn visible but greyed out. Unchecking Panoramas disables these fields
    // whatever the effects are.
    const bool zoomIn = before == 2 || before == 6 || before == 7;
    t.zoomToLabel->setEnabled(zoomIn && on);
    t.zoomTo->setEnabled(zoomIn && on);
    const bool from = (after == 2 || after == 3) && on;
    t.zoomFromLabel->setEnabled(from);
    t.zoomFromIn->setEnabled(from);
    t.zoomFromOut->setEnabled(from);
    t.zoomFromIn->setVisible(after != 3);
    t.zoomFromOut->setVisible(after == 3);
}
