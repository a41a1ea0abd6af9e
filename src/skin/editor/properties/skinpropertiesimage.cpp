/*
 * Edits the pictures of image elements and buttons and how they are written out. applyMask shows
 * the rows that suit the selection and fill loads them from the selected elements; in the other
 * direction dispatch packs the value of the changed widget into a new carrier element and sends it
 * with the id of that property. Pictures go through heldImages: choosing or removing one first
 * changes the held record, then the preview label, whose change signal leads to dispatch, which
 * reads the record.
 */
#include "skinpropertiesimage.h"

#include "skinproperties.h"

#include "fhiconpixmap.h"
#include "fhimage.h"
#include "fhskincontroller.h"
#include "imagelabel.h"
#include "skinelementbutton.h"
#include "skinelementimage.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Bits count from the lowest, so a mask of 0x1800 gives true for 11 and 12. b must stay below 64,
// since a wider shift of a 64-bit value is undefined.
bool bit(quint64 mask, int b)
{
    return (mask >> b) & 1u;
}

QToolButton *textToolButton(const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    return b;
}

} // namespace

SkinPropertiesImage::SkinPropertiesImage(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    auto *g = static_cast<QGridLayout *>(c->layout());
    g->setColumnMinimumWidth(0, 80);

    // Builds the row of one picture and files its buttons under the state. Grid row and state
    // differ: the convert button takes row 1, so state 1 sits in row 2 and state 2 in row 3. A
    // null `remove` leaves out the button for clearing, as for the normal picture.
    auto stateRow = [&](int row, int state, const QString &label, QLabel *&labelWidget, ImageLabel *&preview,
                        QToolButton **remove) {
        labelWidget = new QLabel(label, c);
        g->addWidget(labelWidget, row, 0);
        auto *cell = new QWidget(c);
        auto *h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        preview = new ImageLabel(cell);
        h->addWidget(preview);
        imageChange[state] = textToolButton(tr("Change..."), cell);
        h->addWidget(imageChange[state]);
        connect(imageChange[state], &QToolButton::clicked, this, &SkinPropertiesImage::changeImage);
        auto *pick = new QPushButton(cell);
        pick->setIcon(QIcon(QStringLiteral(":/images/skin_widgets.png")));
        pick->setToolTip(tr("Pick graphic from components toolbox."));
        // In a dialog a push button is an auto-default one and could take the Enter key meant for
        // a text field.
        pick->setAutoDefault(false);
        pick->setDefault(false);
        imagePick[state] = pick;
        h->addWidget(pick);
        connect(pick, &QPushButton::clicked, this, [this, pick] { m_panel->pickFromToolbox(pick, 0); });
        auto *refresh = new QPushButton(cell);
        refresh->setIcon(QIcon(QStringLiteral(":/images/actions/refresh.png")));
        refresh->setToolTip(tr("Refresh"));
        refresh->setAutoDefault(false);
        refresh->setDefault(false);
        refresh->setContextMenuPolicy(Qt::CustomContextMenu);
        imageRefresh[state] = refresh;
        m_panel->setAssetButton(SkinProperties::AssetImage + state, refresh);
        h->addWidget(refresh);
        connect(refresh, &QPushButton::clicked, m_panel, &SkinProperties::slotRefreshAssets);
        connect(refresh, &QPushButton::customContextMenuRequested, m_panel,
                &SkinProperties::showContextMenuRefreshButtons);
        if (remove) {
            *remove = textToolButton(tr("Remove"), cell);
            h->addWidget(*remove);
            connect(*remove, &QToolButton::clicked, this, &SkinPropertiesImage::clearImage);
        }
        h->addStretch();
        g->addWidget(cell, row, 1, 1, 5);
        connect(preview, &ImageLabel::signalImageChanged, this, &SkinPropertiesImage::slotPropertyModified);
        return QList<QWidget *>{labelWidget, cell};
    };
    imageRows[0] = stateRow(0, 0, tr("Image:"), imageNormalLabel, imageNormal, nullptr);
    convertButtonImage = textToolButton(tr("Convert to Button"), c);
    g->addWidget(convertButtonImage, 1, 1, 1, 5, Qt::AlignLeft);
    connect(convertButtonImage, &QToolButton::clicked, this, &SkinPropertiesImage::convertToButton);
    imageRows[3] = {convertButtonImage};
    imageRows[1] = stateRow(2, 1, tr("Mouse Over:"), imageOverLabel, imageOver, &imageRemoveOver);
    imageRows[2] = stateRow(3, 2, tr("Mouse Pressed:"), imagePressedLabel, imagePressed, &imageRemovePressed);
    g->addItem(new QSpacerItem(5, 5, QSizePolicy::Fixed, QSizePolicy::Fixed), 4, 0);

    g->addWidget(new QLabel(tr("Output:"), c), 5, 0);
    auto indented = [c](const QString &text) {
        auto *l = new QLabel(text, c);
        l->setIndent(20);
        return l;
    };
    g->addWidget(indented(tr("Format:")), 6, 0);
    imageFormat = new QComboBox(c);
    // The position of an entry is also the stored format value: fill sets the index from it and
    // dispatch writes the index back. Reordering the entries would change what existing values
    // mean.
    imageFormat->addItem(tr("PNG"), 0);
    imageFormat->addItem(tr("JPEG"), 1);
    imageFormat->addItem(tr("Original File"), 2);
    g->addWidget(imageFormat, 6, 1, 1, 5, Qt::AlignLeft);
    connect(imageFormat, &QComboBox::currentIndexChanged, this, &SkinPropertiesImage::slotPropertyModified);

    imageQualityLabel = indented(tr("Quality:"));
    g->addWidget(imageQualityLabel, 7, 0);
    auto *q = new QHBoxLayout;
    imageQuality = new QSpinBox(c);
    imageQuality->setRange(1, 100);
    imageQualityLow = new QLabel(tr("Low"), c);
    imageQualitySlider = new QSlider(Qt::Horizontal, c);
    imageQualitySlider->setRange(1, 100);
    imageQualitySlider->setPageStep(10);
    imageQualityHigh = new QLabel(tr("High"), c);
    q->addWidget(imageQuality);
    q->addWidget(imageQualityLow);
    q->addWidget(imageQualitySlider);
    q->addWidget(imageQualityHigh);
    q->addStretch();
    g->addLayout(q, 7, 1, 1, 5);
    imageQuality->setEnabled(false);
    imageQualitySlider->setEnabled(false);
    // Spin box and slider drive each other without looping, because neither signals when set to
    // the value it already has. Only the spin box reports the edit, so moving the slider to 80
    // sends 80 once.
    connect(imageQuality, &QSpinBox::valueChanged, imageQualitySlider, &QSlider::setValue);
    connect(imageQualitySlider, &QSlider::valueChanged, imageQuality, &QSpinBox::setValue);
    connect(imageQuality, &QSpinBox::valueChanged, this, &SkinPropertiesImage::slotPropertyModified);

    g->addWidget(new QLabel(tr("Alternative Text:"), c), 8, 0);
    imageAltText = new QLineEdit(c);
    g->addWidget(imageAltText, 8, 1, 1, 5);
    connect(imageAltText, &QLineEdit::textEdited, this, &SkinPropertiesImage::slotPropertyModified);

    g->addWidget(new QLabel(tr("Lazy Loading:"), c), 9, 0);
    imageLazyLoading = new QCheckBox(c);
    g->addWidget(imageLazyLoading, 9, 1);
    connect(imageLazyLoading, &QCheckBox::stateChanged, this, &SkinPropertiesImage::slotPropertyModified);
}

// Bit 11 stands for a picture and bit 12 for the further button states. With bit 11 alone there is
// one row, called Image:, and the convert button; with both there are three rows, the first called
// Normal:, and no convert button.
void SkinPropertiesImage::applyMask(quint64 mask)
{
    for (QWidget *w : std::as_const(imageRows[0]))
        w->setVisible(bit(mask, 11));
    for (int state : {1, 2}) {
        for (QWidget *w : std::as_const(imageRows[state]))
            w->setVisible(bit(mask, 12));
    }
    convertButtonImage->setVisible(bit(mask, 11) && !bit(mask, 12));
    imageNormalLabel->setText(bit(mask, 12) ? tr("Normal:") : tr("Image:"));
}

// Shows what the selected elements share, measured against the first one, and a blank or
// half-checked widget where they differ. The list must not be empty. Later elements of another
// type are left out of the comparison.
void SkinPropertiesImage::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    const auto *first = dynamic_cast<const SkinElementImage *>(elements.first().data());
    if (!first)
        return;
    auto stateRecord = [](const SkinElementImage *e, int state) -> const FhSkinImage * {
        return state < e->images.size() && e->images[state] ? e->images[state].data() : nullptr;
    };
    ImageLabel *previews[3] = {imageNormal, imageOver, imagePressed};
    for (int state = 0; state < 3; ++state) {
        if (state > 0 && first->kind() != SkinKind::Button)
            break;
        const FhSkinImage *ref = stateRecord(first, state);
        // An empty reference settles the comparison at once: elements that all lack the picture
        // get the same blank preview as elements that differ.
        bool same = ref && !ref->isNull();
        for (const SkinElementSPtr &e : elements) {
            if (const auto *i = dynamic_cast<const SkinElementImage *>(e.data()); i && same) {
                const FhSkinImage *other = stateRecord(i, state);
                same = other && other->samePicture(*ref);
            }
        }
        // Setting a preview otherwise counts as the user choosing a picture, and dispatch would
        // send the held record of that state.
        const QSignalBlocker block(previews[state]);
        // The preview is decoded small, for the icon alone.
        const QSize icon = QSize(24, 24) * previews[state]->devicePixelRatioF();
        // ref is read only when same is true, which rules out null. On a display with ratio 2 the
        // icon is 48 by 48 pixels, so a picture of 800 by 400 is decoded at 48 by 24.
        previews[state]->setImage(same ? iconPixmap(previews[state], ref->decodedAt(ref->size().scaled(icon, Qt::KeepAspectRatio)),
                                                    QSize(24, 24), Qt::KeepAspectRatio)
                                       : QPixmap());
    }

    m_panel->fillRefreshButtons(elements);

    bool formatSame = true, qualitySame = true, altSame = true, lazySame = true;
    for (const SkinElementSPtr &e : elements) {
        if (const auto *i = dynamic_cast<const SkinElementImage *>(e.data())) {
            formatSame = formatSame && i->imageFormat == first->imageFormat;
            qualitySame = qualitySame && i->quality == first->quality;
            altSame = altSame && i->altText == first->altText;
            lazySame = lazySame && i->lazyLoading == first->lazyLoading;
        }
    }
    // "Original File" is offered only where the file's own bytes are kept.
    const bool bytesKept = !first->images.isEmpty() && first->images[0] && !first->images[0]->data.isEmpty();
    // Hiding the row keeps its index, so 2 goes on meaning the original file; the first picture of
    // the first element decides.
    if (auto *view = qobject_cast<QListView *>(imageFormat->view()))
        view->setRowHidden(2, !bytesKept);
    imageFormat->setCurrentIndex(formatSame ? first->imageFormat : -1);
    const bool jpeg = imageFormat->currentIndex() == 1;
    for (QWidget *w : {static_cast<QWidget *>(imageQuality), static_cast<QWidget *>(imageQualitySlider),
                       static_cast<QWidget *>(imageQualityLow), static_cast<QWidget *>(imageQualityHigh)})
        w->setEnabled(jpeg);
    if (qualitySame) {
        imageQuality->setValue(first->quality);
    } else {
        // clear empties the text and leaves the number behind it, so the blank field stands for
        // differing qualities and not for a value.
        imageQuality->stepUp();
        imageQuality->clear();
    }
    const QString alt = altSame ? first->altText : QString();
    // setText moves the cursor to the end, so an unchanged text is left alone to keep the user's
    // place in it.
    if (imageAltText->text() != alt)
        imageAltText->setText(alt);
    imageLazyLoading->setCheckState(lazySame ? (first->lazyLoading ? Qt::Checked : Qt::Unchecked)
                                             : Qt::PartiallyChecked);
}

// Handles the edit of one widget. The id tells which field of the carrier counts, so the field set
// and the id must agree. Widgets of other sections, and an active element that is no image
// element, are passed over.
void SkinPropertiesImage::dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active)
{
    const bool mine = s == imageNormal || s == imageOver || s == imagePressed || s == imageFormat
                      || s == imageQuality || s == imageAltText || s == imageLazyLoading;
    if (!mine)
        return;
    if (!dynamic_cast<SkinElementImage *>(active.data()))
        return;
    // Makes the record to send from the held picture. A known source file is read again, and the
    // held pixels step in if that fails. A removed picture has neither, so its record is empty,
    // which is how a removal is sent.
    auto record = [](const FhSkinImage &held) {
        auto r = FhSkinImageSPtr(new FhSkinImage);
        if (held.sourceFile.isEmpty())
            r->setImage(held.image());
        else if (!r->loadFile(held.sourceFile))
            r->setImage(held.image());
        r->sourceFile = held.sourceFile;
        return r;
    };
    if (s == imageOver || s == imagePressed) {
        if (active->kind() != SkinKind::Button)
            return;
        auto *c = new SkinElementButton(model);
        const int state = s == imageOver ? 1 : 2;
        // State 2 needs three slots, however few a new button brings; the added ones are empty
        // records and not null pointers.
        while (c->images.size() < 3)
            c->images << FhSkinImageSPtr(new FhSkinImage);
        c->images[state] = record(heldImages[state]);
        sendElement(SkinElementSPtr(c), state == 1 ? ButtonImageOver : ButtonImageActive);
        return;
    }
    auto *c = new SkinElementImage(model);
    PropertiesElements id;
    if (s == imageNormal) {
        if (c->images.isEmpty())
            c->images << FhSkinImageSPtr();
        c->images[0] = record(heldImages[0]);
        id = ImageNormal;
    } else if (s == imageFormat) {
        c->imageFormat = imageFormat->currentIndex();
        id = ImageFormat;
    } else if (s == imageQuality) {
        c->quality = imageQuality->value();
        id = ImageQuality;
    } else if (s == imageAltText) {
        c->altText = imageAltText->text();
        id = ImageAltText;
    } else {
        c->lazyLoading = imageLazyLoading->isChecked();
        id = ImageLazyLoading;
    }
    sendElement(SkinElementSPtr(c), id);
}

void SkinPropertiesImage::changeImage()
{
    if (!m_model.toStrongRef())
        return;
    QWidget *button = qobject_cast<QWidget *>(sender());
    const QString fn = m_panel->chooseOpenFile(
        tr("Change Image"), tr("Images (%1)").arg(QStringLiteral("*.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff")));
    if (m_window)
        m_window->raise();
    // A cancelled dialog keeps the remembered folder.
    if (fn.isEmpty())
        return;
    setImageFromFilename(fn, button);
}

void SkinPropertiesImage::setImageFromFilename(QString fn, QWidget *senderButton)
{
    if (fn.isEmpty())
        return;
    // The folder is remembered before the file is tested, so a missing or unreadable file still
    // moves it.
    m_panel->lastPath() = QFileInfo(fn).absolutePath();
    if (!QFileInfo::exists(fn))
        return;
    int state = -1;
    for (int i = 0; i < 3; ++i) {
        if (senderButton && (senderButton == imageChange[i] || senderButton == imagePick[i]))
            state = i;
    }
    if (state < 0)
        return;
    QImage img;
    loadImageFile(fn, img);
    if (img.isNull())
        return;
    // The held record has to be complete before the preview changes: setImage triggers dispatch,
    // which reads the record, and in the other order the previous picture would be sent.
    heldImages[state].setPicture(img);
    heldImages[state].sourceFile = fn;
    ImageLabel *preview = state == 0 ? imageNormal : state == 1 ? imageOver : imagePressed;
    preview->setImage(iconPixmap(preview, img, QSize(24, 24), Qt::KeepAspectRatio));
}

// Leaves img as it was when the file is missing, so callers pass a null image and test it
// afterwards. The suffix alone picks the reader, lower-cased so that PHOTO.PNG goes to QImage like
// photo.png.
void SkinPropertiesImage::loadImageFile(QString fn, QImage &img)
{
    if (!QFileInfo::exists(fn))
        return;
    const QString suffix = QFileInfo(fn).suffix().toLower();
    if (suffix == QLatin1String("gif") || suffix == QLatin1String("png")) {
        img = QImage(fn);
        return;
    }
    FhImage image;
    if (image.load(fn))
        img = image.toQImage().convertToFormat(QImage::Format_ARGB32);
}

// Removal is sent like a choice: the emptied record first, then the blank preview, whose signal
// makes dispatch send it. The sender tells the state, 1 for over and 2 for pressed.
void SkinPropertiesImage::clearImage()
{
    QObject *s = sender();
    const int state = s == imageRemoveOver ? 1 : s == imageRemovePressed ? 2 : -1;
    if (state < 0)
        return;
    heldImages[state] = FhSkinImage();
    (state == 1 ? imageOver : imagePressed)->setImage(QPixmap());
}

void SkinPropertiesImage::convertToButton()
{
    const SkinModel2SPtr model = m_model.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!model || !controller || model->selectedElements.isEmpty())
        return;
    controller->slotConvertSelectedToButton();
}

// The result tells whether the pick belonged to this section, not whether a picture was set: a
// file that cannot be read still gives true.
bool SkinPropertiesImage::toolboxGraphicPicked(QPushButton *requester, const QStringList &filenames)
{
    const std::optional<QString> name = pickedFile(requester, imagePick, filenames);
    if (!name)
        return false;
    const SkinModel2SPtr model = m_model.toStrongRef();
    const SkinElementSPtr active = model ? model->activeElement() : SkinElementSPtr();
    // A drawing selected meanwhile takes no picture; the folder is remembered.
    if (active && active->kind() == SkinKind::Svg) {
        rememberFolderOf(*name);
        return true;
    }
    setImageFromFilename(*name, requester);
    return true;
}
