/*
 * Ties dialog widgets to object properties and remembers the dialog's geometry. Subclasses
 * register bindings, then updateDataToUI() fills the widgets and updateUIToData() writes them
 * back; both go through copyBindings() and share one busy flag, so neither can start inside the
 * other. The geometry is stored under the name given to loadSettings() and restored on the first
 * show only. The fitToScreen() functions stand apart and shift a popup's position to keep it on a
 * screen.
 */
#include "fhdialog.h"

#include "fhanchorwidget.h"
#include "fhcolorbutton.h"
#include "fhexternallink.h"
#include "fhfilelineedit.h"
#include "fhsettings.h"
#include "fhtagswidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMetaProperty>
#include <QScreen>
#include <QSpinBox>

namespace {

// Set while a copy runs and cleared on every way out.
class BusyGuard
{
public:
    explicit BusyGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = false; }

private:
    bool &m_flag;
};

// Runs the copy on every binding whose widget still exists, unless a copy
// is already running (a widget's signal would start it again).
template<typename Copy>
void copyBindings(bool &busy, const QList<DialogBinding *> &bindings, Copy copy)
{
    // Filling a widget emits its change signal. If that led to updateUIToData() halfway through,
    // widgets not yet filled would overwrite the properties with their old content.
    if (busy)
        return;
    BusyGuard guard(busy);
    for (const DialogBinding *binding : bindings) {
        if (QObject *widget = binding->widget)
            copy(*binding, widget);
    }
}

// A missing object or an undeclared property gives an invalid value, which the copy to the widgets
// turns into false, 0 or empty text. Dynamic properties count as undeclared, since only the
// meta-object is searched.
QVariant readProperty(const QObject *object, const QByteArray &name)
{
    if (!object)
        return {};
    const int index = object->metaObject()->indexOfProperty(name.constData());
    if (index < 0) {
        qDebug() << "Dialog binding: no property" << name;
        return {};
    }
    return object->metaObject()->property(index).read(object);
}

} // namespace

FhDialog::FhDialog(QWidget *parent)
    : QDialog(parent)
{
    // Covers accept() and reject(), which can end the dialog without a close event.
    connect(this, &QDialog::finished, this, &FhDialog::saveSettings);
}

FhDialog::~FhDialog()
{
    qDeleteAll(m_bindings);
}

// The dialog owns the binding record, not the widget or the object. Bindings are copied in the
// order they were added.
void FhDialog::addBinding(QObject *widget, QObject *object, const QByteArray &property)
{
    m_bindings.append(new DialogBinding{widget, object, property});
}

void FhDialog::linkActivated(QString link)
{
    openExternalLink(QUrl(link));
}

// Only notes the name; the geometry is read at the first show, so this has to be called before it.
void FhDialog::loadSettings(QString dialogNameSettings)
{
    m_settingsName = dialogNameSettings;
}

void FhDialog::saveSettings()
{
    // A dialog that was never given a name stores nothing.
    if (m_settingsName.isEmpty())
        return;
    FhSettings::setValue(FhSettingKeys::dialog::geometry(m_settingsName), saveGeometry());
}

void FhDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
}

void FhDialog::closeEvent(QCloseEvent *event)
{
    saveSettings();
    QDialog::closeEvent(event);
}

void FhDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    // Set before the Shift test, so a first show with Shift held skips the restore for good, not
    // just until the next show.
    m_shownOnce = true;
    // Shift is the way out of a stored geometry that puts the window out of reach.
    const Qt::KeyboardModifiers modifiers =
        QGuiApplication::keyboardModifiers() | QGuiApplication::queryKeyboardModifiers();
    // Both sources are joined because keyboardModifiers() knows only the events handled so far,
    // while queryKeyboardModifiers() asks for the keys held now.
    if (modifiers & Qt::ShiftModifier)
        return;
    restoreGeometryOnFirstShow();
}

void FhDialog::restoreGeometryOnFirstShow()
{
    const QByteArray blob = FhSettings::value(FhSettingKeys::dialog::geometry(m_settingsName));
    // A blob that is empty or that Qt rejects falls through to the separate position and size
    // entries; without a stored position the dialog keeps its default placement.
    if (!blob.isEmpty() && restoreGeometry(blob))
        return;
    if (!FhSettings::contains(FhSettingKeys::dialog::pos(m_settingsName)))
        return;
    QSize size = FhSettings::value(FhSettingKeys::dialog::size(m_settingsName));
    QPoint pos = FhSettings::valueOr(FhSettingKeys::dialog::pos(m_settingsName), this->pos());
    const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (where) {
        const int w = where->geometry().width();
        const int h = where->geometry().height();
        // The size is cut to the screen before the position is worked out, so the subtraction
        // below cannot go under 0. On a screen 1920 wide, a dialog 800 wide stored at x 1500 would
        // end at 2300, so x becomes 1120.
        size.setWidth(qMin(size.width(), w));
        size.setHeight(qMin(size.height(), h));
        if (w < size.width() + pos.x())
            pos.setX(w - size.width());
        if (h < size.height() + pos.y())
            pos.setY(h - size.height());
    }
    resize(size);
    move(pos);
}

void FhDialog::updateDataToUI()
{
    copyBindings(m_busy, m_bindings, [](const DialogBinding &binding, QObject *widget) {
        const QVariant v = readProperty(binding.object, binding.property);
        // Every test is made on its own: a widget may match more than one.
        if (auto *box = qobject_cast<QCheckBox *>(widget))
            box->setChecked(v.toBool());
        if (auto *spin = qobject_cast<QSpinBox *>(widget))
            spin->setValue(v.toInt());
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget))
            spin->setValue(v.toDouble());
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            int index = -1;
            if (combo->isEditable()) {
                combo->setEditText(v.toString());
                // The text is set even when no item matches; a match also selects its item, so
                // that currentIndex() agrees with the text.
                index = combo->findText(v.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
            } else {
                index = combo->findData(v, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            }
            // A value the list does not hold leaves the present selection as it is.
            if (index >= 0)
                combo->setCurrentIndex(index);
        }
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            const QString text = v.toString();
            // File paths are shown with the platform's separators, but text containing "://" is a
            // URL and must keep its slashes. The way back converts with fromNativeSeparators().
            if (qobject_cast<FhFileLineEdit *>(edit) && !text.contains(QLatin1String("://")))
                edit->setText(QDir::toNativeSeparators(text));
            else
                edit->setText(text);
        }
        if (auto *date = qobject_cast<QDateEdit *>(widget))
            date->setDate(v.toDate());
        if (auto *button = qobject_cast<FhColorButton *>(widget))
            button->setColor(v.value<QColor>(), false);
        if (auto *anchor = qobject_cast<FhAnchorWidget *>(widget))
            anchor->setAnchorId(v.toInt());
        if (auto *group = qobject_cast<QButtonGroup *>(widget)) {
            // An id no button has leaves the group unchanged.
            if (QAbstractButton *button = group->button(v.toInt()))
                button->setChecked(true);
        }
        if (auto *tags = qobject_cast<FhTagsWidget *>(widget))
            tags->setTags(v.toString().split(QLatin1Char('|')));
    });
}

void FhDialog::updateUIToData()
{
    copyBindings(m_busy, m_bindings, [](const DialogBinding &binding, QObject *widget) {
        QVariant v;
        // Same order as the copy to the widgets; a later match overrides.
        if (auto *box = qobject_cast<QCheckBox *>(widget))
            v = box->isChecked();
        if (auto *spin = qobject_cast<QSpinBox *>(widget))
            v = spin->value();
        if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget))
            v = spin->value();
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            if (combo->isEditable())
                v = combo->currentText();
            else if (combo->currentIndex() < 0)
                v = QString();
            else
                v = combo->currentData(Qt::UserRole);
        }
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            v = qobject_cast<FhFileLineEdit *>(edit) ? QDir::fromNativeSeparators(edit->text()) : edit->text();
        if (auto *date = qobject_cast<QDateEdit *>(widget))
            v = date->date();
        if (auto *button = qobject_cast<FhColorButton *>(widget))
            v = button->color();
        if (auto *anchor = qobject_cast<FhAnchorWidget *>(widget))
            v = anchor->anchorId();
        if (auto *group = qobject_cast<QButtonGroup *>(widget)) {
            // Ids that QButtonGroup assigns itself are negative, so a bound group needs explicit
            // ids from 0 up for its choice to be stored.
            if (group->checkedId() >= 0)
                v = group->checkedId();
        }
        if (auto *tags = qobject_cast<FhTagsWidget *>(widget))
            v = tags->tagsText();
        // No value (a button group with nothing checked) would reset the
        // property to its zero; the stored choice is kept instead.
        if (!v.isValid())
            return;
        QObject *object = binding.object;
        // setProperty() with an undeclared name would quietly add a dynamic property to the
        // object, hence the check first.
        if (object && object->metaObject()->indexOfProperty(binding.property.constData()) >= 0)
            object->setProperty(binding.property.constData(), v);
    });
}

// Moves the popup left or up just enough to leave the margin free: with a screen 1920 wide, a
// popup of 300 and a margin of 10, x 1800 becomes 1610, while x 200 stays. From x 1920 on, both
// coordinates are left untouched.
void fitToScreen(int screenWidth, int screenHeight, int &x, int &y, int popupWidth, int popupHeight, int margin)
{
    if (x >= screenWidth)
        return;
    x = qMin(x, screenWidth - popupWidth - margin);
    y = qMin(y, screenHeight - popupHeight - margin);
}

// Only the screen's width and height are used, so x and y are measured from its top-left corner.
// Without a screen they stay as they are.
void fitToScreen(const QScreen *screen, int &x, int &y, int popupWidth, int popupHeight, int margin)
{
    if (!screen)
        return;
    fitToScreen(screen->geometry().width(), screen->geometry().height(), x, y, popupWidth, popupHeight, margin);
}
