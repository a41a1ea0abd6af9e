/*
 * Shows an animation output in a panel of controls and turns each change into a modification
 * handed to the project controller. updateOutput fills the controls from m_anim while m_updating
 * holds back the edit handlers. A user's change reaches outputEdited, directly or through
 * updateControls, which compares the controls with m_anim, writes the differences to a clone and
 * passes the old and new output on. The frame format is not written as a field: it is the suffix
 * of the file name, so formatChanged and fileChanged keep the box and the name in step.
 */
#include "outputanimationpropertieswidget.h"
#include "fhelementedits.h"
#include "fhvideofile.h"

#include "fhcollapseheader.h"
#include "fhenumtables.h"
#include "fhiconlabels.h"
#include "fhimagereaderwriter.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertycodes.h"
#include "fhpanoramanode.h"
#include "fhsystem.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputtransition.h"
#include "hlvpanoramaproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

namespace {

QSpinBox *spin(int min, int max, int step = 1, const QString &suffix = QString())
{
    auto *s = new QSpinBox;
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setSuffix(suffix);
    return s;
}

QString folderOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.left(slash);
}

QString namePart(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole path is the name.
    const QString p = QDir::fromNativeSeparators(path);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

int roundUp8(int v)
{
    // Integer division drops the remainder, so adding 7 first rounds up: 1366 becomes 1373 / 8 =
    // 171, times 8 = 1368, while 1920 stays 1920. The largest size the boxes allow, 10000, is
    // itself a multiple of 8, so the result stays within their range.
    return (v + 7) / 8 * 8;
}

const QString kDefaultSequence = QStringLiteral("Animation01");

} // namespace

OutputAnimationPropertiesWidget::OutputAnimationPropertiesWidget(QSharedPointer<FhPanoProjectController> controller,
                                                                 QWidget *parent)
    : OutputPropertiesWidget(controller, parent), m_ffmpeg(ffmpegAvailable())
{
    // m_ffmpeg must be set by now, because createWidgets reads it to decide whether the video row
    // gets its information icon. Called from a constructor, the virtual call runs this class's own
    // version, even if a further class overrides it.
    createWidgets();
}

OutputAnimationPropertiesWidget::~OutputAnimationPropertiesWidget() = default;

QStringList OutputAnimationPropertiesWidget::frameSuffixes()
{
    QStringList s = supportedImageSuffixes();
    // Sorting fixes the order in which the Format box lists the suffixes, whatever order the
    // supported ones arrive in.
    s.sort();
    s.removeDuplicates();
    for (const char *no : {"hdr", "exr", "btf", "psb"})
        s.removeAll(QLatin1String(no));
    return s;
}

void OutputAnimationPropertiesWidget::createWidgets()
{
    createTransitionWidgets();
    fillTransitionItems({0, 1, 2, 10, 11, 5, 6, 7, 8, 9}, {0, 2}, {0, 2, 3});
    hideHtmlOnlyTransitionControls();

    const char *const sectionTitle = QT_TR_NOOP("Animation");
    // The title is passed twice: translated, and as the plain literal, which stays the same in
    // every language.
    QGridLayout *grid = addSection(tr(sectionTitle), sectionTitle, true);

    auto *anim = new QGroupBox(tr("Animation"));
    auto *ag = new QGridLayout(anim);
    m_sequence = new QComboBox;
    // Lets eventFilter refill the list just before a mouse press opens it, so sequences added or
    // renamed since the last updateOutput appear.
    m_sequence->installEventFilter(this);
    ag->addWidget(new QLabel(tr("Sequence:")), 0, 0);
    ag->addWidget(outputRowBox({m_sequence}), 0, 1);

    auto *frames = new QGroupBox(tr("Frames"));
    auto *fg = new QGridLayout(frames);
    m_width = spin(10, 10000, 8);
    m_height = spin(10, 10000, 8);
    m_sizeWarning = new FhWarningIcon(tr("Both the video width and height should be divisible by 8!"),
                                      tr("(Click the warning icon to make the width and height divisible by 8.)"));
    m_sizeWarning->hide();
    fg->addWidget(new QLabel(tr("Resolution:")), 0, 0);
    fg->addWidget(outputRowBox({m_width, new QLabel(QStringLiteral("\u00d7")), m_height, m_sizeWarning}), 0, 1);
    m_frameRate = spin(1, 200);
    fg->addWidget(new QLabel(tr("Frame Rate:")), 1, 0);
    fg->addWidget(outputRowBox({m_frameRate}), 1, 1);
    m_oversampling = new QCheckBox(tr("Use oversampling"));
    fg->addWidget(new QLabel(tr("Rendering:")), 2, 0);
    fg->addWidget(outputRowBox({m_oversampling}), 2, 1);
    m_motionBlur = new QCheckBox(tr("Apply motion blur"));
    fg->addWidget(new QLabel(tr("Motion Blur:")), 3, 0);
    fg->addWidget(outputRowBox({m_motionBlur}), 3, 1);
    m_samplesLabel = new QLabel(tr("Samples:"));
    m_samples = spin(2, 20);
    fg->addWidget(outputRowBox({m_samplesLabel, m_samples}), 4, 1);
    m_shutterLabel = new QLabel(tr("Shutter Angle:"));
    m_shutter = spin(1, 720, 1, QStringLiteral("\u00b0"));
    auto *shutterInfo = new FhInfoIcon(tr("The shutter angle controls the amount of motion blur that is recorded "
                                          "on each frame.\nA 180%1 shutter angle is considered normal.")
                                           .arg(QStringLiteral("\u00b0")),
                                       QString(), QString());
    fg->addWidget(outputRowBox({m_shutterLabel, m_shutter, shutterInfo}), 5, 1);
    m_format = new QComboBox;
    // The item's data is the bare suffix. fileChanged finds an item by it and formatChanged
    // appends it to the file name, so the translated label can change freely but the data can't.
    for (const QString &s : frameSuffixes())
        m_format->addItem(tr("%1 (.%2)").arg(imageFormatDescription(s), s), s);
    fg->addWidget(new QLabel(tr("Format:")), 6, 0);
    fg->addWidget(outputRowBox({m_format}), 6, 1);
    m_qualityLabel = new QLabel(tr("Quality:"));
    m_quality = spin(1, 100);
    m_low = new QLabel(tr("Low"));
    m_high = new QLabel(tr("High"));
    m_qualitySlider = new QSlider(Qt::Horizontal);
    // The slider takes its range from the spin box. The two set each other's value, so with
    // different ranges one would clamp what the other sends and push a changed value back.
    m_qualitySlider->setRange(m_quality->minimum(), m_quality->maximum());
    fg->addWidget(m_qualityLabel, 7, 0);
    fg->addWidget(outputRowBox({m_quality, m_low, m_qualitySlider, m_high}), 7, 1);
    m_file = new QLineEdit;
    auto *fileInfo = new FhInfoIcon(tr("This is the base name for the animation frame names.\nThe frame number "
                                       "will be appended to the filename for each frame of the animation."),
                                    QString(), QString());
    fg->addWidget(new QLabel(tr("Filename:")), 8, 0);
    fg->addWidget(outputRowBox({m_file, fileInfo}), 8, 1);

    auto *video = new QGroupBox(tr("Video"));
    auto *vg = new QGridLayout(video);
    m_generate = new QCheckBox(tr("Generate video file"));
    QList<QWidget *> genRow{m_generate};
    // Without ffmpeg the row gains an icon that explains what is missing; whether the check box
    // can be used is decided per output in updateOutput.
    if (!m_ffmpeg) {
        auto *info = new FhInfoIcon(FhVideoFile::ffmpegMissingForVideoText(),
                                    QStringLiteral("glossary"), QStringLiteral("ffmpeg"));
        genRow << info;
    }
    vg->addWidget(new QLabel(tr("Video File:")), 0, 0);
    vg->addWidget(outputRowBox(genRow), 0, 1);
    m_videoQualityLabel = new QLabel(tr("MPEG4 Quality:"));
    m_videoQuality = new QComboBox;
    m_videoQuality->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int v : {0, 1})
        m_videoQuality->addItem(enumName(FhEnumTable::VideoQuality, v), v);
    vg->addWidget(outputRowBox({m_videoQualityLabel, m_videoQuality}), 1, 1);
    m_deleteFrames = new QCheckBox(tr("Delete frame files after video creation"));
    vg->addWidget(m_deleteFrames, 2, 1);

    grid->addWidget(anim, 0, 0);
    grid->addWidget(frames, 1, 0);
    grid->addWidget(video, 2, 0);
    panelLayout()->addStretch();

    using W = OutputAnimationPropertiesWidget;
    // A new format reaches outputEdited twice: through formatChanged and updateControls, and by
    // the direct connection below. The first call stores the new name and moves m_anim to the
    // edited output, so the second finds no difference and stops.
    connect(m_format, &QComboBox::currentIndexChanged, this, &W::formatChanged);
    for (QComboBox *c : {m_sequence, m_format, m_videoQuality})
        connect(c, &QComboBox::currentIndexChanged, this, &W::outputEdited);
    for (QSpinBox *s : {m_width, m_height, m_frameRate, m_samples, m_shutter, m_quality})
        connect(s, &QSpinBox::valueChanged, this, &W::outputEdited);
    for (QCheckBox *c : {m_oversampling, m_motionBlur, m_generate, m_deleteFrames})
        connect(c, &QCheckBox::stateChanged, this, &W::outputEdited);
    connect(m_width, &QSpinBox::valueChanged, this, &W::sizeChanged);
    connect(m_height, &QSpinBox::valueChanged, this, &W::sizeChanged);
    connect(m_sizeWarning, &FhWarningIcon::fixMe, this, &W::fixSize);
    connect(m_motionBlur, &QCheckBox::stateChanged, this, &W::enableMotionBlurToggled);
    connect(m_generate, &QCheckBox::stateChanged, this, &W::generateVideoToggled);
    // The name is taken over when editing ends, not at each keystroke; fileChanged then reaches
    // outputEdited through updateControls.
    connect(m_file, &QLineEdit::editingFinished, this, &W::fileChanged);
    // These two connections form a loop that ends by itself, since setValue emits valueChanged
    // only when the value really changes.
    connect(m_qualitySlider, &QSlider::valueChanged, m_quality, &QSpinBox::setValue);
    connect(m_quality, &QSpinBox::valueChanged, m_qualitySlider, &QSlider::setValue);
}

bool OutputAnimationPropertiesWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The list follows the sequences as they are when it opens.
    if (watched == m_sequence && event->type() == QEvent::MouseButtonPress)
        fillSequenceList();
    // Returning false lets the press go on to the combo box, which still has to open its list.
    return false;
}

void OutputAnimationPropertiesWidget::fillSequenceList()
{
    // Clearing the box and adding the first item both change the current index. Unblocked,
    // outputEdited would take that first item for the user's choice and store it as the output's
    // sequence.
    const QSignalBlocker block(m_sequence);
    m_sequence->clear();
    const HlvPanoramaProjectSPtr pr = project();
    if (pr && pr->masterNode()) {
        for (HlvConfigPanoramaAnimation *a : pr->masterNode()->config()->animations()) {
            const QString title = a->title();
            // Only the label is translated; the data keeps the real title, which is what gets
            // compared with the output's stored sequence and written back to it.
            m_sequence->addItem(title == kDefaultSequence ? tr("Default Sequence") : title, title);
        }
    }
    // findData gives -1 when the stored sequence no longer exists, which leaves the box without a
    // selection; outputEdited then keeps the stored name.
    m_sequence->setCurrentIndex(m_anim ? m_sequence->findData(m_anim->animation()) : -1);
}

void OutputAnimationPropertiesWidget::setOutput(HlvConfigPanoramaOutputItem *output)
{
    OutputPropertiesWidget::setOutput(output);
    // An output of another type leaves m_anim as it was. outputEdited also comes through here to
    // make the edited clone the panel's current output.
    if (auto *a = qobject_cast<HlvConfigPanoramaOutputAnimation *>(output))
        m_anim = a;
}

void OutputAnimationPropertiesWidget::activeOutputChanged(HlvConfigPanoramaOutputItem *activeOutput)
{
    // The base version is named explicitly, so the override above is bypassed; m_anim is set and
    // the controls are refilled only when the active output is an animation.
    OutputPropertiesWidget::setOutput(activeOutput);
    if (auto *a = qobject_cast<HlvConfigPanoramaOutputAnimation *>(activeOutput)) {
        m_anim = a;
        updateOutput();
    }
}

void OutputAnimationPropertiesWidget::updateOutput()
{
    OutputPropertiesWidget::updateOutput();
    // m_anim is a QPointer, so it reads null once the output has been deleted as well as before
    // one was set.
    if (!m_anim)
        return;
    // Each setter below may emit a change signal. Without this flag the first one would run
    // outputEdited while the other controls still show the previous output, and those old values
    // would be written into the new one.
    m_updating = true;
    fillSequenceList();
    const HlvConfigPanoramaOutputAnimation *a = m_anim;
    const QString stored = QDir::fromNativeSeparators(a->filename());
    // A folder containing '$' keeps its name part as stored, so "$d/a.jpg" shows "a.jpg";
    // otherwise the name is taken from the expanded path.
    const QString shown = folderOf(stored).contains(QLatin1Char('$')) ? namePart(stored)
                                                                        : namePart(expandFileName(stored));
    // An output that already asks for a video keeps the check box usable even without ffmpeg, so
    // the option can still be switched off.
    const bool videoOn = m_ffmpeg || a->generateMovie();
    m_generate->setEnabled(videoOn);
    m_deleteFrames->setEnabled(videoOn);
    m_width->setValue(a->width());
    m_height->setValue(a->height());
    m_frameRate->setValue(a->framerate());
    m_oversampling->setChecked(a->oversampling());
    m_motionBlur->setChecked(a->enableMotionBlur());
    m_samples->setValue(a->motionBlurSamples());
    m_shutter->setValue(a->motionBlurShutterAngle());
    m_generate->setChecked(a->generateMovie());
    selectData(m_videoQuality, a->videoQuality());
    m_deleteFrames->setChecked(a->deleteFrames());
    m_quality->setValue(a->quality());
    m_file->setText(shown);
    // Derives the Format box and the state of the quality controls from the name just set. It sees
    // m_updating set and so stores nothing.
    fileChanged();
    // This panel lists only the irises from the centre.
    if (QComboBox *type = transitionTypeBox()) {
        if (HlvConfigPanoramaOutputTransition *t = a->transition()) {
            const int v = t->transitionType();
            selectData(type, v == TransitionIrisRound ? TransitionIrisRoundCenter
                                 : v == TransitionIrisRectangular ? TransitionIrisRectangularCenter : v);
        }
    }
    // Called directly because a control set to the value it already has emits no signal; the
    // warning icon and the enabled states could otherwise remain those of the previous output.
    sizeChanged();
    enableMotionBlurToggled();
    generateVideoToggled();
    m_updating = false;
}

void OutputAnimationPropertiesWidget::outputEdited()
{
    if (m_updating)
        return;
    OutputPropertiesWidget::outputEdited();
    if (!m_anim)
        return;
    HlvConfigPanoramaOutputAnimation *was = m_anim;
    // Edits go to a deep clone of the node, so the old output stays intact as the "before" side of
    // the modification. The unique_ptr discards the clone if nothing turns out to differ.
    auto copy = std::make_unique<HlvConfigPanoramaOutputAnimation>(was->node().cloneNode(true));
    const QString stored = was->filename();
    const QString folder = folderOf(stored);
    // Zero means that nothing changed. Each differing field overwrites the code, so if several
    // differ the last one tested names the change, while the clone carries them all.
    int code = 0;
    // With '$' in the folder, the folder is kept unexpanded and only the name is replaced:
    // "$d/a.jpg" with "b.jpg" typed becomes "$d/b.jpg". Folders without '$' are handled further
    // down, where the folder is expanded.
    if (folder.contains(QLatin1Char('$'))) {
        QString name = QDir::fromNativeSeparators(folder);
        if (!name.endsWith(QLatin1Char('/')))
            name += QLatin1Char('/');
        name += m_file->text();
        if (name != stored) {
            copy->setFilename(name);
            code = OutputFilename;
        }
    }
    // A list that lacks the stored value shows no item; the value stays until
    // the box itself is changed.
    if (m_sequence->currentIndex() >= 0 && m_sequence->currentData().toString() != was->animation()) {
        copy->setAnimation(m_sequence->currentData().toString());
        code = OutputAnimationSequence;
    }
    // Writes a box's value to the clone only if it differs from the stored one, and notes the code
    // of that field. The setter comes in as a member pointer so that one helper serves all the
    // integer fields.
    auto intField = [&](QSpinBox *box, int storedValue, void (HlvConfigPanoramaOutputAnimation::*set)(int), int c) {
        if (box->value() != storedValue) {
            (copy.get()->*set)(box->value());
            code = c;
        }
    };
    auto boolField = [&](QCheckBox *box, bool storedValue, void (HlvConfigPanoramaOutputAnimation::*set)(bool), int c) {
        if (box->isChecked() != storedValue) {
            (copy.get()->*set)(box->isChecked());
            code = c;
        }
    };
    intField(m_width, was->width(), &HlvConfigPanoramaOutputAnimation::setWidth, OutputAnimationWidth);
    intField(m_height, was->height(), &HlvConfigPanoramaOutputAnimation::setHeight, OutputAnimationHeight);
    intField(m_frameRate, was->framerate(), &HlvConfigPanoramaOutputAnimation::setFramerate, OutputAnimationFrameRate);
    boolField(m_oversampling, was->oversampling(), &HlvConfigPanoramaOutputAnimation::setOversampling,
              OutputAnimationOversampling);
    boolField(m_motionBlur, was->enableMotionBlur(), &HlvConfigPanoramaOutputAnimation::setEnableMotionBlur,
              OutputAnimationMotionBlur);
    intField(m_samples, was->motionBlurSamples(), &HlvConfigPanoramaOutputAnimation::setMotionBlurSamples,
             OutputAnimationMotionBlurSamples);
    intField(m_shutter, was->motionBlurShutterAngle(), &HlvConfigPanoramaOutputAnimation::setMotionBlurShutterAngle,
             OutputAnimationShutterAngle);
    boolField(m_generate, was->generateMovie(), &HlvConfigPanoramaOutputAnimation::setGenerateMovie,
              OutputAnimationGenerateMovie);
    if (m_videoQuality->currentIndex() >= 0 && currentData(m_videoQuality) != was->videoQuality()) {
        copy->setVideoQuality(currentData(m_videoQuality));
        code = OutputAnimationVideoQuality;
    }
    boolField(m_deleteFrames, was->deleteFrames(), &HlvConfigPanoramaOutputAnimation::setDeleteFrames,
              OutputAnimationDeleteFrames);
    if (!folder.contains(QLatin1Char('$')) && m_file->text() != namePart(stored)) {
        const HlvPanoramaProjectSPtr pr = project();
        // folderOf returns the name itself when there is no slash, so the folder has to be emptied
        // here; otherwise the old file name would become a directory.
        QString dir = stored.contains(QLatin1Char('/')) ? folder : QString();
        if (pr)
            dir = pr->expandFilename(dir, true);
        dir = QDir::fromNativeSeparators(dir);
        if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        copy->setFilename(dir + m_file->text());
        code = OutputFilename;
    }
    if (m_quality->value() != was->quality()) {
        copy->setQuality(m_quality->value());
        code = OutputQuality;
    }
    if (code == 0)
        return;
    // The clone leaves the unique_ptr here and goes on as the edited output. setOutput comes
    // before the controller call, so a signal arriving during that call is already compared with
    // the new values and does not record the same edit again.
    HlvConfigPanoramaOutputAnimation *edited = copy.release();
    setOutput(edited);
    if (const QSharedPointer<FhPanoProjectController> c = controller())
        c->elementEdits().slotModifyOutput(was, edited, code, tr("Modify Animation Output"));
}

void OutputAnimationPropertiesWidget::formatChanged()
{
    // The earlier value is restored rather than false, because this slot also runs nested inside
    // fileChanged and updateOutput, whose own hold on edits must last until they finish.
    const bool was = m_updating;
    m_updating = true;
    QString text = QDir::fromNativeSeparators(m_file->text());
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the first character starts a suffix: "walk.png" becomes "walk.jpg" when jpg
    // is chosen, while ".walk" keeps its whole name and becomes ".walk.jpg".
    if (dot > 0)
        text = text.left(dot);
    text += QLatin1Char('.') + m_format->currentData().toString();
    m_file->setText(QDir::toNativeSeparators(text));
    m_updating = was;
    updateControls();
}

void OutputAnimationPropertiesWidget::fileChanged()
{
    const bool was = m_updating;
    // Selecting another format below fires formatChanged, which rewrites m_file and calls
    // updateControls. The flag keeps that nested run from storing the edit; it is stored once, by
    // the updateControls call at the end.
    m_updating = true;
    const QString text = m_file->text();
    if (!text.isEmpty()) {
        const int dot = text.lastIndexOf(QLatin1Char('.'));
        // The suffix is lowered before the lookup, so "a.JPG" selects the jpg item.
        const QString suffix = dot < 0 ? QString() : text.mid(dot + 1).toLower();
        m_format->setCurrentIndex(m_format->findData(suffix));
    }
    m_updating = was;
    updateControls();
}

void OutputAnimationPropertiesWidget::updateControls()
{
    const QString suffix = m_format->currentData().toString().toLower();
    // Quality is offered for JPEG frames alone; for other formats the controls are greyed but keep
    // their value.
    const bool jpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    for (QWidget *w : {static_cast<QWidget *>(m_quality), static_cast<QWidget *>(m_qualitySlider),
                       static_cast<QWidget *>(m_qualityLabel), static_cast<QWidget *>(m_low),
                       static_cast<QWidget *>(m_high)})
        w->setEnabled(jpeg);
    // formatChanged and fileChanged end here and depend on this call to store a new name, which is
    // why they restore m_updating first.
    if (!m_updating)
        outputEdited();
}

void OutputAnimationPropertiesWidget::sizeChanged()
{
    // One side that is not a multiple of 8 is enough: 1366 × 768 shows the icon because 1366
    // leaves 6.
    m_sizeWarning->setVisible(m_width->value() % 8 != 0 || m_height->value() % 8 != 0);
}

void OutputAnimationPropertiesWidget::fixSize()
{
    // Each setValue that changes its box emits valueChanged, which stores the new size and
    // rechecks the warning. If both sides are off, the fix is therefore recorded as two
    // modifications, width first.
    m_width->setValue(roundUp8(m_width->value()));
    m_height->setValue(roundUp8(m_height->value()));
}

void OutputAnimationPropertiesWidget::enableMotionBlurToggled()
{
    // The boxes are only greyed, so the sample count and shutter angle survive switching motion
    // blur off and on again.
    const bool on = m_motionBlur->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_samplesLabel), static_cast<QWidget *>(m_samples),
                       static_cast<QWidget *>(m_shutterLabel), static_cast<QWidget *>(m_shutter)})
        w->setEnabled(on);
}

void OutputAnimationPropertiesWidget::generateVideoToggled()
{
    // Deleting frames and choosing a video quality make sense only when a video is made, so both
    // follow the check box; their values are kept while disabled.
    const bool on = m_generate->isChecked();
    m_deleteFrames->setEnabled(on);
    m_videoQualityLabel->setEnabled(on);
    m_videoQuality->setEnabled(on);
}
