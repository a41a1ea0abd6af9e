/*
 * Paints one colour entry and turns mouse and menu input into signals. Nothing here writes to the
 * entry: a picked or pasted colour leaves through colorChanged(), an exposure or rename through
 * its own signal, and the receiver applies it. The three shift fields are set from outside, after
 * which updatePreview() must run, because painting uses the stored preview and does not compute
 * it. The context menu is built anew each time it opens, from the clipboard and the entry's
 * exposure state at that moment.
 */
#include "fhskincolorwidget.h"

#include "dlgskincolors.h"
#include "fhasker.h"
#include "fhskincolor.h"
#include "fhskincolors.h"
#include "fhtext.h"
#include "skinclipboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// One 32 by 32 tile with two grey squares on its diagonal; used as a brush it repeats over the
// swatch and shows through translucent colours.
QPixmap makeCheckerboard()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.fillRect(0, 0, 16, 16, Qt::lightGray);
    p.fillRect(16, 16, 16, 16, Qt::lightGray);
    return pixmap;
}

// The colour the clipboard text names, invalid when it names none. A copy
// of elements is never a colour: its text is not even printed to see.
QColor clipboardColor()
{
    return QColor::fromString(SkinClipboard::offer().foreignText);
}

} // namespace

// The dialog pointer is taken from the parent passed here and does not follow a later change of
// parent, so a swatch moved into a row still knows its dialog.
FhSkinColorWidget::FhSkinColorWidget(QWidget *parent, FhSkinColor *entry, bool isNew)
    : QWidget(parent)
    , entry(entry)
    , dialog(qobject_cast<DlgSkinColors *>(parent))
    , isNew(isNew)
    , checkerboard(makeCheckerboard())
    , checkMark(QStringLiteral(":/images/actions/check.png"))
{
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (entry)
        setToolTip(entry->foundColor.name(QColor::HexRgb));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhSkinColorWidget::showContextMenu);
}

QColor FhSkinColorWidget::shiftedColor(const QColor &color, int hueShift, int saturationShift, int lightnessShift)
{
    const int h = color.hslHue(); // -1 for a grey
    const int s = color.hslSaturation();
    const int l = color.lightness();
    // The remainder keeps the sign of the sum, so negative hues need the correction below: 350 +
    // 20 gives 10, while 10 - 30 gives -20 and then 340. An unshifted grey goes from -1 to 359,
    // which does not show at saturation 0.
    int shiftedHue = (h + hueShift) % 360;
    if (shiftedHue < 0)
        shiftedHue += 360;
    // A percentage covers part of the way to 0 or to 255, so the result stays in range for -100 to
    // 100. A value of 100 becomes 50 at -50, and 177 at +50 (100 + 155 * 0.5, fraction cut off).
    auto shift = [](int value, int percent) {
        const float f = std::abs(percent) / 100.0f;
        return percent < 0 ? int(float(value) - float(value) * f) : int(float(value) + float(255 - value) * f);
    };
    return QColor::fromHsl(shiftedHue, shift(s, saturationShift), shift(l, lightnessShift), color.alpha()).toRgb();
}

void FhSkinColorWidget::updatePreview()
{
    if (!entry)
        return;
    // The shift starts from the entry's new colour and not from the last preview, so repeated
    // slider moves do not add up.
    previewColor = shiftedColor(entry->newColor, hueShift, saturationShift, lightnessShift);
    setToolTip(previewColor.name(QColor::HexRgb));
}

QColor FhSkinColorWidget::shownColor() const
{
    if (!entry)
        return QColor();
    if (!isNew)
        return entry->foundColor;
    // A valid preview hides the entry's new colour. After newColor changes, the swatch keeps
    // painting the old preview until updatePreview() runs again or the preview is made invalid.
    return previewColor.isValid() ? previewColor : entry->newColor;
}

QString FhSkinColorWidget::titleText() const
{
    if (!entry || !isNew || !entry->exposed || !entry->inScope)
        return QString();
    // The asterisk marks an entry flagged as partial; it is added for display and is not part of
    // the title that the signals carry.
    return entry->partial ? entry->title + QLatin1Char('*') : entry->title;
}

void FhSkinColorWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The checkerboard must come first, as the colour is blended over it according to its alpha.
    painter.fillRect(rect(), QBrush(checkerboard));
    const QColor shown = shownColor();
    painter.fillRect(rect(), shown);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width(), height());
    if (selected)
        painter.drawPixmap(QRect(width() - 25, 6, 20, 20), checkMark);
    QString title = titleText();
    if (title.isEmpty())
        return;
    elideText(title, width() - 40, &painter);
    // value() is the largest of the red, green and blue channels; below 128 the text is white.
    // Alpha does not count here.
    painter.setPen(shown.value() < 128 ? Qt::white : Qt::black);
    QFont font = painter.font();
    // The fixed height of 32 gives 17 pixels. The lower bound matters because a font's pixel size
    // must be above zero.
    font.setPixelSize(qMax(1, height() - 15));
    painter.setFont(font);
    painter.drawText(QRect(10, 0, width() - 30, height()), Qt::AlignLeft | Qt::AlignVCenter, title);
}

void FhSkinColorWidget::mousePressEvent(QMouseEvent *event)
{
    // Presses stay with the swatch: the scroll area behind clears the selection.
    event->accept();
    // The button is not checked, so a right press also reports a click.
    if (isNew)
        emit colorClicked(this, event->modifiers().testFlag(Qt::ControlModifier));
}

void FhSkinColorWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::RightButton || !isNew || !entry
        || (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
        return;
    // The picker opens on the entry's new colour, without any pending shift.
    QColorDialog picker(entry->newColor, this);
    picker.setOptions(QColorDialog::DontUseNativeDialog | QColorDialog::ShowAlphaChannel);
    if (picker.exec() == QDialog::Accepted)
        emit colorChanged(picker.selectedColor());
}

QMenu *FhSkinColorWidget::createContextMenu()
{
    auto *menu = new QMenu(this);
    menu->addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy Color"), this, &FhSkinColorWidget::copyColor);
    if (clipboardColor().isValid())
        menu->addAction(QIcon(QStringLiteral(":/images/paste.png")), tr("Paste Color"), this,
                        &FhSkinColorWidget::pasteColor);
    if (!dialog || !entry)
        return menu;
    menu->addSeparator();
    if (entry->exposed && entry->inScope) {
        // Exposing and ending the exposure share one signal; here it carries the title and alpha
        // flag the entry already has.
        menu->addAction(tr("Do not expose color"), this,
                        [this]() { emit externalizeColor(entry, entry->title, entry->withAlpha); });
        menu->addAction(tr("Rename exposed color"), this, &FhSkinColorWidget::renameExposed);
        return menu;
    }
    QMenu *expose = menu->addMenu(tr("Expose Color As"));
    if (const FhSkinColors *model = dialog->colorModel()) {
        // The title is captured by value, since the loop variable is gone when the action fires.
        for (const QString &title : model->exposedTitles)
            expose->addAction(title, this, [this, title]() { emit externalizeColor(entry, title, false); });
    }
    expose->addSeparator();
    expose->addAction(tr("New..."), this, &FhSkinColorWidget::exposeAsNew);
    return menu;
}

void FhSkinColorWidget::showContextMenu(QPoint pos)
{
    QMenu *menu = createContextMenu();
    menu->exec(mapToGlobal(pos));
    delete menu;
}

void FhSkinColorWidget::copyColor()
{
    // The eight-digit form keeps the alpha, and clipboardColor() can read it back.
    if (entry)
        QGuiApplication::clipboard()->setText(entry->newColor.name(QColor::HexArgb));
}

void FhSkinColorWidget::pasteColor()
{
    // Read again, because the clipboard may have changed since the menu was built.
    const QColor c = clipboardColor();
    if (!c.isValid())
        return;
    emit colorChanged(c);
    update();
}

void FhSkinColorWidget::renameExposed()
{
    bool ok = false;
    // The entry is used unchecked here and in exposeAsNew(): createContextMenu() offers both only
    // when there is an entry.
    const QString oldTitle = entry->title;
    const QString text = FhAsker::getText(tr("Rename Exposed color"), tr("New Title:"), oldTitle, &ok);
    // An empty title would leave the colour without a name for outputs.
    if (ok && !text.isEmpty())
        emit renameExternalizedColor(oldTitle, text);
}

void FhSkinColorWidget::exposeAsNew()
{
    QDialog ask(this);
    ask.setWindowTitle(tr("Expose Color"));
    auto *grid = new QGridLayout(&ask);
    auto *title = new QLineEdit(&ask);
    auto *alpha = new QCheckBox(tr("With Alpha"), &ask);
    auto *ok = new QPushButton(tr("OK"), &ask);
    auto *cancel = new QPushButton(tr("Cancel"), &ask);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addWidget(new QLabel(tr("Title:"), &ask), 0, 0);
    grid->addWidget(title, 0, 1);
    grid->addWidget(alpha, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(ok, &QPushButton::clicked, &ask, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &ask, &QDialog::reject);
    if (ask.exec() != QDialog::Accepted)
        return;
    // An empty title ends the attempt after the warning; the dialog does not reopen.
    if (title->text().isEmpty()) {
        FhAsker::warning(tr("Warning"), tr("The title for the exposed color must not be empty!"));
        return;
    }
    emit externalizeColor(entry, title->text(), alpha->isChecked());
}
