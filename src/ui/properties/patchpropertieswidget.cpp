/*
 * Shows one patch element's placement, type, image file and blur in controls, and turns changes in
 * them into modifications sent to the controller. updateIfActive picks the patch and updateValues
 * loads it. A change signal then leads to slotPropertyEdited, directly or through the file and
 * format slots, which writes the controls back into the patch and passes the controller a copy of
 * the earlier state beside it. m_noFeedback is shared by both directions: while it is set, signals
 * from controls being filled do not come back as edits. File name and format are kept in step,
 * each following the other's suffix.
 */
#include "patchpropertieswidget.h"

#include "fhenumtables.h"
#include "fhfilelabel.h"
#include "fhimagereaderwriter.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramanode.h"
#include "fhpanspinbox.h"
#include "fhpropertycodes.h"
#include "fhvalueeditors.h"
#include "hlvpanoramaproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace {

// The patch kinds that decide which rows are visible. They are compared with the item data of
// m_type, so they must stay equal to the numbers stored as patchKind.
enum { TypeImage = 0, TypeBlurSquare = 4, TypeBlurCircle = 5 };

// Takes the path by value because QString::replace changes the string in place; the caller's
// string stays as it was.
QString slashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

// Combo box items and ranges are put in before the change signals are connected, because filling
// an empty combo box or raising a minimum above the current value changes the value and emits.
PatchPropertiesWidget::PatchPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoWidget(controller, parent)
{
    auto *grid = new QGridLayout(this);
    int row = 0;
    // Lays out one row: the label, if there is one, in column 0 and the controls packed to the
    // left in column 1. The row counter is captured by reference, so calls must come in display
    // order.
    auto addRow = [this, grid, &row](QWidget *label, const QList<QWidget *> &controls) {
        if (label) {
            label->setParent(this);
            grid->addWidget(label, row, 0);
        }
        auto *box = new QHBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        for (QWidget *w : controls)
            box->addWidget(w);
        box->addStretch();
        grid->addLayout(box, row, 1);
        ++row;
    };
    // Takes valueChanged from the static type of its argument, which is why the callers cast their
    // boxes to QDoubleSpinBox first.
    auto edited = [this](auto *w) {
        connect(w, &std::remove_pointer_t<decltype(w)>::valueChanged, this, &PatchPropertiesWidget::slotPropertyEdited);
    };

    m_lock = new QCheckBox(tr("Lock"), this);
    // The lock box feeds two slots: slotLockToggled greys the position boxes even while values are
    // being loaded, whereas slotPropertyEdited ignores the signal then.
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
    // Roll is the one box here that wraps, so stepping up from 180 continues at -180.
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
    // The list gives the display order, and the kind travels as item data. Index and kind differ:
    // index 4 holds kind 5 and index 5 holds kind 4, so read currentData, not currentIndex.
    for (int v : {0, 1, 3, 2, 5, 4, 6})
        m_type->addItem(enumName(FhEnumTable::PatchItemType, v), v);
    connect(m_type, &QComboBox::currentIndexChanged, this, &PatchPropertiesWidget::slotPropertyEdited);
    connect(m_type, &QComboBox::currentIndexChanged, this, &PatchPropertiesWidget::updateControls);
    addRow(new QLabel(tr("Type:")), {m_type});

    m_format = new FhDefaultValueCombobox(QStringLiteral("patchfileformat"), this);
    QStringList suffixes = supportedImageSuffixes();
    suffixes.removeDuplicates();
    suffixes.sort(Qt::CaseSensitive);
    for (const QString &s : std::as_const(suffixes))
        m_format->addItem(tr("%1 (.%2)").arg(imageFormatDescription(s), s), s);
    connect(m_format, &QComboBox::currentIndexChanged, this, &PatchPropertiesWidget::slotFormatChanged);
    auto *formatLabel = new QLabel(tr("Format:"));
    addRow(formatLabel, {m_format});

    m_quality = new QSpinBox(this);
    m_quality->setRange(1, 100);
    m_qualitySlider = new QSlider(Qt::Horizontal, this);
    m_qualitySlider->setRange(1, 100);
    // Spin box and slider drive each other; the loop ends because setValue emits nothing when the
    // value is unchanged. Keep the slider connection ahead of the one to slotPropertyEdited: that
    // slot reads the slider, and Qt calls slots in connection order, so it would otherwise store
    // the previous quality.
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
    // slotFileChanged must be connected before slotPropertyEdited, so that the path has its suffix
    // and forward slashes before it is compared and stored.
    connect(m_file, &FhFileLabelEdit::editingFinished, this, &PatchPropertiesWidget::slotFileChanged);
    connect(m_file, &FhFileLabelEdit::fileDropped, this, &PatchPropertiesWidget::slotFileChanged);
    connect(m_file, &FhFileLabelEdit::editingFinished, this, &PatchPropertiesWidget::slotPropertyEdited);
    connect(m_file, &FhFileLabelEdit::fileDropped, this, &PatchPropertiesWidget::slotPropertyEdited);
    auto *fileLabel = new QLabel(tr("File:"));
    addRow(fileLabel, {m_file, m_file->openButton});
    // Labels are listed along with their controls because updateControls hides the row widget by
    // widget.
    m_imageRows = {formatLabel, m_format, qualityLabel, m_quality, low, m_qualitySlider, high,
                   fileLabel,   m_file,   m_file->openButton};

    m_intensity = new QSlider(Qt::Horizontal, this);
    m_intensity->setRange(1, 50);
    connect(m_intensity, &QSlider::valueChanged, this, &PatchPropertiesWidget::slotPropertyEdited);
    auto *intensityLabel = new QLabel(tr("Intensity:"));
    addRow(intensityLabel, {m_intensity});
    m_intensityRow = {intensityLabel, m_intensity};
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

// Expects forward slashes. With suffix "psd", "a/b.c/pic.jpg" has its last slash at 5 and last dot
// at 9, giving "a/b.c/pic.psd". In "a/b.c/pic" the dot at 3 belongs to the folder, so the result
// is "a/b.c/pic.psd" too. ".pic" becomes ".pic.psd".
QString PatchPropertiesWidget::withSuffix(const QString &path, const QString &suffix)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    // Only a "." inside the file name (and not its first character) starts a suffix.
    const QString base = dot > slash + 1 ? path.left(dot) : path;
    return base + QLatin1Char('.') + suffix;
}

void PatchPropertiesWidget::updateIfActive(FhPanoramaElement *element)
{
    // The cast gives null for a null element or one of another kind. The controls then keep their
    // last values, but edits are dropped because slotPropertyEdited needs an active patch.
    m_activeElement = qobject_cast<FhPanoramaElementPatch *>(element);
    if (m_activeElement)
        updateValues();
}

void PatchPropertiesWidget::selectFormat(const QString &suffix)
{
    // Choosing a format here must not run slotFormatChanged, which would rewrite the file name. As
    // updateControls is not triggered either, callers run it themselves afterwards. An unknown or
    // empty suffix leaves nothing selected.
    const QSignalBlocker block(m_format);
    m_format->setCurrentIndex(suffix.isEmpty() ? -1 : m_format->findData(suffix.toLower()));
}

void PatchPropertiesWidget::updateValues()
{
    const HlvPanoramaProjectSPtr p = project();
    FhPanoramaElementPatch *patch = m_activeElement.data();
    if (!p || !patch || m_noFeedback)
        return;
    // Without the flag, the first setValue would call slotPropertyEdited, which would write the
    // controls not yet loaded, still showing the previous patch, into this one.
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
        // Slashes are unified first because QFileInfo treats a backslash as part of the name on
        // some platforms: "dir.x\pic" would there give the suffix "x\pic".
        selectFormat(QFileInfo(slashes(name)).suffix());
    }
    m_intensity->setValue(patch->blurIntensity());
    m_noFeedback = false;
    // Called explicitly because a control whose value did not change emits nothing, and because
    // the format is selected after the type with its signals blocked, so the quality controls
    // could still reflect the old format.
    updateControls();
    slotLockToggled();
}

void PatchPropertiesWidget::updateControls()
{
    const int type = m_type->currentData().toInt();
    // With no type selected, currentData is invalid and toInt gives 0, the same as TypeImage; the
    // index check keeps the image rows hidden in that case.
    const bool image = m_type->currentIndex() >= 0 && type == TypeImage;
    for (QWidget *w : std::as_const(m_imageRows))
        w->setVisible(image);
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
    // The lock box itself is left out, so a locked patch can be unlocked again.
    for (QWidget *w : {static_cast<QWidget *>(m_pan), static_cast<QWidget *>(m_tilt), static_cast<QWidget *>(m_roll),
                       static_cast<QWidget *>(m_fov), static_cast<QWidget *>(m_aspect)})
        w->setEnabled(on);
}

void PatchPropertiesWidget::slotFileChanged()
{
    if (!project() || m_noFeedback)
        return;
    m_noFeedback = true;
    QString path = slashes(m_file->absoluteFileName());
    if (!path.isEmpty()) {
        const QString suffix = QFileInfo(path).suffix();
        // A name without a suffix gets one, so "pic" becomes "pic.psd", while "pic." is left as
        // typed.
        if (suffix.isEmpty() && !path.endsWith(QLatin1Char('.')))
            path += QStringLiteral(".psd");
        selectFormat(suffix);
        m_file->setFile(path);
    }
    // The flag has to be cleared before slotPropertyEdited is called, which would otherwise return
    // without storing the new file.
    m_noFeedback = false;
    updateControls();
    slotPropertyEdited();
}

void PatchPropertiesWidget::slotFormatChanged()
{
    if (m_noFeedback)
        return;
    const QString path = slashes(m_file->absoluteFileName());
    // Choosing another format renames the target: "pic.jpg" becomes "pic.png" when png is chosen.
    // An empty path stays empty.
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
    // A file edit arrives here twice, once through slotFileChanged and once through the direct
    // connection. The second call finds the name already stored and stops, so a single
    // modification is sent.
    if (sender() == m_file && slashes(patch->filename()) == slashes(file))
        return;
    // The copy must be taken before the first setter, as the patch is changed in place. It lives
    // on the stack, so the pointer passed below is valid only until this slot returns.
    FhPanoramaElementPatch old(*patch);
    patch->setPan(m_pan->value());
    patch->setTilt(m_tilt->value());
    patch->setRoll(m_roll->value());
    patch->setFov(m_fov->value());
    patch->setAspectRatio(m_aspect->value());
    patch->setApplyAfterLevelling(m_afterLevelling->isChecked());
    patch->setLocked(m_lock->isChecked());
    // Without a selection the data would read as 0 and turn the patch into an image, so the stored
    // kind is kept.
    if (m_type->currentIndex() >= 0)
        patch->setPatchKind(m_type->currentData().toInt());
    patch->setQuality(m_qualitySlider->value());
    patch->setBlurIntensity(m_intensity->value());
    // A name that still denotes the stored file keeps its stored form.
    if (slashes(file) != slashes(old.filename()))
        patch->setFilename(file);
    patch->setLastModified(QDateTime::currentDateTime());

    // One code describes the whole edit, and a later mark replaces an earlier one: if pan and type
    // both differ, 2 is overwritten by 9. The file name is tested last and so wins over the rest.
    int code = 0;
    auto mark = [&code](bool changed, int value) {
        if (changed)
            code = value;
    };
    mark(old.pan() != patch->pan(), 2);
    mark(old.tilt() != patch->tilt(), 3);
    mark(old.roll() != patch->roll(), 4);
    mark(old.fov() != patch->fov(), 5);
    mark(old.aspectRatio() != patch->aspectRatio(), 6);
    mark(old.applyAfterLevelling() != patch->applyAfterLevelling(), 7);
    mark(old.locked() != patch->locked(), 8);
    mark(old.patchKind() != patch->patchKind(), 9);
    mark(old.quality() != patch->quality(), 10);
    mark(old.blurIntensity() != patch->blurIntensity(), 12);
    mark(old.filename() != patch->filename(), 11);

    FhPanoramaNodeSPtr node = p->currentNode();
    // A patch that is not among the current node's elements is reported under the master node, as
    // is any patch when there is no current node.
    if (!node || !node->elements().contains(patch))
        node = p->masterNode();
    c->slotModifyPanoramaElement(node, tr("Modify Patch"), &old, patch, PanoramaElementProperty(code));
}
