/*
 * Drives widget windows from a test while their event loops block, and keeps what they touch
 * outside the process within bounds. The modal helpers all go through onNextModal, which polls
 * from a timer, so the test arms one first and then makes the call that opens the dialog or menu.
 * The returned watcher owns the watch and tells afterwards whether a modal came and what it said.
 * Other helpers catch opened links, redirect settings and the home folders, read labels, tables
 * and menus, and replay a drop as the events Qt would send.
 */
#include "uitestsupport.h"

#include "fhrecoveryrecords.h"

#include "fhlibrarysettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTableWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <cstdlib>

namespace FhTest {

// Qt calls the handler by its name, "open", on this object, so the schemes must be given back
// before the object goes.
LinkSink::LinkSink(const QStringList &schemes)
    : m_schemes(schemes)
{
    for (const QString &scheme : std::as_const(m_schemes))
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

LinkSink::~LinkSink()
{
    release();
}

void LinkSink::release()
{
    for (const QString &scheme : std::as_const(m_schemes))
        QDesktopServices::unsetUrlHandler(scheme);
    // With the list emptied, the destructor's call after an earlier release does nothing, and
    // cannot unset a handler someone else has set since.
    m_schemes.clear();
}

IsolatedSettings::IsolatedSettings()
{
    // setPath leaves existing QSettings objects as they are, so this must come before the code
    // under test creates its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    clear();
}

IsolatedSettings::~IsolatedSettings()
{
    clear();
}

void IsolatedSettings::clear()
{
    {
        // The block ends this object, its emptied state synced, before the libraries and the
        // recovery records are reset.
        QSettings settings;
        settings.clear();
        settings.sync();
    }
    // The libraries take the defaults again too, as a fresh start would give them.
    FhLibrarySettings::apply();
    // The crash-recovery records are kept beside the settings: none either.
    FhRecoveryRecords::clearOwn();
    QDir(FhRecoveryRecords::folder()).removeRecursively();
}

QString saveScreenshot(QWidget *widget, const QString &name)
{
    if (!widget)
        return QString();
    const QString dir = QStringLiteral(HALVORA_BINARY_DIR "/test-artifacts");
    QDir().mkpath(dir);
    const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return widget->grab().save(file) ? file : QString();
}

namespace {

QWidget *currentModal()
{
    // A popup comes first: a menu opened from a modal dialog is the one waiting for input, while
    // the dialog stays the active modal widget.
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

QStringList labelTexts(QWidget *widget)
{
    QStringList texts;
    if (!widget)
        return texts;
    for (QLabel *label : widget->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

// Each title is sought among the actions of the menu found before it: "File/Export" takes File
// from the menu bar, then Export within File. Ampersands are dropped from the entries only, so the
// path is written without them. A title not found, or no window, gives null.
QMenu *menuAt(QMainWindow *window, const QString &path)
{
    QWidget *parent = window ? window->menuBar() : nullptr;
    QMenu *menu = nullptr;
    for (const QString &title : path.split(QLatin1Char('/'))) {
        if (!parent)
            return nullptr;
        menu = nullptr;
        for (QAction *entry : parent->actions())
            if (entry->menu() && entry->text().remove(QLatin1Char('&')) == title) {
                menu = entry->menu();
                break;
            }
        parent = menu;
    }
    return menu;
}

// Cells without an item are skipped, so an index in the list matches row times columns plus column
// only when the table is full.
QStringList tableTexts(const QTableWidget *table)
{
    QStringList texts;
    for (int row = 0; table && row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            if (const QTableWidgetItem *item = table->item(row, column))
                texts << item->text();
    return texts;
}

bool clickButton(QWidget *widget, const QString &buttonText)
{
    if (!widget)
        return false;
    for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
        if (plain(button->text()) == plain(buttonText) && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

// Held strongly by the watcher and its copies, weakly by the timer's callback: when the last
// watcher goes, the watch ends with it. A caller therefore has to keep the returned value while
// the modal runs.
struct ModalWatcher::State {
    bool fired = false;
    QStringList texts;
    QPointer<QTimer> timer;
    ~State()
    {
        if (timer)
            timer->deleteLater();
    }
};

bool ModalWatcher::fired() const { return m_state && m_state->fired; }
QStringList ModalWatcher::texts() const { return m_state ? m_state->texts : QStringList(); }

// Only the timer goes; fired() and texts() keep their answers.
void ModalWatcher::stop()
{
    if (m_state && m_state->timer)
        m_state->timer->deleteLater();
}

ModalWatcher onNextModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    ModalWatcher watcher;
    watcher.m_state = std::make_shared<ModalWatcher::State>();
    std::weak_ptr<ModalWatcher::State> weak = watcher.m_state;
    // A modal already open when the watch starts does not count as the next one.
    QPointer<QWidget> before = currentModal();
    auto *timer = new QTimer(qApp);
    watcher.m_state->timer = timer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=]() {
        const std::shared_ptr<ModalWatcher::State> state = weak.lock();
        if (!state) {
            timer->deleteLater();
            return;
        }
        QWidget *modal = currentModal();
        if (modal && modal != before && modal->isVisible()) {
            // Stopped before the action runs, since a click may open another modal whose event
            // loop would fire this timer again. The result is stored first too, as the action may
            // close the modal and its labels with it.
            timer->stop();
            timer->deleteLater();
            state->fired = true;
            state->texts = labelTexts(modal);
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                if (!box->detailedText().isEmpty())
                    state->texts.append(box->detailedText());
            }
            action(modal);
            return;
        }
        // Counted from the call to onNextModal, not from the moment a dialog is asked for; after
        // it fired() stays false.
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            // Nothing showed up in time: close what is open rather than hang.
            if (modal && modal != before) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        }
    });
    timer->start(10);
    return watcher;
}

ModalWatcher clickInNextModal(const QString &buttonText, int timeoutMs)
{
    return onNextModal([buttonText](QWidget *modal) {
        if (auto *menu = qobject_cast<QMenu *>(modal)) {
            for (QAction *action : menu->actions()) {
                if (plain(action->text()) == plain(buttonText)) {
                    // Chosen as a user would, so exec() returns the action.
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
            return;
        }
        // Without such a button the dialog is rejected so that its exec() returns; fired() is
        // still true, because a modal did come.
        if (!clickButton(modal, buttonText)) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
    }, timeoutMs);
}

ModalWatcher clickInNextModal(QDialogButtonBox::StandardButton which, int timeoutMs)
{
    return onNextModal([which](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // The two StandardButton enums share their values, so the cast picks the same button.
            if (QAbstractButton *button = box->button(QMessageBox::StandardButton(int(which)))) {
                button->click();
                return;
            }
        }
        for (QDialogButtonBox *buttons : modal->findChildren<QDialogButtonBox *>()) {
            if (QPushButton *button = buttons->button(which)) {
                button->click();
                return;
            }
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    }, timeoutMs);
}

QString usePrivateProgramHome(const char *name)
{
    QByteArray base = QDir::tempPath().toLocal8Bit() + "/halvora-" + name + "-XXXXXX";
    // mkdtemp writes the unique ending over the six X's in place, so base names the real folder
    // from here on.
    if (!mkdtemp(base.data()))
        return QString();
    for (const char *sub : {"home", "config", "data", "tmp"})
        QDir(QString::fromLocal8Bit(base)).mkpath(QLatin1String(sub));
    qputenv("HOME", base + "/home");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("TMPDIR", base + "/tmp");
    // Rules in this variable outrank those given to setFilterRules and could turn debug output
    // back on.
    qunsetenv("QT_LOGGING_RULES");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    return QString::fromLocal8Bit(base);
}

DropOutcome dragAndDrop(QWidget *target, const QMimeData &mime, const QPoint &at)
{
    DropOutcome outcome;
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    outcome.entered = enter.isAccepted();
    // As in a real drag, a target that refuses the enter sees neither move nor drop.
    if (!outcome.entered)
        return outcome;
    QDragMoveEvent move(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(enter.dropAction());
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), offered, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(enter.dropAction());
    // Starts out refused, so dropped is true only if the target accepts the drop itself.
    drop.ignore();
    QApplication::sendEvent(target, &drop);
    outcome.dropped = drop.isAccepted();
    outcome.action = outcome.dropped ? drop.dropAction() : Qt::IgnoreAction;
    return outcome;
}

// Entries go in as given, without passing through QUrl, so a malformed one reaches the target too;
// each ends in CRLF, the line ending of text/uri-list.
std::unique_ptr<QMimeData> uriListMime(const QStringList &entries)
{
    auto mime = std::make_unique<QMimeData>();
    QByteArray list;
    for (const QString &entry : entries)
        list += entry.toUtf8() + "\r\n";
    mime->setData(QStringLiteral("text/uri-list"), list);
    return mime;
}

} // namespace FhTest
