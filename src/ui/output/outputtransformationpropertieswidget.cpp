/*
 * Edits one transformed-image output of the project and shows a small live rendering of it. Values
 * travel in a circle: updateOutput loads the item into the controls, a changed control goes to
 * outputEdited, directly or through updateControls, and outputEdited sends the differences to the
 * controller as a modified clone. m_updating marks changes made by the code, so that loading an
 * item does not itself become an edit. The preview runs apart from this: changes set
 * m_previewDirty, and a timer tied to the panel's visibility renders from the controls, not from
 * the stored item.
 */
#include "outputtransformationpropertieswidget.h"

#include "fhcollapseheader.h"
#include "fhcolorbutton.h"
#include "fhelementedits.h"
#include "fhenumtables.h"
#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhimagereaderwriter.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertycodes.h"
#include "fhpanoramanode.h"
#include "fhtiledimage.h"
#include "fhvalueeditors.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"
#include "transformationpreviewlabel.h"
#include "xfmremapparameters.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A stored pan beyond half a turn is shown the other way round.
double shownPan(double pan)
{
    // The pan box covers -180 to 180, so a stored 270 is shown as -90, while 180 itself stays 180.
    // outputEdited maps the stored value the same way before comparing; otherwise merely showing
    // 270 would count as a change to -90.
    return pan > 180.0 ? pan - 360.0 : pan;
}

FhColorF colorF(const QColor &c)
{
    return FhColorF(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
}

} // namespace

// Gives the side of the square the preview has to fit in. Docked, the label names its own size; in
// the separate window the shorter edge counts, so a label of 500 by 300 gives 300.
int previewBoxSide(const TransformationPreviewLabel *label)
{
    if (!label->detached)
        return label->previewSize();
    return std::min(label->width(), label->height());
}

// createWidgets is called here because it is pure virtual in the base class, whose constructor
// could not call it. basePathChanged must follow it, since it writes to m_file. The timer is
// created but not started; that happens when the panel becomes visible or an output is loaded into
// a visible panel.
OutputTransformationPropertiesWidget::OutputTransformationPropertiesWidget(
    QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : OutputPropertiesWidget(controller, parent)
{
    createWidgets();
    m_previewTimer = new QTimer(this);
    connect(m_previewTimer, &QTimer::timeout, this, &OutputTransformationPropertiesWidget::updatePreviewTimer);
    basePathChanged();
}

OutputTransformationPropertiesWidget::~OutputTransformationPropertiesWidget()
{
    // The preview dialog has no parent, so destroying the panel would not delete it. Its signals
    // are cut first because closing a visible dialog emits rejected, which would call
    // previewDetach and move the label back into a panel that is being destroyed.
    if (m_previewWindow) {
        m_previewWindow->disconnect();
        m_previewWindow->close();
        m_previewWindow->deleteLater();
    }
}

bool OutputTransformationPropertiesWidget::previewTimerRunning() const
{
    return m_previewTimer && m_previewTimer->isActive();
}

void OutputTransformationPropertiesWidget::createPreviewWidgets()
{
    m_previewGroup = new QGroupBox(tr("Preview"));
    auto *groupLayout = new QVBoxLayout(m_previewGroup);
    m_previewLabel = new TransformationPreviewLabel(nullptr);
    connect(m_previewLabel, &TransformationPreviewLabel::signalSizeChanged, this,
            &OutputTransformationPropertiesWidget::updatePreview);
    connect(m_previewLabel, &TransformationPreviewLabel::signalDetach, this,
            &OutputTransformationPropertiesWidget::previewDetach);
    // The label gets a layout of its own, so that previewDetach can take it out and put it back
    // later.
    m_previewLayout = new QVBoxLayout;
    m_previewContainer = new QWidget;
    m_previewLayout->addWidget(m_previewLabel);
    m_previewContainer->setLayout(m_previewLayout);
    groupLayout->addWidget(m_previewContainer);
    panelLayout()->addWidget(m_previewGroup);
}

QList<int> OutputTransformationPropertiesWidget::offeredTypes()
{
    // The list sets the order of the type box. The numbers become the items' data, and selecting
    // and storing a type go by that data, so the order has no effect on what is stored.
    return {7, 4, 5, 2, 3, 1, 6, 18, 16, 9, 8, 15, 14, 11, 10, 21, 19, 12, 13};
}

// Builds one view row: an optional check, a box with one decimal and a slider that counts tenths,
// so -180 to 180 becomes -1800 to 1800. The box leads: the edit and the preview hang on its
// valueChanged, and a moved slider reaches them by setting the box.
OutputTransformationPropertiesWidget::Angle OutputTransformationPropertiesWidget::addAngle(
    QGridLayout *grid, int row, const QString &label, double min, double max, bool withCheck)
{
    Angle a;
    grid->addWidget(new QLabel(QStringLiteral("    ") + label), row, 0);
    if (withCheck) {
        a.useDefault = new QCheckBox;
        grid->addWidget(a.useDefault, row, 1);
        // clicked fires for the user's clicks but not for setChecked, so code can set these checks
        // without running updateControls each time.
        connect(a.useDefault, &QCheckBox::clicked, this, &OutputTransformationPropertiesWidget::updateControls);
    }
    a.box = new FhDoubleSpinBox;
    a.box->setRange(min, max);
    a.box->setDecimals(1);
    grid->addWidget(a.box, row, 2);
    auto *minLabel = new QLabel(QString::number(min, 'f', 1));
    minLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(minLabel, row, 3);
    a.slider = new QSlider(Qt::Horizontal);
    a.slider->setRange(int(min * 10), int(max * 10));
    a.slider->setMinimumWidth(120);
    grid->addWidget(a.slider, row, 4);
    auto *maxLabel = new QLabel(QString::number(max, 'f', 1));
    grid->addWidget(maxLabel, row, 5);
    m_fovMax = maxLabel; // the last row built is the field of view
    FhDoubleSpinBox *box = a.box;
    QSlider *slider = a.slider;
    connect(box, &QDoubleSpinBox::valueChanged, this, &OutputTransformationPropertiesWidget::outputEdited);
    connect(box, &QDoubleSpinBox::valueChanged, this, &OutputTransformationPropertiesWidget::updatePreview);
    connect(box, &QDoubleSpinBox::valueChanged, slider, [slider](double v) {
        // The slider is set silently; otherwise it would send its own value, rounded to tenths and
        // clamped to its range, back into the box. A decimal times ten can land just below the
        // whole number, where truncation instead of lround would lose a tenth.
        const QSignalBlocker block(slider);
        slider->setValue(int(std::lround(v * 10)));
    });
    connect(slider, &QSlider::valueChanged, box, [box](int v) { box->setValue(v / 10.0); });
    return a;
}

void OutputTransformationPropertiesWidget::createWidgets()
{
    createPreviewWidgets();
    const char *const transformationTitle = QT_TR_NOOP("Transformation");
    QGridLayout *tg = addSection(tr(transformationTitle), transformationTitle, true);
    m_type = new FhDefaultValueCombobox(QStringLiteral("transformationtype"));
    m_type->setObjectName(QStringLiteral("transformationtype"));
    for (int t : offeredTypes())
        m_type->addItem(thumbnailTypeName(t), t);
    m_facesLabel = new QLabel(tr("Face Names:"));
    m_faces = new QComboBox;
    const QList<QStringList> &sets = cubeFaceNameSets();
    for (int i = 0; i < sets.size(); ++i)
        m_faces->addItem(QStringLiteral("'%1'..'%2'").arg(sets.at(i).value(0), sets.at(i).value(5)), i);
    m_facesLabel->hide();
    m_faces->hide();
    tg->addWidget(new QLabel(tr("Type:")), 0, 0);
    auto *typeInfo = new FhInfoIcon(tr("The selected transformation type can be used as a default for future use "
                                       "by right-clicking it\nand choosing, 'Set as Default'."),
                                    QString(), QString());
    tg->addWidget(outputRowBox({m_type, typeInfo, m_facesLabel, m_faces}), 0, 1, 1, 4);
    m_width = new QSpinBox;
    // A spin box shows its special text at its minimum, so a width of 0 reads as auto. The height
    // starts with a floor of 10 and no such text; sizeLogic and outputCreated change its range and
    // text when it may be auto too.
    m_width->setRange(0, 1000000);
    m_width->setSingleStep(10);
    m_width->setSuffix(QStringLiteral("px"));
    m_width->setSpecialValueText(tr("auto"));
    m_height = new QSpinBox;
    m_height->setRange(10, 1000000);
    m_height->setSingleStep(10);
    m_height->setSuffix(QStringLiteral("px"));
    tg->addWidget(new QLabel(tr("Image Size:")), 1, 0);
    tg->addWidget(outputRowBox({m_width, new QLabel(QStringLiteral("\u00d7")), m_height}), 1, 1, 1, 4);
    m_background = new FhColorButton;
    tg->addWidget(new QLabel(tr("Background Color:")), 2, 0);
    tg->addWidget(outputRowBox({m_background}), 2, 1, 1, 4);
    m_noOversampling = new QCheckBox(tr("No oversampling"));
    tg->addWidget(new QLabel(tr("Transformation:")), 3, 0);
    tg->addWidget(m_noOversampling, 3, 1, 1, 4);
    m_crop = new QCheckBox(tr("Crop to Viewing Limits"));
    tg->addWidget(m_crop, 4, 1, 1, 4);
    m_defaultView = new QCheckBox(tr("Use default view"));
    m_currentView = new QPushButton(tr("Use Current View"));
    m_currentView->setDefault(false);
    m_currentView->setAutoDefault(false);
    tg->addWidget(new QLabel(tr("View:")), 5, 0);
    tg->addWidget(outputRowBox({m_defaultView, m_currentView}), 5, 1, 1, 4);
    m_pan = addAngle(tg, 6, tr("Pan:"), -180, 180, true);
    m_tilt = addAngle(tg, 7, tr("Tilt:"), -180, 180, true);
    m_roll = addAngle(tg, 8, tr("Roll:"), -180, 180, false);
    m_fov = addAngle(tg, 9, tr("FoV:"), 1, 1000, true);
    // addAngle has just written 1000.0 into this label as the row's maximum; the new text stands
    // until updateControls puts in the limit of the chosen type.
    m_fovMax->setText(QStringLiteral("179.0"));

    const char *const outputTitle = QT_TR_NOOP("Output");
    QGridLayout *og = addSection(tr(outputTitle), outputTitle, false);
    m_format = new FhDefaultValueCombobox(QStringLiteral("transformationformat"));
    m_format->setObjectName(QStringLiteral("transformationformat"));
    QStringList suffixes = supportedImageSuffixes();
    suffixes.removeDuplicates();
    suffixes.sort(Qt::CaseSensitive);
    for (const QString &s : suffixes)
        m_format->addItem(tr("%1 (.%2)").arg(imageFormatDescription(s), s), s);
    og->addWidget(new QLabel(tr("Format:")), 0, 0);
    auto *formatInfo = new FhInfoIcon(tr("You can set the selected file format as default for future use\nby "
                                         "right-clicking it and choosing 'Set as Default'."),
                                      QString(), QString());
    og->addWidget(outputRowBox({m_format, formatInfo}), 0, 1);
    m_qualityLabel = new QLabel(tr("Image Quality:"));
    m_quality = new QSpinBox;
    m_quality->setRange(1, 100);
    m_low = new QLabel(tr("Low"));
    m_high = new QLabel(tr("High"));
    m_qualitySlider = new QSlider(Qt::Horizontal);
    m_qualitySlider->setRange(1, 100);
    og->addWidget(m_qualityLabel, 1, 0);
    og->addWidget(outputRowBox({m_quality, m_low, m_qualitySlider, m_high}), 1, 1);
    m_progressive = new QCheckBox(tr("Progressive"));
    og->addWidget(m_progressive, 2, 1);
    m_file = new FhFileLabelEdit;
    m_file->existingFileOnly = false;
    m_file->dialogCaption = tr("Output File");
    m_file->fileFilter = imageFileDialogFilter();
    m_file->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    m_file->openButton->setText(QString());
    auto *fileInfo = new FhInfoIcon(tr("You can use placeholders in the filename.\nFor instance using $n in the "
                                       "filename generates an output image for all the nodes in your tour!"),
                                    QString(), QString());
    og->addWidget(new QLabel(tr("Output File:")), 3, 0);
    og->addWidget(outputRowBox({m_file, m_file->openButton, fileInfo}), 3, 1);
    panelLayout()->addStretch();

    using W = OutputTransformationPropertiesWidget;
    // Type, width and height go to updateControls and not straight to outputEdited, because a new
    // value may change the other dimension. updateControls lets sizeLogic work that out first and
    // then calls outputEdited. The boxes were filled before these connections, so adding their
    // items causes no edit.
    connect(m_type, &QComboBox::currentIndexChanged, this, &W::updateControls);
    connect(m_type, &QComboBox::currentIndexChanged, this, &W::updatePreview);
    for (QSpinBox *s : {m_width, m_height})
        connect(s, &QSpinBox::valueChanged, this, &W::updatePreview);
    connect(m_background, &FhColorButton::signalColorChanged, this, &W::updatePreview);
    connect(m_faces, &QComboBox::currentIndexChanged, this, &W::outputEdited);
    for (QSpinBox *s : {m_width, m_height})
        connect(s, &QSpinBox::valueChanged, this, &W::updateControls);
    connect(m_background, &FhColorButton::signalColorChanged, this, &W::outputEdited);
    for (QCheckBox *c : {m_noOversampling, m_crop, m_progressive})
        connect(c, &QCheckBox::stateChanged, this, &W::outputEdited);
    connect(m_defaultView, &QCheckBox::stateChanged, this, &W::updateControls);
    connect(m_currentView, &QPushButton::clicked, this, &W::useCurrentView);
    for (const Angle *a : {&m_pan, &m_tilt, &m_roll, &m_fov})
        connect(a->box, &FhDoubleSpinBox::signalEnable, this, &W::notUseDefaults);
    connect(m_format, &QComboBox::currentIndexChanged, this, &W::formatChanged);
    connect(m_quality, &QSpinBox::valueChanged, this, &W::outputEdited);
    // Box and slider drive each other. This does not loop, because Qt emits valueChanged only when
    // the value really changes.
    connect(m_quality, &QSpinBox::valueChanged, m_qualitySlider, &QSlider::setValue);
    connect(m_qualitySlider, &QSlider::valueChanged, m_quality, &QSpinBox::setValue);
    connect(m_file, &FhFileLabelEdit::editingFinished, this, &W::fileChanged);
    connect(m_file, &FhFileLabelEdit::fileDropped, this, &W::fileChanged);
}

void OutputTransformationPropertiesWidget::setOutput(HlvConfigPanoramaOutputItem *output)
{
    OutputPropertiesWidget::setOutput(output);
    if (auto *t = qobject_cast<HlvConfigPanoramaOutputThumb *>(output))
        m_thumb = t;
}

void OutputTransformationPropertiesWidget::activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput)
{
    OutputPropertiesWidget::setOutput(activeOutput);
    if (auto *t = qobject_cast<HlvConfigPanoramaOutputThumb *>(activeOutput)) {
        m_thumb = t;
        updateOutput();
    }
}

QString OutputTransformationPropertiesWidget::fileName() const
{
    // The path held by the edit wins, and the label's text is the fallback when it is empty. On
    // Windows the separators become forward slashes, which is why formatChanged and fileChanged
    // can look for '/' alone.
    return QDir::fromNativeSeparators(m_file->filePath.isEmpty() ? labelTextOrEmpty(m_file) : m_file->filePath);
}

void OutputTransformationPropertiesWidget::updateOutput()
{
    OutputPropertiesWidget::updateOutput();
    if (!m_thumb)
        return;
    // The setters below emit signals that still reach updateControls; with m_updating set it
    // adjusts the controls but skips sizeLogic and outputEdited. It also fills boxes whose default
    // check is set from the current node's view, so a box may show something other than the stored
    // number.
    m_updating = true;
    const HlvConfigPanoramaOutputThumb *t = m_thumb;
    selectData(m_type, t->type());
    const QList<QStringList> &sets = cubeFaceNameSets();
    // A set of face names is recognised by its sixth name alone, the same one that outputEdited
    // writes back.
    for (int i = 0; i < sets.size(); ++i)
        if (sets.at(i).value(5) == t->cubeFaceNaming())
            m_faces->setCurrentIndex(i);
    m_width->setValue(t->width());
    m_height->setValue(t->height());
    m_background->setColor(t->backgroundColor());
    m_noOversampling->setChecked(t->noOversampling());
    m_crop->setChecked(t->cropViewingLimits());
    m_defaultView->setChecked(t->defaultView());
    // The overall default view covers pan, tilt and field of view, so their checks appear set even
    // when their own stored flags are not.
    m_pan.useDefault->setChecked(t->defaultViewPan() || t->defaultView());
    setSpinValueRounded(m_pan.box, shownPan(t->pan()));
    m_tilt.useDefault->setChecked(t->defaultViewTilt() || t->defaultView());
    setSpinValueRounded(m_tilt.box, t->tilt());
    setSpinValueRounded(m_roll.box, t->roll());
    m_fov.useDefault->setChecked(t->defaultViewFov() || t->defaultView());
    setSpinValueRounded(m_fov.box, t->fov());
    m_quality->setValue(t->quality());
    m_progressive->setChecked(t->progressiveJpeg());
    m_file->setFile(t->filename());
    // This comes last because it derives the format from the name just set, and its closing
    // updateControls then works with the loaded values in place.
    fileChanged();
    m_updating = false;
    updatePreview();
    if (isVisible() && !m_previewTimer->isActive())
        m_previewTimer->start(50);
}

void OutputTransformationPropertiesWidget::formatChanged()
{
    // The former state is restored at the end, not cleared, because this slot also runs inside
    // updateOutput and fileChanged. Clearing the flag there would let the rest of the loading be
    // taken for an edit.
    const bool was = m_updating;
    m_updating = true;
    QString n = fileName();
    const int slash = n.lastIndexOf(QLatin1Char('/'));
    const int dot = n.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the last slash starts a suffix. With jpg chosen, "out/view.v2.tif" becomes
    // "out/view.v2.jpg", while in "tour.v2/view" the dot at 6 or less lies before the slash at 7,
    // so the result is "tour.v2/view.jpg".
    if (dot > slash && dot > 0)
        n.truncate(dot);
    n += QLatin1Char('.') + m_format->currentData().toString();
    m_file->setFile(n);
    m_updating = was;
    updateControls();
}

void OutputTransformationPropertiesWidget::fileChanged()
{
    const bool was = m_updating;
    m_updating = true;
    const QString n = fileName();
    if (!n.isEmpty()) {
        const QString name = n.mid(n.lastIndexOf(QLatin1Char('/')) + 1);
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        // The suffix is matched in lower case, so "view.JPG" selects the jpg entry. A changed
        // index runs formatChanged, which finds m_updating set and therefore submits nothing; the
        // single edit comes from the updateControls call at the end.
        m_format->setCurrentIndex(m_format->findData(dot < 0 ? QString() : name.mid(dot + 1).toLower()));
    }
    m_updating = was;
    updateControls();
}

// Brings the dependent controls in line with the type, the format and the default checks. During
// loading it stops there; otherwise it goes on to the size rules and submits the edit. Several
// slots call it directly, so it must cope with senders that are not checks.
void OutputTransformationPropertiesWidget::updateControls()
{
    const int type = currentData(m_type);
    const bool faces = type == 19;
    m_facesLabel->setVisible(faces);
    m_faces->setVisible(faces);
    m_crop->setVisible(type == 7);
    const double maxFov = thumbnailTypeInfo(type).maxFov;
    // A type without a positive limit keeps the former range, and its field of view controls are
    // disabled further down. A lower limit also pulls the value down: with a limit of 179.0 a box
    // at 200 drops to 179, and the slider ends at 1790.
    if (maxFov > 0) {
        m_fovMax->setText(QStringLiteral("%L1").arg(maxFov, 0, 'f', 1));
        m_fov.box->setMaximum(maxFov);
        m_fov.slider->setMaximum(int(maxFov * 10));
    }
    const QString suffix = m_format->currentData().toString();
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    for (QWidget *w : {static_cast<QWidget *>(m_quality), static_cast<QWidget *>(m_qualitySlider),
                       static_cast<QWidget *>(m_qualityLabel), static_cast<QWidget *>(m_low),
                       static_cast<QWidget *>(m_high), static_cast<QWidget *>(m_progressive)})
        w->setEnabled(jpeg);
    // "Use default view" and the three per-value checks switch together:
    // it sets all three, clearing one clears it, and the third one set sets it.
    QObject *source = sender();
    // sender() tells which control started this call. For a direct call from another slot it is
    // still that slot's sender, such as an angle box or the format list, so neither branch below
    // applies and the checks stay as they were set.
    const QList<QCheckBox *> values{m_pan.useDefault, m_tilt.useDefault, m_fov.useDefault};
    const bool allJustOn = source == m_defaultView && m_defaultView->isChecked();
    if (source == m_defaultView) {
        for (QCheckBox *c : values) {
            const QSignalBlocker block(c);
            c->setChecked(m_defaultView->isChecked());
        }
    } else if (auto *value = qobject_cast<QCheckBox *>(source); value && values.contains(value)) {
        const bool allOn = std::all_of(values.begin(), values.end(), [](QCheckBox *c) { return c->isChecked(); });
        if (!value->isChecked() || allOn) {
            // The block matters: the overall check is connected through stateChanged. Unticking
            // tilt would otherwise run updateControls again with the overall check as sender, and
            // that would untick pan and field of view as well.
            const QSignalBlocker block(m_defaultView);
            m_defaultView->setChecked(value->isChecked());
        }
    }
    // Roll is left out because its row has no default check.
    for (const Angle *a : {&m_pan, &m_tilt, &m_fov}) {
        const bool own = !allJustOn && !a->useDefault->isChecked();
        a->box->setEnabled(own && (a != &m_fov || maxFov > 0));
        a->slider->setEnabled(a->box->isEnabled());
    }
    transferDefaultView(m_updating);
    // sizeLogic must run first, because outputEdited reads both dimensions and also whether the
    // height box is enabled.
    if (!m_updating) {
        sizeLogic(type);
        outputEdited();
    }
}

// Copies the current node's starting view into the boxes whose default check is set. Without a
// node, its panorama or its configuration the boxes stay as they are. The argument is the value
// m_updating gets afterwards; in between it is set, so the box changes are not submitted one by
// one.
void OutputTransformationPropertiesWidget::transferDefaultView(bool wasUpdating)
{
    const HlvPanoramaProjectSPtr pr = project();
    const FhPanoramaNodeSPtr node = pr ? pr->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !node->panorama() || !node->config())
        return;
    const int type = currentData(m_type);
    HlvConfigPanoramaViewingparameter *vp = node->config()->viewingparameter();
    const bool all = m_defaultView->isChecked();
    m_updating = true;
    if (all || m_pan.useDefault->isChecked()) {
        // Whole turns are removed until the pan lies from -180 up to but not including 180: 450
        // becomes 90, -190 becomes 170 and 180 becomes -180.
        double pan = vp->pan()->start();
        while (pan < -180.0)
            pan += 360.0;
        while (pan >= 180.0)
            pan -= 360.0;
        setSpinValueRounded(m_pan.box, pan);
    }
    if (all || m_tilt.useDefault->isChecked())
        setSpinValueRounded(m_tilt.box, vp->tilt()->start());
    // Roll has no default of its own, so it is reset to zero only when the whole default view is
    // in use.
    if (all)
        setSpinValueRounded(m_roll.box, 0.0);
    // Type 16 gets 360 in place of the node's field of view.
    if (all || m_fov.useDefault->isChecked())
        setSpinValueRounded(m_fov.box, type == 16 ? 360.0 : vp->fov()->start());
    m_updating = wasUpdating;
    for (const Angle *a : {&m_pan, &m_tilt, &m_roll, &m_fov}) {
        const QSignalBlocker block(a->slider);
        a->slider->setValue(int(a->box->value() * 10));
    }
    m_previewDirty = true;
}

void OutputTransformationPropertiesWidget::useCurrentView()
{
    const HlvPanoramaProjectSPtr pr = project();
    if (!pr)
        return;
    // m_updating stays set until the whole view is in place, so the user gets one command instead
    // of one per value. The checks must be cleared before updateControls runs, or
    // transferDefaultView would overwrite the current view with the node's starting view.
    m_updating = true;
    for (QCheckBox *c : {m_defaultView, m_pan.useDefault, m_tilt.useDefault, m_fov.useDefault}) {
        const QSignalBlocker block(c);
        c->setChecked(false);
    }
    // The editor's projection picks the matching image type.
    const int v = pr->currentProjection();
    // 9 and 12 also lie in the last range, so they are tested first. A projection outside -1 to 14
    // leaves the type alone. The type is chosen before the field of view is set, because its limit
    // would otherwise still be that of the former type and could clip the value.
    if (v == 9)
        selectData(m_type, 3);
    else if (v == 12)
        selectData(m_type, 2);
    else if (v >= -1 && v <= 14)
        selectData(m_type, 6);
    m_pan.box->setValue(pr->currentPan());
    m_tilt.box->setValue(pr->currentTilt());
    m_fov.box->setValue(pr->currentFov());
    updateControls();
    m_updating = false;
    outputEdited();
}

void OutputTransformationPropertiesWidget::notUseDefaults()
{
    // A click into a disabled view box takes it away from the default view.
    QObject *box = sender();
    // The overall check goes off for any sender, a single check only for its own box. After a
    // click into tilt under the default view, tilt becomes free while pan and field of view keep
    // following the node. Signals are blocked because clearing the overall check through
    // updateControls would clear all three.
    for (QCheckBox *c : {m_defaultView, m_pan.useDefault, m_tilt.useDefault, m_fov.useDefault}) {
        const bool off = c == m_defaultView || (c == m_pan.useDefault && box == m_pan.box)
                         || (c == m_tilt.useDefault && box == m_tilt.box) || (c == m_fov.useDefault && box == m_fov.box);
        if (off) {
            const QSignalBlocker block(c);
            c->setChecked(false);
        }
    }
    updateControls();
}

void OutputTransformationPropertiesWidget::outputCreated(QPointer<HlvConfigPanoramaOutputItem> newOutput)
{
    auto *thumb = qobject_cast<HlvConfigPanoramaOutputThumb *>(newOutput.data());
    if (!thumb)
        return;
    // Tells sizeLogic that the width is already auto, so it does not take this for a switch to
    // auto and save the present height.
    if (thumb->width() == 0)
        m_widthWasAuto = true;
    // The range must reach down to 0, or the box would turn a stored 0 into 10. A stored 0 also
    // offers no height to return to, so 10 is what sizeLogic restores once a width is entered.
    if (thumb->height() == 0) {
        m_savedHeight = 10;
        m_height->setRange(0, 1000000);
        m_height->setSpecialValueText(tr("auto"));
        m_height->setEnabled(false);
    }
    transferDefaultView(true);
}

void OutputTransformationPropertiesWidget::slotVisibilityChanged(bool visible)
{
    OutputPropertiesWidget::slotVisibilityChanged(visible);
    // Stopping the timer leaves m_previewDirty as it is, so a change made while hidden is rendered
    // after the panel is shown again.
    if (!visible)
        m_previewTimer->stop();
    else if (!m_previewTimer->isActive())
        m_previewTimer->start(50);
}

void OutputTransformationPropertiesWidget::currentNodeChanged()
{
    // The new node's default view is shown without an edit.
    const bool was = m_updating;
    // Boxes with a default check now take the new node's values, which then differ from the stored
    // ones. They are not submitted here, but the next real edit stores them too, since
    // outputEdited compares the angle boxes as well.
    m_updating = true;
    updateControls();
    m_previewDirty = true;
    m_updating = was;
}

void OutputTransformationPropertiesWidget::basePathChanged()
{
    const HlvPanoramaProjectSPtr pr = project();
    m_file->basePath = pr ? pr->basePath(true) : QString();
}

void OutputTransformationPropertiesWidget::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Closing the visible dialog rejects it, and that signal runs previewDetach, which brings the
    // label back into the panel.
    if (m_previewWindow)
        m_previewWindow->close();
}

void OutputTransformationPropertiesWidget::updatePreview()
{
    // Setting a flag is cheap, so a burst of signals, as from a dragged slider, leads to one
    // rendering at the next timer tick.
    m_previewDirty = true;
}

void OutputTransformationPropertiesWidget::updatePreviewTimer()
{
    const HlvPanoramaProjectSPtr pr = project();
    const FhPanoramaNodeSPtr node = pr ? pr->currentNode() : FhPanoramaNodeSPtr();
    if (!node || !node->panorama() || m_previewBusy || !m_previewDirty)
        return;
    // The flag is cleared before the rendering, so that a change arriving meanwhile sets it again
    // and is not lost. The early return above leaves it set, so a preview without a node or
    // panorama is tried again on later ticks.
    m_previewDirty = false;
    m_previewBusy = true;
    const int b = previewBoxSide(m_previewLabel);
    const int t = currentData(m_type);
    const int p = thumbnailProjection(t);
    int w = m_width->value();
    // An auto width has no number to work with, so the side of the preview box stands in for it.
    if (w < 1)
        w = b;
    // Type 19 uses whole thirds of the width: 1000 gives 2 * 333 = 666. For the other types a
    // result of 0 means the width does not determine the height, so the height box counts, or the
    // box side when the width is auto.
    int h = t == 19 ? 2 * (w / 3) : thumbnailHeightForWidth(t, w);
    if (h == 0)
        h = m_width->value() > 0 ? m_height->value() : b;
    if (w > 0 && h > 0) {
        // The longer side is fitted to b: 1000 by 500 with b = 300 becomes 300 by 150. The product
        // is taken in 64 bits because a side may be 1000000, which overflows an int from b = 2148
        // on. An extreme shape can round down to 0, and then nothing is rendered.
        if (w > h) {
            h = int(qint64(h) * b / w);
            w = b;
        } else {
            w = int(qint64(w) * b / h);
            h = b;
        }
    }
    if (p != 0 && w > 0 && h > 0) {
        QSharedPointer<HlvPanorama> source = node->panorama();
        if (source->panoramaType() == 0)
            source = HlvPanorama::emptyPanorama();
        const FhColorF background = colorF(m_background->color());
        // The picture is rendered at twice the size in both directions and scaled down smoothly at
        // the end, which softens the edges.
        const FhImageSPtr target(new FhImage(2 * w, 2 * h, source->imageFormat(), background));
        XfmRemapParameters params(p);
        params.pan = float(m_pan.box->value());
        params.tilt = float(m_tilt.box->value());
        params.roll = float(m_roll.box->value());
        params.fov = float(m_fov.box->value());
        // Projections 1 and 8 ignore the field of view box: 1 takes the full circle, and 8 takes
        // the cylinder's own angle when the source is a cylinder.
        if (p == 1)
            params.fov = 360.0f;
        if (p == 8)
            params.fov = source->panoramaType() == HlvPanorama::TypeCylindrical ? float(source->cylinderHfov) : 360.0f;
        if (HlvConfigPanorama *view = node->config()) {
            params.levelPitch = float(view->input()->levelPitch());
            params.levelRoll = float(view->input()->levelRoll());
        }
        params.fovMode = pr->fovMode();
        HlvPanorama faces;
        // Projection 2 is rendered as six separate faces, which assembleCubeLayout then places in
        // the target according to the type. faces and params share the same images, so what the
        // remapping writes is what gets assembled. The face size is computed for the doubled width
        // to match the target.
        if (p == 2) {
            faces.setPanoramaType(HlvPanorama::TypeCubeFaces);
            const int side = thumbnailCubeFaceSizeForWidth(t, 2 * w);
            for (size_t k = 0; k < 6; ++k) {
                FhTiledImageSPtr face(new FhTiledImage());
                face->create(side, side, source->imageFormat(), background);
                faces.faces[k] = face;
                params.destinations[k] = face;
            }
        } else {
            params.destinations[0] = target;
        }
        source->remapPanorama(FhProgressSPtr(), params);
        if (p == 2)
            HlvCubeLayouts::assembleCubeLayout(faces, target, t, background);
        const QImage image = target->toQImage().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_previewLabel->setPixmap(QPixmap::fromImage(image));
    }
    m_previewBusy = false;
}

// Switches between the docked and the separate preview. It serves the label's own signal as well
// as the dialog's accepted and rejected, so closing the window docks the label again.
void OutputTransformationPropertiesWidget::previewDetach()
{
    if (!m_previewLabel->detached) {
        m_previewLayout->removeWidget(m_previewLabel);
        m_previewWindow = new QDialog;
        m_previewWindow->setWindowTitle(tr("Transformation Preview"));
        connect(m_previewWindow.data(), &QDialog::accepted, this, &OutputTransformationPropertiesWidget::previewDetach);
        connect(m_previewWindow.data(), &QDialog::rejected, this, &OutputTransformationPropertiesWidget::previewDetach);
        auto *layout = new QVBoxLayout(m_previewWindow);
        layout->addWidget(m_previewLabel);
        m_previewLabel->window = m_previewWindow.data();
        m_previewLabel->detached = true;
        m_previewWindow->show();
        m_previewGroup->hide();
    } else {
        m_previewLabel->detached = false;
        // Adding the label to the panel's layout also takes it away from the dialog as parent,
        // which must happen before the dialog is deleted. deleteLater is needed because this slot
        // may be running from one of the dialog's own signals.
        m_previewLayout->addWidget(m_previewLabel);
        m_previewLabel->window = nullptr;
        if (m_previewWindow)
            m_previewWindow->deleteLater();
        m_previewWindow = nullptr;
        m_previewGroup->show();
    }
    // The box side differs between the two places, so the picture has to be rendered again.
    m_previewDirty = true;
}

// Decides which dimension leads. For types 10 and 21 the width is computed from the height and
// cannot be edited; for the others the height is computed from the width or entered freely.
// m_stripMode and m_widthWasAuto remember the last state, so that ranges, texts and saved values
// change only on a switch.
void OutputTransformationPropertiesWidget::sizeLogic(int type)
{
    if (type == 10 || type == 21) {
        if (!m_stripMode) {
            m_height->setRange(0, 1000000);
            m_height->setSpecialValueText(tr("auto"));
            m_width->setEnabled(false);
        }
        if (m_height->value() == m_height->minimum())
            m_width->setValue(m_width->minimum());
        m_stripMode = true;
        m_height->setEnabled(true);
        const QSignalBlocker block(m_width);
        m_width->setValue(thumbnailWidthForHeight(type, m_height->value()));
        return;
    }
    if (m_stripMode) {
        // Back from the height-led types, the floor of 10 returns, and a height of 0 is raised to
        // it.
        m_height->setRange(10, 1000000);
        m_height->setSpecialValueText(tr("auto"));
        m_width->setEnabled(true);
    }
    m_stripMode = false;
    const bool autoWidth = m_width->value() == m_width->minimum();
    // The height is saved only on the switch to auto. With 600 entered, setting the width to 0
    // saves 600 and shows auto; a width of 500 later brings 600 back. Saving on each pass would
    // replace 600 with the minimum.
    if (autoWidth && !m_widthWasAuto) {
        const QSignalBlocker block(m_height);
        m_savedHeight = m_height->value();
        m_height->setSpecialValueText(tr("auto"));
        m_height->setValue(m_height->minimum());
    } else if (!autoWidth && m_widthWasAuto) {
        const QSignalBlocker block(m_height);
        m_height->setValue(m_savedHeight);
        m_height->setSpecialValueText(QString());
    }
    m_widthWasAuto = autoWidth;
    // 1000 is only a probe: a result above 0 means the type ties the height to the width, 0 means
    // it is free. The height can be edited only when it is free and the width is not auto.
    const int ratio = thumbnailHeightForWidth(type, 1000);
    if (ratio == 0 && !m_widthWasAuto) {
        m_height->setEnabled(true);
    } else {
        m_height->setEnabled(false);
        if (ratio > 0) {
            const QSignalBlocker block(m_height);
            m_height->setValue(thumbnailHeightForWidth(type, m_width->value()));
        }
    }
}

// Compares the controls with the held item and puts the differences into a clone. If there are
// none, it returns and the clone is discarded, so extra signals from one user action create no
// empty commands. When several values differ, the last difference found decides the code.
void OutputTransformationPropertiesWidget::outputEdited()
{
    if (m_updating || !m_thumb)
        return;
    HlvConfigPanoramaOutputThumb *was = m_thumb;
    auto copy = std::make_unique<HlvConfigPanoramaOutputThumb>(was->node().cloneNode(true));
    int code = 0;
    // A list that lacks the stored value shows no item; it stays stored until
    // the list itself is changed.
    if (m_type->currentIndex() >= 0 && currentData(m_type) != was->type()) {
        copy->setType(currentData(m_type));
        code = OutputThumbType;
    }
    const QString faces = cubeFaceNameSets().value(m_faces->currentIndex()).value(5);
    if (m_faces->currentIndex() >= 0 && faces != was->cubeFaceNaming()) {
        copy->setCubeFaceNaming(faces);
        code = OutputThumbCubeFaceNaming;
    }
    // A disabled height means it was derived, so a width changed from 1000 to 800 that moves the
    // height too is reported as one change by ratio.
    const bool heightOn = m_height->isEnabled();
    if (m_width->value() != was->width()) {
        copy->setWidth(m_width->value());
        code = heightOn ? OutputThumbWidth : OutputThumbSizeByRatio;
    }
    if (m_height->value() != was->height()) {
        copy->setHeight(m_height->value());
        code = heightOn ? OutputThumbHeight : OutputThumbSizeByRatio;
    }
    if (m_background->color() != was->backgroundColor()) {
        copy->setBackgroundColor(m_background->color());
        code = OutputThumbBackgroundColor;
    }
    if (m_noOversampling->isChecked() != was->noOversampling()) {
        copy->setNoOversampling(m_noOversampling->isChecked());
        code = OutputThumbNoOversampling;
    }
    if (m_crop->isChecked() != was->cropViewingLimits()) {
        copy->setCropViewingLimits(m_crop->isChecked());
        code = OutputThumbCropViewingLimits;
    }
    // The tolerance keeps tiny decimal differences from counting as edits. Pan is compared in its
    // shown form, and a changed pan is stored as the box shows it.
    auto angle = [&](const Angle &a, double stored, void (HlvConfigPanoramaOutputThumb::*set)(double), int c) {
        if (!sameDecimal(a.box->value(), stored)) {
            (copy.get()->*set)(a.box->value());
            code = c;
        }
    };
    angle(m_pan, shownPan(was->pan()), &HlvConfigPanoramaOutputThumb::setPan, OutputThumbPan);
    angle(m_tilt, was->tilt(), &HlvConfigPanoramaOutputThumb::setTilt, OutputThumbTilt);
    angle(m_roll, was->roll(), &HlvConfigPanoramaOutputThumb::setRoll, OutputThumbRoll);
    angle(m_fov, was->fov(), &HlvConfigPanoramaOutputThumb::setFov, OutputThumbFov);
    auto flag = [&](QCheckBox *box, bool stored, void (HlvConfigPanoramaOutputThumb::*set)(bool), int c) {
        if (box->isChecked() != stored) {
            (copy.get()->*set)(box->isChecked());
            code = c;
        }
    };
    flag(m_defaultView, was->defaultView(), &HlvConfigPanoramaOutputThumb::setDefaultView, OutputThumbDefaultView);
    flag(m_pan.useDefault, was->defaultViewPan(), &HlvConfigPanoramaOutputThumb::setDefaultViewPan,
         OutputThumbDefaultView);
    flag(m_tilt.useDefault, was->defaultViewTilt(), &HlvConfigPanoramaOutputThumb::setDefaultViewTilt,
         OutputThumbDefaultView);
    flag(m_fov.useDefault, was->defaultViewFov(), &HlvConfigPanoramaOutputThumb::setDefaultViewFov,
         OutputThumbDefaultView);
    if (m_quality->value() != was->quality()) {
        copy->setQuality(m_quality->value());
        code = OutputQuality;
    }
    flag(m_progressive, was->progressiveJpeg(), &HlvConfigPanoramaOutputThumb::setProgressiveJpeg,
         OutputProgressiveJpeg);
    // A changed file name always names the command.
    bool nameChanged = false;
    // Both names are compared with the same separators, so on Windows a backslash in the stored
    // name is not taken for a change.
    if (fileName() != QDir::fromNativeSeparators(was->filename())) {
        copy->setFilename(fileName());
        nameChanged = true;
    }
    // A code of 0 stands for no change, so the property codes used above must not be 0, or such an
    // edit would be dropped.
    if (!nameChanged && code == 0)
        return;
    if (nameChanged)
        code = OutputFilename;
    // release ends the unique_ptr's hold, so the clone outlives this method. The panel switches to
    // it before the command runs, so an outputEdited call during the command compares with the new
    // values and finds nothing left to submit.
    HlvConfigPanoramaOutputThumb *edited = copy.release();
    setOutput(edited);
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->elementEdits().slotModifyOutput(was, edited, code, tr("Modify Transformation Output"));
}
