/*
 * Shows one pinned sound, video, image or web element as a form and writes edits back into it. The
 * constructor builds the rows and records them in m_rows, through which they are later found and
 * switched. updateValues carries data from the element to the controls, with m_noFeedback set so
 * that this does not count as editing. In the other direction nearly all controls end in
 * slotPropertyEdited, which rereads the controls that apply to the media kind, changes the element
 * in place and reports the old state, the new state and one property code to the controller.
 */
#include "mediapropertieswidget.h"

#include "fhstoredname.h"

#include "fhsavefile.h"


#include "convertdialog.h"
#include "fhasker.h"
#include "fhaudiofilelabeledit.h"
#include "fhenumtables.h"
#include "fhfilelabel.h"
#include "fhiconlabels.h"
#include "fhmultilineinputdialog.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramanode.h"
#include "fhpropertycodes.h"
#include "fhsystem.h"
#include "fhvalueeditors.h"
#include "fhvideofile.h"
#include "hlvpanoramaproject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// The order matters, not just the names: slotPropertyEdited tests ranges such as KindVideo to
// KindWeb. A value inserted between these would silently join those ranges.
enum Kind { KindSound = 0, KindVideo = 1, KindImage = 2, KindWeb = 3, KindUnknown = 4 };

// A separator has no label to be found by, so its line carries one of these keys as object name.
// The leading # tells showRow to search by key, so no row label may begin with that character.
const QString Sep1 = QStringLiteral("#separator1");
const QString Sep2 = QStringLiteral("#separator2");

// The path as the project stores media names.
QString nativePath(const FhFileLabelEdit *field)
{
    return FhStoredName::of(field->filePath);
}

// An empty path means that no file is set. It is returned as it is, without asking the project, so
// a cleared field stays empty when it is compared or stored.
QString relative(HlvPanoramaProject *p, const QString &path)
{
    return path.isEmpty() ? QString() : p->relativeFilename(path);
}

// The same file whichever separators it was stored with.
QString slashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// One matching form is enough. The first test compares both names relative to the project, the
// second compares them as given, so media\a.mp4 and media/a.mp4 agree whatever the project makes
// of them. Letter case counts. The project pointer must not be null.
bool sameFile(HlvPanoramaProject *p, const QString &a, const QString &b)
{
    return slashes(relative(p, a)) == slashes(relative(p, b)) || slashes(a) == slashes(b);
}

// A stored value the box cannot show comes back as the box's bound; unless
// the user moved the box, the stored value stays.
template<typename Box, typename T> T boxValue(const Box *box, T old)
{
    // For a stored width of 12000 and a box that ends at 10000, shown is 10000. While the box
    // still stands at 10000 the function returns 12000, so editing some other property does not
    // shrink the element. Once the box reads 9990, that value is returned.
    const T shown = std::clamp(old, T(box->minimum()), T(box->maximum()));
    if (shown != old && box->value() == shown)
        return old;
    return T(box->value());
}

} // namespace

// Whether ffmpeg can be used is asked once, here, and kept in m_ffmpeg. The convert buttons
// therefore follow the answer given when the panel was created.
MediaPropertiesWidget::MediaPropertiesWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : FhPanoWidget(controller, parent)
    , m_ffmpeg(ffmpegAvailable())
{
    auto *grid = new QGridLayout(this);
    int row = 0;
    // Places a label in column 0 and the widgets in column 1, then moves on to the next row, so
    // the order of the calls is the order on screen. An empty text gives a null label. Such a row
    // cannot be found by showRow or rowLabel, and its widgets must be switched directly.
    auto addRow = [this, grid, &row](const QString &text, const QList<QWidget *> &widgets, bool indented = false,
                                     bool direct = false) {
        QLabel *label = nullptr;
        if (!text.isEmpty()) {
            QWidget *w = indented ? indentedLabel(text) : new QLabel(text);
            w->setParent(this);
            label = indented ? w->findChild<QLabel *>() : qobject_cast<QLabel *>(w);
            grid->addWidget(w, row, 0);
            // An indented label sits inside a holder widget, and it is the holder that occupies
            // the grid cell. The label remembers its holder so that showRow can hide both.
            if (indented && label)
                label->setProperty("rowHolder", QVariant::fromValue(static_cast<QObject *>(w)));
        }
        // A direct widget gets the grid cell to itself. In the other branch the stretch at the end
        // of the box pushes the widgets to the left.
        if (direct && widgets.size() == 1) {
            grid->addWidget(widgets.first(), row, 1);
        } else {
            auto *box = new QHBoxLayout;
            box->setContentsMargins(0, 0, 0, 0);
            // A file name takes the row's free width, so it is not cut short.
            for (QWidget *w : widgets)
                box->addWidget(w, qobject_cast<FhFileLabel *>(w) ? 1 : 0);
            box->addStretch();
            grid->addLayout(box, row, 1);
        }
        ++row;
        m_rows.append({label, widgets});
        return label;
    };
    auto doubleBox = [this](double lo, double hi, double step, int decimals = 2, const QString &suffix = QString()) {
        // The signal is connected last on purpose. Setting a range such as 1 to 150 moves the
        // initial 0 up to 1 and emits valueChanged, which would otherwise reach slotPropertyEdited
        // while the panel is still being built.
        auto *b = new FhDoubleSpinBox(this);
        b->setRange(lo, hi);
        b->setSingleStep(step);
        b->setDecimals(decimals);
        b->setSuffix(suffix);
        connect(b, &QDoubleSpinBox::valueChanged, this, &MediaPropertiesWidget::slotPropertyEdited);
        return b;
    };
    auto check = [this](const QString &text) {
        auto *c = new QCheckBox(text, this);
        connect(c, &QCheckBox::stateChanged, this, &MediaPropertiesWidget::slotPropertyEdited);
        return c;
    };
    auto openButton = [](FhFileLabelEdit *f) {
        f->openButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
        f->openButton->setText(QString());
        return static_cast<QWidget *>(f->openButton);
    };
    const QString degree = QString(QChar(0x00B0));

    m_id = new QLineEdit(this);
    // editingFinished delivers a whole ID rather than one change for each key. It also fires when
    // the field is left untouched, and senderUnchanged filters that case out.
    connect(m_id, &QLineEdit::editingFinished, this, &MediaPropertiesWidget::slotPropertyEdited);
    addRow(tr("ID:"), {m_id});

    m_file = new FhAudioFileLabelEdit(QString(), this);
    m_file->clearAllowed = false;
    m_file->basePath = basePath();
    connect(m_file, &FhFileLabelEdit::editingFinished, this, &MediaPropertiesWidget::slotPropertyEdited);
    connect(m_file, &FhFileLabelEdit::fileDropped, this, &MediaPropertiesWidget::slotPropertyEdited);
    addRow(tr("File:"), {m_file, m_file->playButton, openButton(m_file)});

    for (int i = 0; i < 3; ++i) {
        auto *alt = new FhAudioFileLabelEdit(QString(), this);
        alt->dialogCaption = tr("Alternative File");
        alt->basePath = basePath();
        // Qt calls slots in the order they were connected. The next alternative row is revealed
        // first from the text on screen, and only then is the edit stored and sent to the
        // controller.
        connect(alt, &FhFileLabelEdit::editingFinished, this, &MediaPropertiesWidget::slotAltFileChanged);
        connect(alt, &FhFileLabelEdit::editingFinished, this, &MediaPropertiesWidget::slotPropertyEdited);
        connect(alt, &FhFileLabelEdit::fileDropped, this, &MediaPropertiesWidget::slotAltFileChanged);
        connect(alt, &FhFileLabelEdit::fileDropped, this, &MediaPropertiesWidget::slotPropertyEdited);
        auto *convert = new QPushButton(this);
        convert->setIcon(QIcon(QStringLiteral(":/images/actions/gears.png")));
        convert->setToolTip(tr("Convert Video File"));
        connect(convert, &QPushButton::pressed, this, &MediaPropertiesWidget::slotGenerateAltFile);
        // The two lists run in parallel: the button at index i converts into the field at index i.
        // slotGenerateAltFile relies on this to turn the pressed button into a file index.
        m_altFiles << alt;
        m_convertButtons << convert;
        addRow(i == 0 ? tr("Alternative File(s):") : QString(), {alt, alt->playButton, convert, openButton(alt)});
        if (i > 0) {
            alt->hide();
            alt->openButton->hide();
        }
    }

    m_preview = new FhFileLabelEdit(QString(), this);
    m_preview->dialogCaption = tr("Preview File");
    m_preview->fileFilter = tr("Image File (*.jpg *.jpeg *.png)");
    connect(m_preview, &FhFileLabelEdit::editingFinished, this, &MediaPropertiesWidget::slotPropertyEdited);
    connect(m_preview, &FhFileLabelEdit::fileDropped, this, &MediaPropertiesWidget::slotPropertyEdited);
    addRow(tr("Preview File:"), {m_preview, openButton(m_preview)});

    m_copyFiles = check(tr("Copy files to output"));
    addRow(QString(), {m_copyFiles});

    m_code = new FhTextEdit(this);
    m_code->setAcceptRichText(false);
    m_code->setMaximumHeight(90);
    connect(m_code, &FhTextEdit::editingFinished, this, &MediaPropertiesWidget::slotPropertyEdited);
    m_codeButton = new QPushButton(this);
    m_codeButton->setIcon(QIcon(QStringLiteral(":/images/actions/edit.png")));
    // ClickFocus keeps the button out of the Tab order, while a click still takes the focus away
    // from the text field.
    m_codeButton->setFocusPolicy(Qt::ClickFocus);
    connect(m_codeButton, &QPushButton::clicked, this, &MediaPropertiesWidget::slotCodeEditor);
    if (QLabel *codeLabel = addRow(tr("Code:"), {m_code, m_codeButton}))
        codeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // addRow has already advanced row, so row - 1 is the code row. Its label and button are
    // aligned to the top because the text field beside them is much taller.
    if (QLayoutItem *item = grid->itemAtPosition(row - 1, 0))
        grid->setAlignment(item->widget(), Qt::AlignTop);
    if (auto *codeRow = qobject_cast<QHBoxLayout *>(grid->itemAtPosition(row - 1, 1)->layout()))
        codeRow->setAlignment(m_codeButton, Qt::AlignTop);

    m_width = new QSpinBox(this);
    m_width->setRange(1, 10000);
    m_width->setSingleStep(10);
    m_width->setToolTip(tr("Width"));
    m_height = new QSpinBox(this);
    m_height->setRange(1, 10000);
    m_height->setSingleStep(10);
    m_height->setToolTip(tr("Height"));
    connect(m_width, &QSpinBox::valueChanged, this, &MediaPropertiesWidget::slotPropertyEdited);
    connect(m_height, &QSpinBox::valueChanged, this, &MediaPropertiesWidget::slotPropertyEdited);
    addRow(tr("Size:"), {m_width, new QLabel(QString(QChar(0x00D7)), this), m_height, new QLabel(tr("pixels"), this)});

    m_mask = new FhFileLabelEdit(QString(), this);
    m_mask->dialogCaption = tr("Image Mask File");
    m_mask->fileFilter = tr("Image File (*.png *.svg)");
    connect(m_mask, &FhFileLabelEdit::editingFinished, this, &MediaPropertiesWidget::slotPropertyEdited);
    connect(m_mask, &FhFileLabelEdit::fileDropped, this, &MediaPropertiesWidget::slotPropertyEdited);
    m_maskButton = new QPushButton(this);
    m_maskButton->setIcon(QIcon(QStringLiteral(":/images/actions/gears.png")));
    m_maskButton->setToolTip(tr("Generate Image Mask"));
    connect(m_maskButton, &QPushButton::clicked, this, &MediaPropertiesWidget::slotGenerateMaskFile);
    addRow(tr("Image Mask File:"), {m_mask, m_maskButton, openButton(m_mask)});

    // The line spans both columns and is stored as a row without a label, with its key as the
    // object name that showRow compares.
    auto separator = [this, grid, &row](const QString &key) {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setMinimumHeight(15);
        line->setObjectName(key);
        grid->addWidget(line, row++, 0, 1, 2);
        m_rows.append({nullptr, {line}});
    };
    separator(Sep1);

    // The items are not in numeric order, so an index is not a mode: mode 5 sits at index 3 and
    // mode 4 at index 4. Always go through the item data. The items are added before the signals
    // are connected, because the first one moves the current index from -1 to 0.
    m_mode = new QComboBox(this);
    for (int v : {1, 2, 3, 5, 4, 6})
        m_mode->addItem(enumName(FhEnumTable::SoundType, v), v);
    connect(m_mode, &QComboBox::currentIndexChanged, this, &MediaPropertiesWidget::slotModeChanged);
    connect(m_mode, &QComboBox::currentIndexChanged, this, &MediaPropertiesWidget::slotPropertyEdited);
    addRow(tr("Mode:"), {m_mode});
    m_keep = check(tr("Keep"));
    addRow(tr("Node Change:"), {m_keep}, false, true);
    m_level = doubleBox(0, 1, 0.1);
    m_level->setToolTip(tr("Volume for the sound"));
    addRow(tr("Level:"), {m_level});
    m_loop = new QSpinBox(this);
    m_loop->setRange(-1, 100000);
    m_loop->setValue(1);
    connect(m_loop, &QSpinBox::valueChanged, this, &MediaPropertiesWidget::slotPropertyEdited);
    addRow(tr("Loop:"),
           {m_loop, new FhInfoIcon(tr("Use 0 for endless and -1 to avoid automatic start."), QString(), QString(), this)});
    m_ambient = doubleBox(0, 1, 0.1);
    m_ambient->setToolTip(tr("Level for the sound if you are not within the sound field."));
    addRow(tr("Ambient:"), {m_ambient});
    m_startMuted = check(tr("Start muted"));
    addRow(tr("Auto-start:"), {m_startMuted}, false, true);
    m_panSize = doubleBox(0, 180, 1, 1, degree);
    addRow(tr("Horizontal Size:"), {m_panSize});
    m_tiltSize = doubleBox(0, 90, 1, 1, degree);
    addRow(tr("Vertical Size:"), {m_tiltSize});
    // A spin box shows its special text at its minimum, so the value -1 reads as FoV. Raising the
    // lower bound would move that text to another value.
    m_fieldSize = doubleBox(-1, 90, 1, 1, degree);
    m_fieldSize->setSpecialValueText(tr("FoV"));
    addRow(tr("Field Size:"), {m_fieldSize});
    separator(Sep2);

    // The list stays empty here because its entries depend on the media kind. updateValues fills
    // it for each element.
    m_click = new QComboBox(this);
    m_click->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_hidePinned = check(tr("Hide when pinned"));
    connect(m_click, &QComboBox::currentIndexChanged, this, &MediaPropertiesWidget::slotPropertyEdited);
    addRow(tr("Click Mode:"), {m_click, m_hidePinned});
    m_popBack = new QComboBox(this);
    m_popBack->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    for (int v : {0, 1, 2})
        m_popBack->addItem(enumName(FhEnumTable::PopBackMode, v), v);
    connect(m_popBack, &QComboBox::currentIndexChanged, this, &MediaPropertiesWidget::slotPropertyEdited);
    addRow(tr("Pop Back:"), {m_popBack});
    m_handCursor = check(tr("Enable"));
    addRow(tr("Hand Cursor:"), {m_handCursor}, false, true);
    // This box is not made with check(), which would connect slotPropertyEdited first. Here the
    // position controls are enabled or greyed before the edit goes to the controller.
    m_lock = new QCheckBox(tr("Lock"), this);
    connect(m_lock, &QCheckBox::stateChanged, this, &MediaPropertiesWidget::slotLockToggled);
    connect(m_lock, &QCheckBox::stateChanged, this, &MediaPropertiesWidget::slotPropertyEdited);
    addRow(tr("Position:"), {m_lock}, false, true);
    m_rotX = doubleBox(-180, 180, 1, 2, degree);
    addRow(tr("X Rotation:"), {m_rotX}, true);
    m_rotY = doubleBox(-180, 180, 1, 2, degree);
    addRow(tr("Y Rotation:"), {m_rotY}, true);
    m_rotZ = doubleBox(-180, 180, 1, 2, degree);
    addRow(tr("Z Rotation:"), {m_rotZ}, true);
    m_pan = doubleBox(-360, 360, 1, 2, degree);
    addRow(tr("Pan:"), {m_pan}, true);
    m_tilt = doubleBox(-180, 180, 1, 2, degree);
    addRow(tr("Tilt:"), {m_tilt}, true);
    m_fov = doubleBox(1, 150, 1, 2, degree);
    addRow(tr("FoV:"), {m_fov}, true);
    m_stretch = doubleBox(50, 200, 1, 2, QStringLiteral("%"));
    addRow(tr("Vertical Stretch:"), {m_stretch}, true);
    // After the last addRow, row points to an unused row below the form. Giving it the stretch
    // lets it absorb spare height, so the rows above stay together at the top.
    grid->setRowStretch(row, 2);
    // The panel refreshes itself when the model changes under it.
    if (const HlvPanoramaProjectSPtr p = project()) {
        connect(p.data(), &HlvPanoramaProject::basePathChanged, this, &MediaPropertiesWidget::basePathChanged);
    }
}

QString MediaPropertiesWidget::basePath() const
{
    const HlvPanoramaProjectSPtr p = project();
    return p ? p->basePath(true) : QString();
}

QTextEdit *MediaPropertiesWidget::codeEdit() const
{
    return m_code;
}

// Finds a decimal box by its key and returns null for an unknown one, since QMap::value then
// yields an empty pointer. Loop, width and height are integer spin boxes and have no key here.
QDoubleSpinBox *MediaPropertiesWidget::box(const QString &key) const
{
    const QMap<QString, FhDoubleSpinBox *> boxes{
        {"level", m_level},     {"ambientlevel", m_ambient}, {"pansize", m_panSize}, {"tiltsize", m_tiltSize},
        {"fieldsize", m_fieldSize}, {"rotx", m_rotX},        {"roty", m_rotY},       {"rotz", m_rotZ},
        {"pan", m_pan},         {"tilt", m_tilt},            {"fov", m_fov},         {"stretch", m_stretch}};
    return boxes.value(key);
}

// Compares the text as displayed, so callers must pass the same tr() string that addRow received.
// Returns null if no row matches.
QLabel *MediaPropertiesWidget::rowLabel(const QString &text) const
{
    for (const auto &r : m_rows)
        if (r.first && r.first->text() == text)
            return r.first;
    return nullptr;
}

// Switches the first matching row and stops; an unknown name does nothing and gives no sign of it.
// Two labels with the same text would leave the second row out of reach, so labels must stay
// distinct in each translation too.
void MediaPropertiesWidget::showRow(const QString &label, bool visible)
{
    for (const auto &r : m_rows) {
        const bool match = label.startsWith(QLatin1Char('#'))
                               ? (!r.second.isEmpty() && r.second.first()->objectName() == label)
                               : (r.first && r.first->text() == label);
        if (!match)
            continue;
        if (r.first) {
            // A label that is not indented lacks this property. The variant then yields a null
            // pointer and only the label itself is switched.
            QObject *holder = r.first->property("rowHolder").value<QObject *>();
            if (auto *w = qobject_cast<QWidget *>(holder))
                w->setVisible(visible);
            r.first->setVisible(visible);
        }
        for (QWidget *w : r.second)
            w->setVisible(visible);
        return;
    }
}

// An element of another type makes the cast return null, which drops the previous element. The
// controls keep their old contents in that case, but slotPropertyEdited ignores them as long as no
// element is active.
void MediaPropertiesWidget::updateIfActive(FhPanoramaElement *element)
{
    m_activeElement = qobject_cast<FhPanoramaElementPinnedMedia *>(element);
    if (m_activeElement)
        updateValues();
}

void MediaPropertiesWidget::currentNodeChanged()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !p->currentNode())
        return;
    for (FhFileLabelEdit *f : {static_cast<FhFileLabelEdit *>(m_file), m_preview, m_mask})
        f->basePath = basePath();
    for (FhAudioFileLabelEdit *f : m_altFiles)
        f->basePath = basePath();
}

void MediaPropertiesWidget::basePathChanged()
{
    if (!project())
        return;
    m_file->basePath = basePath();
    for (FhAudioFileLabelEdit *f : m_altFiles)
        f->basePath = basePath();
}

void MediaPropertiesWidget::updateValues()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    FhPanoramaElementPinnedMedia *m = m_activeElement.data();
    const QStringList elementRows{tr("Click Mode:"), tr("Pop Back:"),   tr("Hand Cursor:"),      tr("X Rotation:"),
                                  tr("Y Rotation:"), tr("Z Rotation:"), tr("Pan:"),              tr("Tilt:"),
                                  tr("FoV:"),        tr("Size:"),       tr("Vertical Stretch:"), tr("Auto-start:"),
                                  tr("Preview File:"), tr("Image Mask File:"), Sep1, Sep2};
    if (!m) {
        for (const QString &r : elementRows)
            showRow(r, false);
        return;
    }
    // The setters below emit the same signals as a user's edit. Without this flag
    // slotPropertyEdited would run halfway through and write values left over from the previous
    // element into this one. There is no return between here and the line that clears it, and a
    // new one would have to clear it too.
    m_noFeedback = true;
    const int k = m->mediaKind();
    // Sound belongs to sv and positioned, video to all three groups, image and web to pinned and
    // positioned. An unknown kind belongs to none of them.
    const bool sv = k == KindSound || k == KindVideo;
    const bool pinned = k == KindVideo || k == KindImage || k == KindWeb;
    const bool positioned = k >= KindSound && k <= KindWeb;

    const bool files = k != KindWeb;
    showRow(tr("File:"), files);
    showRow(tr("Alternative File(s):"), files);
    // The second and third alternative rows have no label for showRow, so their widgets are
    // switched one by one. The loop over the stored names further down narrows this again.
    for (int i = 1; i < 3; ++i) {
        m_altFiles.at(i)->setVisible(files);
        m_altFiles.at(i)->playButton->setVisible(files);
        m_altFiles.at(i)->openButton->setVisible(files);
        m_convertButtons.at(i)->setVisible(files);
    }
    m_copyFiles->setVisible(files);
    showRow(tr("Code:"), k == KindWeb);
    for (const QString &r : {Sep1, tr("Mode:"), tr("Level:"), tr("Loop:")})
        showRow(r, sv);
    showRow(tr("Node Change:"), k == KindSound);
    for (const QString &r : {Sep2, tr("Pan:"), tr("Tilt:")})
        showRow(r, positioned);
    for (const QString &r : {tr("Click Mode:"), tr("Hand Cursor:"), tr("X Rotation:"), tr("Y Rotation:"),
                             tr("Z Rotation:"), tr("FoV:"), tr("Vertical Stretch:"), tr("Size:")})
        showRow(r, pinned);
    // This box shares the click mode row, which was just shown for all pinned kinds, so it has to
    // be hidden afterwards for video and web.
    m_hidePinned->setVisible(k == KindImage);
    for (const QString &r : {tr("Pop Back:"), tr("Preview File:"), tr("Image Mask File:"), tr("Auto-start:")})
        showRow(r, k == KindVideo);

    // The entries have to exist before findData selects one below. Value 2 is offered for video
    // only, hence the rebuild for each element.
    m_click->clear();
    m_click->addItem(enumName(FhEnumTable::ClickMode, 0), 0);
    if (k == KindVideo)
        m_click->addItem(enumName(FhEnumTable::ClickMode, 2), 2);
    m_click->addItem(enumName(FhEnumTable::ClickMode, 4), 4);
    m_click->addItem(enumName(FhEnumTable::ClickMode, 1), 1);

    m_id->setText(m->id());
    // Only when it differs, so typing in it keeps its cursor.
    if (m_code->toPlainText() != m->webContent())
        m_code->setPlainText(m->webContent());
    // The field is emptied for a web element so that it does not go on showing the previous
    // element's file.
    if (k == KindWeb) {
        m_file->setAudioFile(QString());
    } else {
        m_file->basePath = basePath();
        m_file->setAudioFile(m->filename());
    }
    QString caption, filter;
    bool play = false;
    switch (k) {
    case KindSound:
        caption = tr("Audio File");
        filter = tr("Audio Files (*.mp3 *.ogg *.wav *.m4a);;All Files (*.*)");
        play = true;
        break;
    case KindImage:
        caption = tr("Image File");
        filter = tr("Image Files (*.png *.jpg *.jpeg);;All Files (*.*)");
        break;
    case KindVideo:
        caption = tr("Video File");
        filter = FhVideoFile::videoFilterWithAll();
        break;
    default: break;
    }
    if (k != KindUnknown && k != KindWeb) {
        m_file->dialogCaption = caption;
        m_file->fileFilter = filter;
        // Showing the file row has also shown its play button, so this must come later. Only
        // sounds keep it.
        m_file->playButton->setVisible(play);
    }
    // True as long as all rows above hold a name, which leaves one free row after the last filled
    // one. With the names a.ogg, empty, empty, row 0 is available, row 1 is too because full is
    // still true, and row 2 is not. A row that holds a name is available even after a gap.
    bool full = true;
    for (int j = 0; j < 3; ++j) {
        FhAudioFileLabelEdit *alt = m_altFiles.at(j);
        const QString name = m->altFileName(j);
        alt->basePath = basePath();
        alt->setAudioFile(name);
        const bool available = j == 0 || !name.isEmpty() || full;
        if (files) {
            alt->setVisible(available);
            alt->openButton->setVisible(available);
            alt->playButton->setVisible(available && play);
        }
        alt->setEnabled(available);
        alt->openButton->setEnabled(available);
        m_convertButtons.at(j)->setEnabled(m_ffmpeg && (k == KindSound || k == KindVideo) && available);
        if (files)
            m_convertButtons.at(j)->setVisible(full);
        if (k != KindUnknown && k != KindWeb) {
            alt->dialogCaption = caption;
            alt->fileFilter = filter;
        }
        // Updated at the end of the pass, so the tests above speak of the earlier rows and not of
        // the current one.
        full = full && !name.isEmpty();
    }
    // A value the box does not offer shows no selection rather than the
    // previous element's, so an unrelated edit does not overwrite it.
    m_mode->setCurrentIndex(m_mode->findData(m->mode()));
    // Called directly because the combo box emits nothing when the index stays the same. Going
    // from a sound to an image with the same mode must still hide the size rows.
    slotModeChanged();
    m_keep->setChecked(m->nodeChangeKeep());
    setSpinValueRounded(m_level, m->level());
    m_loop->setValue(m->loop());
    setSpinValueRounded(m_ambient, m->ambientLevel());
    setSpinValueRounded(m_panSize, m->panSize());
    setSpinValueRounded(m_tiltSize, m->tiltSize());
    setSpinValueRounded(m_fieldSize, m->fieldSize());
    m_copyFiles->setChecked(m->copyFile());

    m_click->setCurrentIndex(m_click->findData(m->clickMode()));
    // Taken from the stored click mode, not from the box, so the dependent controls follow an edit
    // once the panel is refreshed.
    const bool popOut = m->clickMode() == 1 || m->clickMode() == 4;
    m_hidePinned->setEnabled(popOut);
    m_hidePinned->setChecked(m->hidePinned());
    rowLabel(tr("Pop Back:"))->setEnabled(popOut);
    m_popBack->setEnabled(popOut);
    m_popBack->setCurrentIndex(m_popBack->findData(m->popBackMode()));
    m_handCursor->setChecked(m->handCursor());
    m_lock->setChecked(m->locked());
    // As with the mode, the check box stays silent when its state does not change, so the enabling
    // is brought into line here.
    slotLockToggled();
    setSpinValueRounded(m_rotX, m->rotX());
    setSpinValueRounded(m_rotY, m->rotY());
    setSpinValueRounded(m_rotZ, m->rotZ());
    setSpinValueRounded(m_pan, m->pan());
    setSpinValueRounded(m_tilt, m->tilt());
    setSpinValueRounded(m_fov, m->fov());
    setSpinValueRounded(m_stretch, m->stretch());
    m_width->setValue(m->size().width());
    m_height->setValue(m->size().height());
    m_preview->basePath = basePath();
    m_preview->setFile(m->previewFilename());
    m_mask->basePath = basePath();
    m_mask->setFile(m->maskFile());
    m_startMuted->setChecked(m->startMutedMobile());
    m_noFeedback = false;
}

// Mode 3 shows all four rows, mode 4 the horizontal and vertical size, mode 5 ambient, field and
// horizontal size, and mode 6 the horizontal size alone. With no element the kind is -1 and all
// four are hidden. slotPropertyEdited repeats these conditions when it decides what to store, so
// change both together.
void MediaPropertiesWidget::slotModeChanged()
{
    FhPanoramaElementPinnedMedia *m = m_activeElement.data();
    const int k = m ? m->mediaKind() : -1;
    const int mode = m_mode->currentData().toInt();
    const bool sv = k == KindSound || k == KindVideo;
    showRow(tr("Ambient:"), sv && (mode == 3 || mode == 5));
    showRow(tr("Field Size:"), sv && (mode == 3 || mode == 5));
    showRow(tr("Horizontal Size:"), sv && mode >= 3 && mode <= 6);
    showRow(tr("Vertical Size:"), sv && (mode == 3 || mode == 4));
}

// Only greys the controls. slotPropertyEdited still reads them while they are locked, and they
// then return the values already stored.
void MediaPropertiesWidget::slotLockToggled()
{
    const bool on = !m_lock->isChecked();
    for (QWidget *w : {m_pan, m_tilt, m_fov, m_rotX, m_rotY, m_rotZ, m_stretch})
        w->setEnabled(on);
}

// Tells whether the text or file field that fired still agrees with the element, as happens when a
// field is merely left. Other senders, such as spin boxes, the code button or the conversion
// dialog, yield false, so their edits go ahead. sender() is meaningful only while a signal is
// being handled, so this must be called from within a slot.
bool MediaPropertiesWidget::senderUnchanged(const FhPanoramaElementPinnedMedia *m) const
{
    const QObject *s = sender();
    if (!s)
        return false;
    if (s == m_id)
        return m_id->text() == m->id();
    if (s == m_code)
        return m_code->toPlainText() == m->webContent();
    if (s == m_file)
        return FhStoredName::same(nativePath(m_file), m->filename());
    if (s == m_preview)
        return FhStoredName::same(nativePath(m_preview), m->previewFilename());
    if (s == m_mask)
        return FhStoredName::same(nativePath(m_mask), m->maskFile());
    for (int j = 0; j < m_altFiles.size(); ++j)
        if (s == m_altFiles.at(j))
            return FhStoredName::same(nativePath(m_altFiles.at(j)), m->altFileName(j));
    return false;
}

void MediaPropertiesWidget::slotPropertyEdited()
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    FhPanoramaElementPinnedMedia *m = m_activeElement.data();
    // Without a live element the controls still show the last one: touch nothing.
    if (!p || !c || !m || m_noFeedback)
        return;
    if (senderUnchanged(m))
        return;
    HlvPanoramaProject *pr = p.data();
    // The copy must be taken before the first setter runs. It serves as the reference for each
    // comparison below, supplies boxValue with the stored numbers and becomes the controller's old
    // state. It lives on the stack, so its address is good only until this slot returns.
    FhPanoramaElementPinnedMedia old(*m);
    const int k = m->mediaKind();
    int code = 0;
    // One code describes the whole edit, and the last difference found wins: if width and height
    // both differed, the height code would be sent. The comparisons read the element after its
    // setter ran, so what counts is the value actually kept.
    auto mark = [&code](bool changed, int value) {
        if (changed)
            code = value;
    };

    m->setId(m_id->text());
    mark(m->id() != old.id(), MediaId);
    // A web element has no file row; its stored name stays as it is.
    if (k != KindWeb) {
        // A name that still denotes the stored file keeps its stored form.
        const QString file = relative(pr, nativePath(m_file));
        if (!sameFile(pr, file, old.filename())) {
            m->setFilename(file, pr);
            mark(true, MediaFile);
        }
        for (int j = 0; j < 3; ++j) {
            const QString alt = relative(pr, nativePath(m_altFiles.at(j)));
            if (!sameFile(pr, alt, old.altFileName(j))) {
                m->setFilenameAt(j, alt, pr);
                mark(true, MediaFileListEntry);
            }
        }
        m->setCopyFile(m_copyFiles->isChecked());
        mark(m->copyFile() != old.copyFile(), MediaCopyFile);
    }
    // Written for all kinds, even though the code row is visible only for web elements. This works
    // because updateValues loads the text for all kinds; skipping that for sounds would store
    // another element's code in them.
    m->setWebContent(m_code->toPlainText());
    mark(m->webContent() != old.webContent(), MediaWebContent);
    if (k == KindSound || k == KindVideo) {
        // An index of -1 means that the stored mode is not in the list. It has to be kept
        // explicitly, because the data of an empty selection would convert to 0.
        const int mode = m_mode->currentIndex() < 0 ? old.mode() : m_mode->currentData().toInt();
        m->setMode(mode);
        mark(m->mode() != old.mode(), MediaMode);
        m->setLevel(boxValue(m_level, old.level()));
        mark(m->level() != old.level(), MediaLevel);
        m->setLoop(boxValue(m_loop, old.loop()));
        mark(m->loop() != old.loop(), MediaLoop);
        // Only the values shown for this mode are written. Switching from mode 3 to mode 1
        // therefore leaves the stored ambient level and field size alone, and they return when
        // mode 3 is chosen again.
        if (mode == 3 || mode == 5) {
            m->setAmbientLevel(boxValue(m_ambient, old.ambientLevel()));
            mark(m->ambientLevel() != old.ambientLevel(), MediaAmbientLevel);
            m->setFieldSize(boxValue(m_fieldSize, old.fieldSize()));
            mark(m->fieldSize() != old.fieldSize(), MediaFieldSize);
        }
        if (mode >= 3 && mode <= 6) {
            m->setPanSize(boxValue(m_panSize, old.panSize()));
            mark(m->panSize() != old.panSize(), MediaPanSize);
        }
        if (mode == 3 || mode == 4) {
            m->setTiltSize(boxValue(m_tiltSize, old.tiltSize()));
            mark(m->tiltSize() != old.tiltSize(), MediaTiltSize);
        }
        // Both settings are stored for sound and video alike, though each kind shows only one of
        // the two rows. The hidden box still holds what updateValues loaded, so it writes back the
        // same value.
        m->setNodeChangeKeep(m_keep->isChecked());
        mark(m->nodeChangeKeep() != old.nodeChangeKeep(), MediaKeepOnNodeChange);
        m->setStartMutedMobile(m_startMuted->isChecked());
        mark(m->startMutedMobile() != old.startMutedMobile(), MediaStartMutedMobile);
    }
    if (k >= KindSound && k <= KindWeb) {
        m->setLocked(m_lock->isChecked());
        mark(m->locked() != old.locked(), MediaLocked);
        m->setPan(boxValue(m_pan, old.pan()));
        mark(m->pan() != old.pan(), MediaPan);
        m->setTilt(boxValue(m_tilt, old.tilt()));
        mark(m->tilt() != old.tilt(), MediaTilt);
    }
    if (k >= KindVideo && k <= KindWeb) {
        m->setClickMode(m_click->currentIndex() < 0 ? old.clickMode() : m_click->currentData().toInt());
        mark(m->clickMode() != old.clickMode(), MediaClickMode);
        m->setPopBackMode(m_popBack->currentIndex() < 0 ? old.popBackMode() : m_popBack->currentData().toInt());
        mark(m->popBackMode() != old.popBackMode(), MediaPopBackMode);
        m->setHidePinned(m_hidePinned->isChecked());
        mark(m->hidePinned() != old.hidePinned(), MediaHideWhenPinned);
        m->setHandCursor(m_handCursor->isChecked());
        mark(m->handCursor() != old.handCursor(), MediaHandCursor);
        m->setSize(QSize(boxValue(m_width, old.size().width()), boxValue(m_height, old.size().height())));
        mark(m->size().width() != old.size().width(), MediaWidth);
        mark(m->size().height() != old.size().height(), MediaHeight);
        m->setRotX(boxValue(m_rotX, old.rotX()));
        mark(m->rotX() != old.rotX(), MediaRotationX);
        m->setRotY(boxValue(m_rotY, old.rotY()));
        mark(m->rotY() != old.rotY(), MediaRotationY);
        m->setRotZ(boxValue(m_rotZ, old.rotZ()));
        mark(m->rotZ() != old.rotZ(), MediaRotationZ);
        m->setFov(boxValue(m_fov, old.fov()));
        mark(m->fov() != old.fov(), MediaFov);
        m->setStretch(boxValue(m_stretch, old.stretch()));
        mark(m->stretch() != old.stretch(), MediaStretch);
    }
    if (k == KindVideo) {
        m->setPreviewFilename(nativePath(m_preview), pr);
        mark(m->previewFilename() != old.previewFilename(), MediaPreviewImage);
        m->setMaskFile(nativePath(m_mask));
        mark(m->maskFile() != old.maskFile(), MediaMaskFile);
    }

    QString text;
    switch (k) {
    case KindSound: text = tr("Modify Pinned Sound"); break;
    case KindVideo: text = tr("Modify Pinned Video"); break;
    case KindImage: text = tr("Modify Pinned Image"); break;
    case KindWeb: text = tr("Modify Pinned Web Element"); break;
    default: text = tr("Modify Unknown Media Element"); break;
    }
    // The controller is given the node that holds the element. If there is no current node, or its
    // list lacks the element, the master node is taken as the holder.
    FhPanoramaNodeSPtr node = p->currentNode();
    if (!node || !node->elements().contains(m))
        node = p->masterNode();
    // The element already carries the new values at this point, so the controller receives both
    // states plus the code. The code remains 0 when no comparison found a difference.
    c->slotModifyPanoramaElement(node, text, &old, m, PanoramaElementProperty(code));
}

// Looks at the text on screen instead of the stored names, because it runs before the edit is
// stored. A filled first field reveals the second row, and a filled second field the third. It
// never hides a row; updateValues does that.
void MediaPropertiesWidget::revealAlternativeRows()
{
    const FhPanoramaElementPinnedMedia *m = m_activeElement.data();
    for (int j = 0; j + 1 < int(m_altFiles.size()); ++j) {
        if (labelTextOrEmpty(m_altFiles.at(j)).isEmpty())
            continue;
        FhAudioFileLabelEdit *next = m_altFiles.at(j + 1);
        next->setVisible(true);
        next->setEnabled(true);
        next->openButton->setVisible(true);
        next->openButton->setEnabled(true);
        next->playButton->setVisible(m && m->mediaKind() == KindSound);
        // Shown with the refresh that follows the edit.
        m_convertButtons.at(j + 1)->setEnabled(m_ffmpeg);
    }
}

void MediaPropertiesWidget::slotAltFileChanged()
{
    revealAlternativeRows();
}

void MediaPropertiesWidget::slotGenerateAltFile()
{
    const HlvPanoramaProjectSPtr p = project();
    // A sender that is not one of the convert buttons gives -1 and ends the slot. Otherwise the
    // position in the list is the number of the alternative file.
    const int index = int(m_convertButtons.indexOf(qobject_cast<QPushButton *>(sender())));
    if (!p || index < 0)
        return;
    // "/" separators, so the dialog finds the file on every platform.
    const QString input = slashes(m_file->filePath);
    ConvertDialog dialog(index, input, m_activeElement.data(), p->currentNode(), this);
    connect(&dialog, &ConvertDialog::conversionFinished, this, &MediaPropertiesWidget::slotMediaFileConverted);
    // exec() blocks until the dialog is closed, so the result signal has to be connected before
    // it. The dialog and its connection end with this function.
    dialog.exec();
}

void MediaPropertiesWidget::slotMediaFileConverted(int index, QString filename)
{
    if (index < 0 || index >= int(m_altFiles.size()))
        return;
    // The name must be in the field first, since both calls below read it from there. The edit is
    // sent by a direct call, and as the sender is the dialog and not the field, senderUnchanged
    // does not hold it back.
    m_altFiles.at(index)->setAudioFile(filename);
    revealAlternativeRows();
    slotPropertyEdited();
}

// Builds a black image whose alpha rises from 0 at the border to full inside, by painting ever
// smaller rounded rectangles over one another. A size without area gives a null image.
QImage MediaPropertiesWidget::featheredMask(const QSize &size, int radius)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return QImage();
    QImage image(w, h, QImage::Format_ARGB32);
    // The feather cannot reach beyond the middle: at 400 by 300 a radius of 200 is cut to 150. For
    // a side of one pixel the result is 0, and the opaque image returned below also avoids a
    // division by zero in the loop.
    const int r = std::min(radius, std::min(w, h) / 2);
    if (r <= 0) {
        image.fill(qRgba(0, 0, 0, 255));
        return image;
    }
    // A new QImage has undefined pixels, and the area outside the rounded corners is not painted
    // at all, so it must start out transparent.
    image.fill(qRgba(0, 0, 0, 0));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Each ring replaces what lies below it, alpha included.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i <= r; ++i) {
        QPainterPath path;
        // With r at 100, step 50 paints a rectangle inset by 50 pixels with corner radius 75 and
        // alpha 127, and step 100 has radius 50 and alpha 255. Because i / 2 is an integer
        // division, the corner shrinks by one pixel every second step.
        const double corner = r - i / 2;
        path.addRoundedRect(QRectF(i, i, w - 2 * i, h - 2 * i), corner, corner, Qt::AbsoluteSize);
        painter.fillPath(path, QColor(0, 0, 0, 255 * i / r));
    }
    painter.end();
    return image;
}

void MediaPropertiesWidget::slotGenerateMaskFile()
{
    const HlvPanoramaProjectSPtr p = project();
    FhPanoramaElementPinnedMedia *m = m_activeElement.data();
    if (!p || !m || m_file->filePath.isEmpty())
        return;
    bool ok = false;
    const int radius = int(FhAsker::getNumber(tr("Mask Feather"), tr("Feather Radius:"), 100, 1, 999, 0, &ok));
    // The element can be deleted while the dialog is open, so the pointer is fetched and tested
    // again before its size is read.
    m = m_activeElement.data();
    if (!ok || !m)
        return;
    const QImage mask = featheredMask(m->size(), radius);
    // A relative name is resolved against the field's base path, and an absolute one stays as it
    // is. The mask goes beside the media file, and only the last suffix is dropped, so
    // clip.final.mp4 gives clip.final-mask.png.
    const QFileInfo media(QDir(m_file->basePath).absoluteFilePath(slashes(m_file->filePath)));
    const QString path = media.absolutePath() + QLatin1Char('/') + media.completeBaseName() + QStringLiteral("-mask.png");
    if (!fhSaveImage(mask, path)) {
        FhAsker::warning(tr("Warning"), tr("Problem saving image mask file '%1'!").arg(QDir::toNativeSeparators(path)));
        return;
    }
    m_mask->setFile(path);
    // Emitting the field's own signal sends the new name down the same path as a choice by the
    // user. If the element already stores that name, senderUnchanged stops it there, and only the
    // picture on disk has been replaced.
    emit m_mask->editingFinished();
}

void MediaPropertiesWidget::slotCodeEditor()
{
    const QString current = m_code->toPlainText();
    FhMultiLineInputDialog dialog(this, tr("Enter Web Element Code"), tr("Code:"), current, false, false);
    bool accepted = false;
    const QString text = dialog.getText(&accepted);
    // Cancelling or leaving the text as it was ends here, so the controller hears only of real
    // changes.
    if (!accepted || text == current)
        return;
    m_code->setPlainText(text);
    slotPropertyEdited();
}
