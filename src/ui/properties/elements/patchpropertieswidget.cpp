#include "patchpropertieswidget.h"

#include "fhasker.h"
#include "fhenumtables.h"
#include "fhfiledialogs.h"
#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhimagereaderwriter.h"
#include "fhnodeimageloader.h"
#include "fhnodepatches.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramanode.h"
#include "fhpanspinbox.h"
#include "fhprogresswidget.h"
#include "fhpropertycodes.h"
#include "fhsettings.h"
#include "fhvalueeditors.h"
#include "fhvideofile.h"
#include "hlvpanorama.h"
#include "hlvpanoramaproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>

namespace {

enum { TypeImage = 0, TypeBlurSquare = 4, TypeBlurCircle = 5 };

QString patchSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The node's image was painted with its patches since it was read: an
// extraction would take the patches' own pixels, not the photo's.
bool patchesApplied(const FhPanoramaNode &node)
{
    return node.patchTime().isValid() && node.patchCount() > 0;
}

// The node that holds the patch: the current node, else the master node.
FhPanoramaNodeSPtr owningNode(HlvPanoramaProject &project, FhPanoramaElement *element)
{
    FhPanoramaNodeSPtr node = project.currentNode();
    if (!node || !node->elements().contains(element))
        node = project.masterNode();
    return node;
}

} // namespace

PatchPropertiesWidget::PatchPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoWidget(controller, parent)
{
    auto *grid = new QGridLayout(this);
    int row = 0;
    auto addRow = [this, grid, &row](QWidget *label, const QList<QWidget *> &controls) {
        if (label) {
            label->setParent(this);
            grid->addWidget(label, row, 0);
        }
        auto *box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        // A file name takes the row's free width, so it is not cut short.
        for (QWidget *w : controls)
            box->addWidget(w, qobject_cast<FhFileLabel *>(w) ? 1 : 0);
        box->addStretch();
        grid->addLayout(box, row, 1);
        ++row;
    };
    auto edited = [this](auto *w) {
        connect(w, &std::remove_pointer_t<decltype(w)>::valueChanged, this, &PatchPropertiesWidget::slotPropertyEdited);
    };

    m_lock = new QCheckBox(tr("Lock"), this);
    connect(m_lock, &QCheckBox::stateChanged, this, &PatchPropertiesWidget::slotLockToggled);
    connect(m_lock, &QCheckBox::stateChanged, this, &PatchPropertiesWidget::slotPropertyEdited);
    addRow(new QLabel(tr("Position:")), {m_lock});
    auto panBox = [this]() {
        auto *b = new FhPanSpinBox(this);
        b->setSuffix(QString(QChar(0x00B0)));
        b->setDecimals(2);
        return b;
    };
    m_pan = panBox();
    edited(static_cast<QDoubleSpinBox *>(m_pan));
    addRow(indentedLabel(tr("Pan:")), {m_pan});
    m_tilt = panBox();
    edited(static_cast<QDoubleSpinBox *>(m_tilt));
    addRow(indentedLabel(tr("Tilt:")), {m_tilt});
    auto box = [this](double lo, double hi, double step, bool wrap) {
        auto *b = new FhDoubleSpinBox(this);
        b->setRange(lo, hi);
        b->setSingleStep(step);
        b->setDecimals(2);
        b->setWrapping(wrap);
        connect(b, &QDoubleSpinBox::valueChanged, this, &PatchPropertiesWidget::slotPropertyEdited);
        return b;
    };
    m_roll = box(-180, 180, 1, true);
    addRow(indentedLabel(tr("Roll:")), {m_roll});
    m_fov = box(1, 179, 1, false);
    addRow(indentedLabel(tr("FoV:")), {m_fov});
    m_aspect = box(0.1, 10, 0.1, false);
    addRow(indentedLabel(tr("Aspect Ratio:")), {m_aspect});
    m_afterLevelling = new QCheckBox(tr("Apply After Levelling"), this);
    connect(m_afterLevelling, &QCheckBox::stateChanged, this, &PatchPropertiesWidget::slotPropertyEdited);
    addRow(nullptr, {m_afterLevelling});

    m_type = new QComboBox(this);
    for (int v : {0, 1, 3, 2, 5, 4, 6})
        m_type->addItem(enumName(FhEnumTable::PatchItemType, v), v);
    connect(m_type, &QComboBox::currentIndexChanged, this, &PatchPropertiesWidget::slotPropertyEdited);
    connect(m_type, &QComboBox::currentIndexChanged, this, &PatchPropertiesWidget::updateControls);
    const QString typeTip = tr("You can specify a patch type when creating a patch:") + QLatin1Char('\n')
        + enumName(FhEnumTable::PatchItemType, 5) + QStringLiteral(" -> Shift + Double Click\n")
        + enumName(FhEnumTable::PatchItemType, 4) + QStringLiteral(" -> Shift + Control + Double Click\n")
        + enumName(FhEnumTable::PatchItemType, 6) + QStringLiteral(" -> Shift + Alt + Double Click");
    addRow(new QLabel(tr("Type:")), {m_type, new FhInfoIcon(typeTip, QString(), QString(), this)});

    m_format = new FhDefaultValueCombobox(QStringLiteral("patchfileformat"), this);
    QStringList suffixes = supportedImageSuffixes();
    suffixes.removeDuplicates();
    suffixes.sort(Qt::CaseSensitive);
    for (const QString &s : std::as_const(suffixes))
        m_format->addItem(tr("%1 (.%2)").arg(imageFormatDescription(s), s), s);
    connect(m_format, &QComboBox::currentIndexChanged, this, &PatchPropertiesWidget::slotFormatChanged);
    auto *formatLabel = new QLabel(tr("Format:"));
    addRow(formatLabel,
           {m_format, new FhInfoIcon(tr("You can set the selected file format as default for future use\nby "
                                        "right-clicking it and choosing 'Set as Default'."),
                                     QString(), QString(), this)});

    m_quality = new QSpinBox(this);
    m_quality->setRange(1, 100);
    m_qualitySlider = new QSlider(Qt::Horizontal, this);
    m_qualitySlider->setRange(1, 100);
    connect(m_quality, &QSpinBox::valueChanged, m_qualitySlider, &QSlider::setValue);
    connect(m_qualitySlider, &QSlider::valueChanged, m_quality, &QSpinBox::setValue);
    connect(m_quality, &QSpinBox::valueChanged, this, &PatchPropertiesWidget::slotPropertyEdited);
    auto *qualityLabel = new QLabel(tr("Image Quality:"));
    auto *low = new QLabel(tr("Low"), this);
    auto *high = new QLabel(tr("High"), this);
    addRow(qualityLabel, {m_quality, low, m_qualitySlider, high});

    m_file = new FhFileLabelEdit(QString(), this);
    m_file->clearAllowed = false;
    m_file->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    m_file->openButton->setText(QString());
    connect(m_file, &FhFileLabelEdit::editingFinished, this, &PatchPropertiesWidget::slotFileChanged);
    connect(m_file, &FhFileLabelEdit::fileDropped, this, &PatchPropertiesWidget::slotFileChanged);
    connect(m_file, &FhFileLabelEdit::editingFinished, this, &PatchPropertiesWidget::slotPropertyEdited);
    connect(m_file, &FhFileLabelEdit::fileDropped, this, &PatchPropertiesWidget::slotPropertyEdited);
    auto *fileLabel = new QLabel(tr("File:"));
    addRow(fileLabel, {m_file, m_file->openButton});
    m_imageRows = {formatLabel, m_format, qualityLabel, m_quality, low, m_qualitySlider, high,
                   fileLabel,   m_file,   m_file->openButton};

    m_extract = new QPushButton(tr("Extract"), this);
    m_open = new QPushButton(tr("Open"), this);
    connect(m_extract, &QPushButton::pressed, this, &PatchPropertiesWidget::slotExtract);
    connect(m_open, &QPushButton::pressed, this, &PatchPropertiesWidget::slotOpen);
    addRow(nullptr, {m_extract, m_open});

    m_intensity = new QSlider(Qt::Horizontal, this);
    m_intensity->setRange(1, 50);
    connect(m_intensity, &QSlider::valueChanged, this, &PatchPropertiesWidget::slotPropertyEdited);
    auto *intensityLabel = new QLabel(tr("Intensity:"));
    addRow(intensityLabel, {m_intensity});
    m_intensityRow = {intensityLabel, m_intensity};

    m_apply = new QPushButton(tr("Apply"), this);
    connect(m_apply, &QPushButton::pressed, this, &PatchPropertiesWidget::slotApply);
    addRow(nullptr, {m_apply});
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Minimum), row++, 0);

    auto *convertLabel = new QLabel(tr("Convert:"));
    const QList<QPair<QString, QString>> converts{
        {tr("Convert to Point Hotspot"), QStringLiteral(":/images/Tool_PointHS.png")},
        {tr("Convert to Pinned Image"), QStringLiteral(":/images/Tool_Images.png")},
        {tr("Convert to Pinned Video"), QStringLiteral(":/images/Tool_Videos.png")}};
    QList<QWidget *> convertButtons;
    for (const auto &c : converts) {
        auto *b = new QPushButton(this);
        b->setIcon(QIcon(c.second));
        b->setIconSize(QSize(25, 25));
        b->setToolTip(c.first);
        connect(b, &QPushButton::clicked, this, &PatchPropertiesWidget::slotConvert);
        m_convert << b;
        convertButtons << b;
    }
    addRow(convertLabel, convertButtons);
    m_convertRow = convertButtons;
    m_convertRow << convertLabel;
    grid->setRowStretch(row, 2);
}

QDoubleSpinBox *PatchPropertiesWidget::panBox() const
{
    return m_pan;
}

QDoubleSpinBox *PatchPropertiesWidget::rollBox() const
{
    return m_roll;
}

QComboBox *PatchPropertiesWidget::formatBox() const
{
    return m_format;
}

QString PatchPropertiesWidget::withSuffix(const QString &path, const QString &suffix)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    // Only a "." inside the file name (and not its first character) starts a suffix.
    const QString base = dot > slash + 1 ? path.left(dot) : path;
    return base + QLatin1Char('.') + suffix;
}

PatchPropertiesWidget::PatchPosition PatchPropertiesWidget::readPatchPosition(const QString &fileName)
{
    PatchPosition result;
    FhImage image;
    if (!image.loadMetadata(fileName))
        return result;
    if (image.height() != 0)
        result.aspectRatio = double(image.width()) / double(image.height());
    QString text = image.metadata() ? image.metadata()->description : QString();
    text.remove(QChar(0));
    const QString key = QStringLiteral("Patch - Pan:");
    const int start = int(text.indexOf(key));
    if (start < 0)
        return result;
    text = text.mid(start);
    // The value after `label` up to the next "," (the last one to the end).
    int at = 0;
    auto field = [&text, &at](const QString &label, bool last, bool *ok) {
        const int from = int(text.indexOf(label, at));
        if (from < 0) {
            *ok = false;
            return 0.0;
        }
        const int begin = from + int(label.size());
        const int end = last ? int(text.size()) : int(text.indexOf(QLatin1Char(','), begin));
        at = end < 0 ? int(text.size()) : end;
        return text.mid(begin, end < 0 ? -1 : end - begin).trimmed().toDouble(ok);
    };
    bool okPan = false, okTilt = false, okRoll = false, okFov = false;
    result.pan = field(QStringLiteral(":"), false, &okPan);
    result.tilt = field(QStringLiteral("Tilt:"), false, &okTilt);
    result.roll = field(QStringLiteral("Roll:"), false, &okRoll);
    result.fov = field(QStringLiteral("FoV:"), true, &okFov);
    result.found = okPan && okTilt && okRoll && okFov;
    return result;
}

void PatchPropertiesWidget::updateIfActive(FhPanoramaElement *element)
{
    m_activeElement = qobject_cast<FhPanoramaElementPatch *>(element);
    if (m_activeElement)
        updateValues();
}

void PatchPropertiesWidget::selectFormat(const QString &suffix)
{
    const QSignalBlocker block(m_format);
    m_format->setCurrentIndex(suffix.isEmpty() ? -1 : m_format->findData(suffix.toLower()));
}

void PatchPropertiesWidget::updateValues()
{
    const HlvPanoramaProjectSPtr p = project();
    FhPanoramaElementPatch *patch = m_activeElement.data();
    if (!p || !patch || m_noFeedback)
        return;
    m_noFeedback = true;
    m_pan->setValue(patch->pan());
    m_tilt->setValue(patch->tilt());
    setSpinValueRounded(m_roll, patch->roll());
    setSpinValueRounded(m_fov, patch->fov());
    setSpinValueRounded(m_aspect, patch->aspectRatio());
    m_type->setCurrentIndex(m_type->findData(patch->patchKind()));
    m_afterLevelling->setChecked(patch->applyAfterLevelling());
    m_lock->setChecked(patch->locked());
    m_quality->setValue(patch->quality());
    m_file->basePath = p->basePath(true);
    m_file->setFile(patch->filename());
    if (!patch->filename().isEmpty()) {
        QString name = patch->filename();
        if (const FhPanoramaNodeSPtr node = p->currentNode())
            name = node->expandFilename(name, true);
        selectFormat(QFileInfo(patchSlashes(name)).suffix());
    }
    m_intensity->setValue(patch->blurIntensity());
    m_noFeedback = false;
    updateControls();
    slotLockToggled();
    takeShownValues();
}

void PatchPropertiesWidget::takeShownValues()
{
    m_shown.take({m_pan, m_tilt, m_roll, m_fov, m_aspect, m_afterLevelling, m_lock, m_type, m_qualitySlider, m_quality,
                  m_intensity});
}

void PatchPropertiesWidget::updateControls()
{
    const int type = m_type->currentData().toInt();
    const bool image = m_type->currentIndex() >= 0 && type == TypeImage;
    for (QWidget *w : std::as_const(m_imageRows))
        w->setVisible(image);
    for (QWidget *w : std::as_const(m_convertRow))
        w->setVisible(image);
    const bool hasFile = image && !labelTextOrEmpty(m_file).isEmpty();
    m_extract->setVisible(hasFile);
    m_open->setVisible(hasFile);
    m_apply->setVisible(!image);
    for (QWidget *w : std::as_const(m_intensityRow))
        w->setVisible(type == TypeBlurCircle || type == TypeBlurSquare);
    const QString format = m_format->currentData().toString().toLower();
    const bool jpeg = format == QLatin1String("jpg") || format == QLatin1String("jpeg");
    m_qualitySlider->setEnabled(jpeg);
    m_quality->setEnabled(jpeg);
}

void PatchPropertiesWidget::slotLockToggled()
{
    const bool on = !m_lock->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_pan), static_cast<QWidget *>(m_tilt), static_cast<QWidget *>(m_roll),
                       static_cast<QWidget *>(m_fov), static_cast<QWidget *>(m_aspect)})
        w->setEnabled(on);
}

void PatchPropertiesWidget::slotFileChanged()
{
    if (!project() || m_noFeedback)
        return;
    m_noFeedback = true;
    QString path = patchSlashes(m_file->absoluteFileName());
    if (!path.isEmpty()) {
        const QString suffix = QFileInfo(path).suffix();
        if (suffix.isEmpty() && !path.endsWith(QLatin1Char('.')))
            path += QStringLiteral(".psd");
        selectFormat(suffix);
        m_file->setFile(path);
    }
    const FhPanoramaNodeSPtr node = project()->currentNode();
    const QString expanded = node ? node->expandFilename(m_file->absoluteFileName(), true) : m_file->absoluteFileName();
    const PatchPosition position = expanded.isEmpty() ? PatchPosition() : readPatchPosition(expanded);
    if (position.found
        && FhAsker::question(tr("Position data found"),
                             tr("The image file contains position data for the patch.\nDo you want to use this "
                                "position for the current patch?"))
               == FhAsker::Yes) {
        m_pan->setValue(position.pan);
        m_tilt->setValue(position.tilt);
        setSpinValueRounded(m_roll, position.roll);
        setSpinValueRounded(m_fov, position.fov);
    }
    if (position.aspectRatio > 0)
        setSpinValueRounded(m_aspect, position.aspectRatio);
    m_noFeedback = false;
    updateControls();
    slotPropertyEdited();
}

void PatchPropertiesWidget::slotFormatChanged()
{
    if (m_noFeedback)
        return;
    const QString path = patchSlashes(m_file->absoluteFileName());
    if (!path.isEmpty())
        m_file->setFile(withSuffix(path, m_format->currentData().toString()));
    updateControls();
    slotPropertyEdited();
}

void PatchPropertiesWidget::slotPropertyEdited()
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    FhPanoramaElementPatch *patch = m_activeElement.data();
    if (!p || !c || !patch || m_noFeedback)
        return;
    const QString file = m_file->filePath.isEmpty() ? QString() : p->relativeFilename(m_file->absoluteFileName());
    if (sender() == m_file && patchSlashes(patch->filename()) == patchSlashes(file))
        return;
    FhPanoramaElementPatch old(*patch);
    // The fields whose controls changed since they showed the patch: a
    // stored value a box could not show stays as it is.
    const auto changed = [this](const QWidget *w) { return m_shown.changed(w); };
    if (changed(m_pan))
        patch->setPan(m_pan->value());
    if (changed(m_tilt))
        patch->setTilt(m_tilt->value());
    if (changed(m_roll))
        patch->setRoll(m_roll->value());
    if (changed(m_fov))
        patch->setFov(m_fov->value());
    if (changed(m_aspect))
        patch->setAspectRatio(m_aspect->value());
    if (changed(m_afterLevelling))
        patch->setApplyAfterLevelling(m_afterLevelling->isChecked());
    if (changed(m_lock))
        patch->setLocked(m_lock->isChecked());
    if (m_type->currentIndex() >= 0 && changed(m_type))
        patch->setPatchKind(m_type->currentData().toInt());
    if (changed(m_qualitySlider) || changed(m_quality))
        patch->setQuality(m_qualitySlider->value());
    if (changed(m_intensity))
        patch->setBlurIntensity(m_intensity->value());
    // A name that still denotes the stored file keeps its stored form.
    if (patchSlashes(file) != patchSlashes(old.filename()))
        patch->setFilename(file);
    patch->setLastModified(QDateTime::currentDateTime());

    int code = 0;
    auto mark = [&code](bool changed, int value) {
        if (changed)
            code = value;
    };
    mark(old.pan() != patch->pan(), PatchPan);
    mark(old.tilt() != patch->tilt(), PatchTilt);
    mark(old.roll() != patch->roll(), PatchRoll);
    mark(old.fov() != patch->fov(), PatchFov);
    mark(old.aspectRatio() != patch->aspectRatio(), PatchAspectRatio);
    mark(old.applyAfterLevelling() != patch->applyAfterLevelling(), PatchApplyAfterLeveling);
    mark(old.locked() != patch->locked(), PatchLocked);
    mark(old.patchKind() != patch->patchKind(), PatchKind);
    mark(old.quality() != patch->quality(), PatchQuality);
    mark(old.blurIntensity() != patch->blurIntensity(), PatchBlurIntensity);
    mark(old.filename() != patch->filename(), PatchImageFile);

    FhPanoramaNodeSPtr node = p->currentNode();
    if (!node || !node->elements().contains(patch))
        node = p->masterNode();
    c->slotModifyPanoramaElement(node, tr("Modify Patch"), &old, patch, PanoramaElementProperty(code));
    takeShownValues();
}

void PatchPropertiesWidget::lockWithoutEdit(FhPanoramaElementPatch *patch)
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !patch || patch->locked())
        return;
    {
        const QSignalBlocker block(m_lock);
        m_lock->setChecked(true);
    }
    patch->setLocked(true);
    slotLockToggled();
    emit p->activePanoramaElementEdited();
}

void PatchPropertiesWidget::slotExtract()
{
    const HlvPanoramaProjectSPtr p = project();
    FhPanoramaElementPatch *patch = m_activeElement.data();
    const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!p || !patch || !current)
        return;

    if (p->isTour() && current->isMaster()) {
        if (!patch->filename().contains(QLatin1Char('$'))) {
            FhAsker::warning(tr("Warning"), tr("Specify a filename with placeholders, first."));
            return;
        }
        if (FhAsker::question(tr("Patches"), tr("Extract patches for all nodes?"),
                              FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::No)
            != FhAsker::Yes)
            return;
        QStringList failed;
        {
            FhProgressDialog dialog(this);
            dialog.show();
            const FhProgressSPtr progress = dialog.progress();
            const FhProgressSPtr sub = progress ? progress->subProgress() : FhProgressSPtr();
            const FhPanoramaNodeList nodes = p->nodeList();
            if (progress) {
                progress->start();
                progress->setMaximum(int(nodes.size()));
            }
            for (const FhPanoramaNodeSPtr &node : nodes) {
                if (progress) {
                    progress->increment();
                    progress->setLabel(node->nodeTitle());
                }
                if (!FhNodePatches::extractPatchImage(*node, *patch, sub))
                    failed << node->nodeTitle();
                if (progress && progress->isCanceled())
                    break;
            }
            if (progress)
                progress->stop();
        }
        // Images written before a cancel stay; a node that failed leaves the
        // patch free to move, so the user can mend and extract again.
        if (!failed.isEmpty()) {
            FhAsker::warning(tr("Warning"),
                             tr("The patch image could not be extracted for these nodes:\n%1").arg(failed.join('\n')));
            return;
        }
        lockWithoutEdit(m_activeElement.data());
        return;
    }

    const QSharedPointer<HlvPanorama> panorama = current->panorama();
    if (!panorama || panorama->isNull())
        return;
    if (patch->filename().isEmpty()) {
        FhAsker::warning(tr("Warning"), tr("Specify a filename, first."));
        return;
    }
    bool reload = false;
    if (patchesApplied(*current))
        reload = FhAsker::question(tr("Patches"), tr("Reload original image?"),
                                   FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::Yes)
                 == FhAsker::Yes;
    patch->expandPositionPlaceholder();
    {
        const QSignalBlocker block(m_file);
        m_file->setFile(patch->filename());
    }
    const QString name = current->expandFilename(patch->filename(), true);
    if (QFileInfo::exists(name)
        && FhAsker::question(tr("Patches"),
                             tr("The file '%1' already exists!\nDo you want to overwrite it?")
                                 .arg(QFileInfo(name).fileName()),
                             FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::No)
               != FhAsker::Yes)
        return;
    bool extracted = false;
    {
        FhProgressDialog dialog(this);
        dialog.show();
        if (reload)
            current->reloadInputImage(dialog.progress());
        extracted = FhNodePatches::extractPatchImage(*current, *patch, dialog.progress());
    }
    // A patch whose image was not written stays free, and nothing is opened.
    if (!extracted) {
        FhAsker::warning(tr("Warning"),
                         tr("The patch image '%1' could not be extracted!").arg(QDir::toNativeSeparators(name)));
        return;
    }
    const bool openEditor = FhSettings::value(FhSettingKeys::patch::openeditor);
    lockWithoutEdit(m_activeElement.data());
    if (openEditor)
        slotOpen();
}

void PatchPropertiesWidget::slotOpen()
{
    const HlvPanoramaProjectSPtr p = project();
    FhPanoramaElementPatch *patch = m_activeElement.data();
    if (!p || !patch || patch->filename().isEmpty())
        return;
    const FhPanoramaNodeSPtr node = p->currentNode();
    const QString name =
        node ? node->expandFilename(patch->filename(), true) : p->expandFilename(patch->filename(), true);
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier)) {
        FhFileDialogRequest request;
        request.kind = FhFileDialogRequest::SaveFile;
        request.parent = this;
        request.caption = tr("Remapped Patch");
        request.startPath = QFileInfo(name).absolutePath() + QStringLiteral("/patch.tif");
        request.filter = imageFileDialogFilter();
        const QString target = askFileName(request);
        if (target.isEmpty() || !node)
            return;
        bool written = false;
        {
            FhProgressDialog dialog(this);
            dialog.show();
            written = FhNodePatches::renderPatchImage(*node, *patch, QDir::fromNativeSeparators(target),
                                                      dialog.progress());
        }
        if (!written)
            FhAsker::critical(tr("Error"), tr("Error saving file!"));
        return;
    }
    if (QFileInfo::exists(name))
        QDesktopServices::openUrl(QUrl::fromLocalFile(name));
    else
        FhAsker::warning(tr("Warning"), tr("The patch file '%1' could not be found!").arg(name));
}

void PatchPropertiesWidget::slotApply()
{
    m_lock->setChecked(true);
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!p || !current)
        return;
    if (current->isMaster()) {
        for (const FhPanoramaNodeSPtr &node : p->nodeList())
            FhNodeImageLoader::loadNodeImage(*p, node, false);
    } else {
        FhNodeImageLoader::loadNodeImage(*p, current, true);
    }
}

QString PatchPropertiesWidget::convertPickFile(bool isHotspot)
{
    const HlvPanoramaProjectSPtr p = project();
    FhPanoramaElementPatch *patch = m_activeElement.data();
    const FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (!p || !patch || !node)
        return QString();
    const QString expanded = patchSlashes(node->expandFilename(patch->filename(), true));
    const QString suffix = QFileInfo(expanded).suffix().toLower();
    const QString title = tr("Convert Patch");
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
        const QString text = isHotspot ? tr("Convert Patch to Point Hotspot. Are you sure?")
                                       : tr("Convert Patch to Pinned Image. Are you sure?");
        if (FhAsker::question(title, text) != FhAsker::Yes)
            return QString();
        return patch->filename();
    }

    // "Convert" answers Yes, "Pick file" Open.
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = title;
    request.text = tr("The patch file format is not suitable for the use in browsers.\nDo you want to automatically "
                      "convert the file, or pick a different file for the pinned image?");
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::Open | FhAsker::Cancel;
    const FhAsker::Button answer = FhAsker::ask(request);
    if (answer == FhAsker::Open) {
        FhFileDialogRequest pick;
        pick.kind = FhFileDialogRequest::OpenFile;
        pick.parent = this;
        pick.caption = tr("Image File");
        pick.startPath = p->basePath(true);
        pick.filter = QStringLiteral("*.jpg *.jpeg *.png");
        pick.nativeDialog = nativeFileDialogs();
        return QDir::fromNativeSeparators(askFileName(pick));
    }
    if (answer != FhAsker::Yes)
        return QString();
    FhImage image;
    if (!image.load(expanded)) {
        FhAsker::critical(tr("Error"), tr("Error loading patch file!"));
        return QString();
    }
    const QString jpeg = withSuffix(expanded, QStringLiteral("jpg"));
    // A JPEG of the same name may be the user's own work: never replace it unasked.
    if (QFileInfo::exists(jpeg)
        && FhAsker::question(title,
                             tr("The file '%1' already exists!\nDo you want to overwrite it?")
                                 .arg(QFileInfo(jpeg).fileName()),
                             FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::No)
               != FhAsker::Yes)
        return QString();
    if (!image.save(jpeg)) {
        FhAsker::critical(tr("Error"), tr("Error saving file!"));
        return QString();
    }
    return QFileInfo(jpeg).absoluteFilePath();
}

void PatchPropertiesWidget::slotConvert()
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    FhPanoramaElementPatch *patch = m_activeElement.data();
    const int target = int(m_convert.indexOf(qobject_cast<QPushButton *>(sender())));
    if (!p || !c || !patch || !p->currentNode() || target < 0)
        return;

    QString file;
    QSize size;
    if (target == 0) {
        if (patch->roll() != 0) {
            FhAsker::warning(tr("Warning"),
                             tr("A patch with a roll value other than 0 cannot be converted to a point hotspot."));
            return;
        }
        file = convertPickFile(true);
    } else if (target == 1) {
        file = convertPickFile(false);
    } else {
        if (FhAsker::question(tr("Convert Patch"), tr("Convert Patch to Pinned Video. Are you sure?"))
            != FhAsker::Yes)
            return;
        FhFileDialogRequest pick;
        pick.kind = FhFileDialogRequest::OpenFile;
        pick.parent = this;
        pick.caption = tr("Video File");
        pick.startPath = p->basePath(true);
        pick.filter = FhVideoFile::videoFilterWithAll();
        pick.nativeDialog = nativeFileDialogs();
        file = QDir::fromNativeSeparators(askFileName(pick));
    }
    // The dialogs may have run events: the patch must still be there.
    patch = m_activeElement.data();
    if (file.isEmpty() || !patch)
        return;
    const QString expanded = p->expandFilename(file, true);
    if (target == 2) {
        size = FhVideoFile(expanded).frameSize();
    } else {
        FhImage meta;
        if (meta.loadMetadata(expanded))
            size = QSize(meta.width(), meta.height());
    }

    const FhPanoramaNodeSPtr node = owningNode(*p, patch);
    FhPanoramaElement *created = nullptr;
    if (target == 0) {
        auto *hotspot = new FhPanoramaElementPointHotspot;
        hotspot->setId(node->uniqueElementName(PanoramaElementPointHotspot));
        hotspot->setPan(patch->pan());
        hotspot->setTilt(patch->tilt());
        hotspot->setFov(patch->fov());
        hotspot->setUse3D(true);
        if (size.isValid()) {
            hotspot->setWidth(size.width());
            hotspot->setHeight(size.height());
        }
        hotspot->setCustomImage(file, p.data());
        hotspot->setAutoPlace(patch->locked());
        created = hotspot;
    } else {
        auto *media = new FhPanoramaElementPinnedMedia;
        media->setId(node->uniqueElementName(target == 1 ? PanoramaElementImage : PanoramaElementVideo));
        media->setMediaKind(target == 1 ? 2 : 1);
        media->setPan(patch->pan());
        media->setTilt(patch->tilt());
        media->setRotZ(-patch->roll());
        media->setFov(patch->fov());
        media->setStretch(100);
        if (size.isValid())
            media->setSize(size);
        media->setFilename(file, p.data());
        media->setLocked(patch->locked());
        created = media;
    }
    const QString text = target == 0   ? tr("Convert Patch to Point Hotspot")
                         : target == 1 ? tr("Convert Patch to Pinned Image")
                                       : tr("Convert Patch to Pinned Video");
    c->slotBeginUndoMacro(text);
    c->slotDeletePanoramaElement(node, QString(), patch);
    c->slotCreatePanoramaElement(node, QString(), created, true);
    c->slotEndUndoMacro();
    p->setActivePanoramaElement(created, true);
}
