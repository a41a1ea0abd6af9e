/*
 * Edits the Lottie animation of the selection and how it plays. Each setting's signal runs a
 * lambda that sends a carrier element with that one field, and fill shows the values the selection
 * shares. A new file goes through setLottieFromFilename, which first sends its raw bytes and then
 * loads the animation in an off-screen Qt Quick view. When that view is ready, lottieStatusChanged
 * renders one frame as the preview, with heldAnimation carrying the bytes from one step to the
 * other.
 */
#include "skinpropertieslottie.h"

#include "skinproperties.h"

#include "fhanchorwidget.h"
#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhiconpixmap.h"
#include "fhskincontroller.h"
#include "fhvalueeditors.h"
#include "imagelabel.h"
#include "skinelementlottie.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>

namespace {

// The stretch takes the spare width, so the widgets keep their own. The layout has no owner yet,
// and the caller must add it to another one.
QHBoxLayout *leftAligned(QWidget *w, QWidget *extra = nullptr)
{
    auto *h = new QHBoxLayout;
    h->addWidget(w);
    if (extra)
        h->addWidget(extra);
    h->addStretch();
    return h;
}

} // namespace

SkinPropertiesLottie::SkinPropertiesLottie(SkinProperties *panel, QWidget *content)
    : SkinPropertiesSection(panel, content)
{
    QWidget *c = m_content;
    auto *g = static_cast<QGridLayout *>(c->layout());
    g->setColumnMinimumWidth(0, 80);
    g->setColumnStretch(2, 10);

    g->addWidget(new QLabel(tr("File:"), c), 0, 0);
    auto *file = new QHBoxLayout;
    lottiePreview = new ImageLabel(c);
    lottieChange = new QToolButton(c);
    lottieChange->setText(tr("Change..."));
    lottiePick = new QPushButton(c);
    lottiePick->setIcon(QIcon(QStringLiteral(":/images/skin_widgets.png")));
    lottiePick->setToolTip(tr("Pick graphic from components toolbox."));
    lottiePick->setAutoDefault(false);
    lottieRefresh = new QPushButton(c);
    lottieRefresh->setIcon(QIcon(QStringLiteral(":/images/actions/refresh.png")));
    lottieRefresh->setToolTip(tr("Refresh"));
    lottieRefresh->setAutoDefault(false);
    lottieRefresh->setContextMenuPolicy(Qt::CustomContextMenu);
    m_panel->setAssetButton(SkinProperties::AssetLottie, lottieRefresh);
    for (QWidget *w : std::initializer_list<QWidget *>{lottiePreview, lottieChange, lottiePick, lottieRefresh})
        file->addWidget(w);
    file->addStretch();
    g->addLayout(file, 0, 1, 1, 2);
    connect(lottieChange, &QToolButton::clicked, this, &SkinPropertiesLottie::changeLottie);
    connect(lottiePick, &QPushButton::clicked, this, [this] { m_panel->pickFromToolbox(lottiePick, 2); });
    connect(lottieRefresh, &QPushButton::clicked, m_panel, &SkinProperties::slotRefreshAssets);
    connect(lottieRefresh, &QPushButton::customContextMenuRequested, m_panel,
            &SkinProperties::showContextMenuRefreshButtons);

    g->addWidget(new QLabel(tr("Settings:"), c), 1, 0);
    g->addWidget(new QLabel(tr("On Hover:"), c), 1, 1);
    lottieHover = new QComboBox(c);
    // Fallback names, used where the vocabulary has none. Their order is the action value from 0
    // to 3, and the macro only marks them for translation, which translate then does.
    const char *const hoverNames[] = {QT_TRANSLATE_NOOP("Lottie Hover Action", "None"),
                                      QT_TRANSLATE_NOOP("Lottie Hover Action", "Play Once"),
                                      QT_TRANSLATE_NOOP("Lottie Hover Action", "Play Loop"),
                                      QT_TRANSLATE_NOOP("Lottie Hover Action", "Play Once and Backwards on Leave")};
    for (int action = 0; action < 4; ++action) {
        const QString name = SkinVocabulary::displayName(SkinEnum::LottieHoverAction, action);
        lottieHover->addItem(name.isEmpty() ? QCoreApplication::translate("Lottie Hover Action", hoverNames[action])
                                            : name,
                             action);
    }
    g->addLayout(leftAligned(lottieHover), 1, 2);

    lottieAutoPlay = new QCheckBox(tr("Auto Play"), c);
    g->addWidget(lottieAutoPlay, 2, 1, 1, 2);

    lottieLoopLabel = new QLabel(tr("Loop:"), c);
    g->addWidget(lottieLoopLabel, 3, 1);
    lottieLoop = new QSpinBox(c);
    lottieLoop->setRange(0, 9999);
    lottieLoopInfo = new FhInfoIcon(tr("Use 0 for endless."), QString(), QString(), c);
    g->addLayout(leftAligned(lottieLoop, lottieLoopInfo), 3, 2);

    g->addWidget(new QLabel(tr("Speed:"), c), 4, 1);
    lottieSpeed = new FhDoubleSpinBox(c);
    // The lowest speed is 0.1, so zero and negative values cannot be entered; direction is a
    // setting of its own.
    lottieSpeed->setRange(0.1, 99.9);
    lottieSpeed->setSingleStep(0.1);
    lottieSpeed->setDecimals(2);
    g->addLayout(leftAligned(lottieSpeed), 4, 2);

    lottieBackwards = new QCheckBox(tr("Play Backwards"), c);
    g->addWidget(lottieBackwards, 5, 1, 1, 2);

    g->addWidget(new QLabel(tr("Content Scaling:"), c), 6, 1);
    lottieScaling = new QComboBox(c);
    // The values have gaps, Fill being index 2 with value 5, so reading and writing go through the
    // item data and not the index.
    lottieScaling->addItem(tr("Min"), 1);
    lottieScaling->addItem(tr("Max"), 2);
    lottieScaling->addItem(tr("Fill"), 5);
    g->addLayout(leftAligned(lottieScaling), 6, 2);

    g->addWidget(new QLabel(tr("Alignment:"), c), 7, 1);
    lottieAlignment = new FhAnchorWidget(c);
    g->addLayout(leftAligned(lottieAlignment), 7, 2);

    g->addWidget(new QLabel(tr("Background:"), c), 8, 1);
    lottieBackground = new FhColorButton;
    lottieBackground->setAlphaEnabled(true);
    g->addLayout(leftAligned(lottieBackground), 8, 2);

    // The setter fills the one field that the id names, and the two must match. editTarget decides
    // first whether a Lottie element can take the edit. The lambdas below copy `send`, since this
    // local is gone by the time they run.
    auto send = [this](PropertiesElements id, const std::function<void(SkinElementLottie &)> &set) {
        if (!editTarget(SkinKind::Lottie))
            return;
        auto *carrier = new SkinElementLottie(m_model.toStrongRef());
        set(*carrier);
        sendElement(SkinElementSPtr(carrier), id);
    };
    // The hover action also decides which playback widgets are enabled, so these are refreshed
    // after sending.
    connect(lottieHover, &QComboBox::currentIndexChanged, this, [this, send] {
        const int action = lottieHover->currentData().toInt();
        send(LottieHoverAction, [action](SkinElementLottie &e) { e.lottieHoverAction = action; });
        slotLottieHoverChanged();
    });
    connect(lottieAutoPlay, &QCheckBox::stateChanged, this, [this, send] {
        const bool on = lottieAutoPlay->isChecked();
        send(LottieAutoPlay, [on](SkinElementLottie &e) { e.lottieAutoPlay = on; });
    });
    connect(lottieLoop, &QSpinBox::valueChanged, this, [send](int loops) {
        send(LottieLoop, [loops](SkinElementLottie &e) { e.lottieLoop = loops; });
    });
    connect(lottieSpeed, &QDoubleSpinBox::valueChanged, this, [send](double speed) {
        send(LottieSpeed, [speed](SkinElementLottie &e) { e.lottieSpeed = speed; });
    });
    connect(lottieBackwards, &QCheckBox::stateChanged, this, [this, send] {
        const bool on = lottieBackwards->isChecked();
        send(LottieBackwards, [on](SkinElementLottie &e) { e.lottieBackwards = on; });
    });
    connect(lottieScaling, &QComboBox::currentIndexChanged, this, [this, send] {
        const int scaling = lottieScaling->currentData().toInt();
        send(LottieScaling, [scaling](SkinElementLottie &e) { e.lottieScaling = scaling; });
    });
    connect(lottieAlignment, &FhAnchorWidget::idChanged, this, [send](int anchor) {
        send(LottieAlignment, [anchor](SkinElementLottie &e) { e.lottieAlignment = anchor; });
    });
    connect(lottieBackground, &FhColorButton::signalColorChanged, this, [send](const QColor &colour) {
        send(LottieBackground, [colour](SkinElementLottie &e) { e.lottieBackground = colour; });
    });
}

void SkinPropertiesLottie::slotLottieHoverChanged()
{
    // An index of -1 has no data and toInt gives 0, so a selection with differing hover actions
    // keeps these widgets enabled, just like None. Speed, scaling, alignment and background do not
    // depend on it.
    const bool none = lottieHover->currentData().toInt() == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{lottieLoopLabel, lottieLoop, lottieLoopInfo, lottieAutoPlay,
                                                      lottieBackwards})
        w->setEnabled(none);
}

// The first element is the reference and the list must not be empty. If it is no Lottie element,
// the widgets keep their contents.
void SkinPropertiesLottie::fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &)
{
    const auto *ref = dynamic_cast<const SkinElementLottie *>(elements.first().data());
    if (!ref)
        return;
    // `get` picks the field to compare. Elements of other types are passed over, so they do not
    // make a value count as different.
    auto same = [&](auto get) {
        for (const SkinElementSPtr &e : elements) {
            const auto *l = dynamic_cast<const SkinElementLottie *>(e.data());
            if (l && !(get(*l) == get(*ref)))
                return false;
        }
        return true;
    };
    auto check = [](QCheckBox *box, bool shared, bool value) {
        box->setCheckState(shared ? (value ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    };
    // The data is compared and not the source file, so one animation loaded from two places still
    // shows its preview.
    const bool dataSame = same([](const SkinElementLottie &e) { return e.lottieData; });
    lottiePreview->setImage(dataSame && !ref->lottiePreview.isNull()
                                ? iconPixmap(lottiePreview, ref->lottiePreview, QSize(24, 24), Qt::KeepAspectRatio)
                                : QPixmap());
    m_panel->fillRefreshButtons(elements);

    // A value missing from the list makes findData return -1 too, which leaves the box blank as
    // for differing values.
    lottieHover->setCurrentIndex(same([](const SkinElementLottie &e) { return e.lottieHoverAction; })
                                     ? lottieHover->findData(ref->lottieHoverAction)
                                     : -1);
    // Called here because setCurrentIndex gives no signal when the index stays the same.
    slotLottieHoverChanged();
    check(lottieAutoPlay, same([](const SkinElementLottie &e) { return e.lottieAutoPlay; }), ref->lottieAutoPlay);
    if (same([](const SkinElementLottie &e) { return e.lottieLoop; })) {
        lottieLoop->setValue(ref->lottieLoop);
    } else {
        // clear removes the text and not the number behind it; a blank field shows that the
        // elements differ.
        lottieLoop->stepUp();
        lottieLoop->clear();
    }
    if (same([](const SkinElementLottie &e) { return e.lottieSpeed; })) {
        setSpinValueRounded(lottieSpeed, ref->lottieSpeed);
    } else {
        lottieSpeed->stepUp();
        lottieSpeed->clear();
    }
    check(lottieBackwards, same([](const SkinElementLottie &e) { return e.lottieBackwards; }), ref->lottieBackwards);
    lottieScaling->setCurrentIndex(same([](const SkinElementLottie &e) { return e.lottieScaling; })
                                       ? lottieScaling->findData(ref->lottieScaling)
                                       : -1);
    lottieAlignment->setAnchorId(same([](const SkinElementLottie &e) { return e.lottieAlignment; })
                                     ? ref->lottieAlignment
                                     : -1);
    const bool colourSame = same([](const SkinElementLottie &e) { return e.lottieBackground; });
    lottieBackground->setColor(colourSame ? ref->lottieBackground : QColor(), !colourSame);
}

void SkinPropertiesLottie::changeLottie()
{
    if (!m_model.toStrongRef())
        return;
    const QString fn = m_panel->chooseOpenFile(tr("Change Lottie Animation"), tr("JSON Files (*.json)"));
    if (m_window)
        m_window->raise();
    // A cancelled dialog keeps the remembered folder.
    if (fn.isEmpty())
        return;
    setLottieFromFilename(fn);
}

// The edit is sent before any preview work, so a failure in the scene or the temporary file costs
// the preview and not the animation. The folder is remembered even if the file cannot be opened.
void SkinPropertiesLottie::setLottieFromFilename(QString fn)
{
    if (fn.isEmpty())
        return;
    m_panel->lastPath() = QFileInfo(fn).absolutePath();
    QFile file(fn);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // Kept for lottieStatusChanged, which may need the animation's declared size.
    heldAnimation.data = bytes;
    heldAnimation.sourceFile = fn;

    const SkinModel2SPtr model = m_model.toStrongRef();
    if (!model)
        return;
    auto *carrier = new SkinElementLottie(model);
    carrier->lottiePreview = QImage();
    carrier->lottieData = bytes;
    carrier->lottieSourceFile = fn;
    sendElement(SkinElementSPtr(carrier), LottieAnimation);

    QFile scene(QStringLiteral(":/resources/3rdparty/lottie/lottie.qml"));
    if (!scene.open(QIODevice::ReadOnly | QIODevice::Text)) {
        lottiePreview->setImage(QPixmap());
        return;
    }
    QString text = QString::fromUtf8(scene.readAll());
    if (text.isEmpty())
        return;
    // Fully encoded, the file's URL holds no quote or backslash, so no file
    // name can close the string and add to the scene.
    const QString source = QUrl::fromLocalFile(QFileInfo(fn).absoluteFilePath()).toString(QUrl::FullyEncoded);
    text.replace(QStringLiteral("\"\""), QLatin1Char('"') + source + QLatin1Char('"'));
    // The file is deleted when this object goes out of scope, so the view must have read it by the
    // end of setSource.
    QTemporaryFile document(QDir::tempPath() + QStringLiteral("/Halvora_LottiePreview_XXXXXX.qml"));
    if (!document.open())
        return;
    document.write(text.toUtf8());
    // The view opens the file by name and would miss text still in the write buffer.
    document.flush();

    // One view is kept at a time, and deleting the former also ends its signals, so a late one
    // cannot replace the new preview.
    delete lottieView;
    auto *view = new QQuickWidget;
    lottieView = view;
    // The view has no parent; it goes with the panel.
    connect(this, &QObject::destroyed, view, &QObject::deleteLater);
    // Connected before setSource, since a local file can become ready within that call; lottieView
    // is set earlier for the same reason.
    connect(view, &QQuickWidget::statusChanged, this, &SkinPropertiesLottie::lottieStatusChanged);
    view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    view->setSource(QUrl::fromLocalFile(document.fileName()));
}

void SkinPropertiesLottie::lottieStatusChanged(QQuickWidget::Status status)
{
    // Loading and error states leave the current preview as it is.
    if (status != QQuickWidget::Ready || !lottieView)
        return;
    QSize size = lottieView->sizeHint();
    // Until the player has read the file its item has no size of its own;
    // the animation's declared size stands in.
    if (size.isEmpty()) {
        // An animation with w 512 and h 256 gives 512 by 256. Broken JSON gives an empty object,
        // and missing or non-numeric values give 0, which makes the size empty and ends the method
        // below.
        const QJsonObject doc = QJsonDocument::fromJson(heldAnimation.data).object();
        size = QSize(doc.value(QStringLiteral("w")).toInt(), doc.value(QStringLiteral("h")).toInt());
    }
    // The frame takes 8 bytes per pixel, so the largest one, 4096 by 4096, needs 128 MiB.
    if (size.isEmpty() || size.width() > 4096 || size.height() > 4096)
        return;
    lottieView->resize(size);
    QImage frame(size, QImage::Format_RGBA64);
    // A new QImage holds undefined pixels, and these would show wherever the animation draws
    // nothing.
    frame.fill(Qt::transparent);
    lottieView->render(&frame, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    heldAnimation.setPicture(frame);
    // The preview is tied to no edit, so this sends nothing.
    lottiePreview->setImage(iconPixmap(lottiePreview, frame, QSize(24, 24), Qt::KeepAspectRatio));
}

// True means the request came from this section's button. An empty list gives an empty name, which
// setLottieFromFilename ignores, and the answer is still true.
bool SkinPropertiesLottie::toolboxGraphicPicked(QPushButton *requester, const QStringList &filenames)
{
    if (requester != lottiePick)
        return false;
    // An animation is one file, sent whatever is selected by now.
    setLottieFromFilename(filenames.value(0));
    return true;
}
