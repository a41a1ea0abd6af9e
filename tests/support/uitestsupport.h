#pragma once
// What widget tests share: settings that live in a temporary folder and start
// empty for every test, screenshots kept under the build folder's
// test-artifacts/, and modal boxes (message boxes, dialogs, popup menus)
// answered by clicking their buttons, so no test waits for a person.

#include <QDialogButtonBox>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>

class QMainWindow;
class QMenu;
class QMimeData;
class QTableWidget;
class QWidget;

namespace FhTest {

// Before the application object exists: the program's home, settings, data
// and temporary folders in one new private folder named after `name`, and
// debug output muted through rules a case may change. Returns that folder,
// empty when it cannot be made.
QString usePrivateProgramHome(const char *name);

// Points QSettings (native and INI, user scope) at a temporary folder for the
// life of the object; clear() empties them and gives the libraries their
// default options again, which each test's init() calls.
class IsolatedSettings
{
public:
    IsolatedSettings();
    ~IsolatedSettings();
    void clear();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Takes the links of these schemes that would reach the desktop, and keeps
// them in opened, until release() or its end.
class LinkSink : public QObject
{
    Q_OBJECT
public:
    explicit LinkSink(const QStringList &schemes);
    ~LinkSink() override;
    // Hands the schemes back to the desktop.
    void release();
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    QStringList m_schemes;
};

// Grabs the widget and saves it as <build>/test-artifacts/<name>.png; returns
// the file name, empty when it could not be written.
QString saveScreenshot(QWidget *widget, const QString &name);

// Runs the action with the next modal widget or popup that appears (one that
// was not already open at the call). The action typically clicks a button.
// The watch ends when the action ran, after the timeout (closing whatever
// modal is open, so a test never hangs), at stop(), or when the last copy of
// the returned watcher goes away; fired() tells whether the action ran.
class ModalWatcher
{
public:
    struct State;
    bool fired() const;
    QStringList texts() const;
    void stop();

private:
    friend ModalWatcher onNextModal(std::function<void(QWidget *)>, int);
    std::shared_ptr<State> m_state;
};
[[nodiscard]] ModalWatcher onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 5000);

// Clicks the button of the next modal box whose text (without "&") matches,
// or the standard button.
[[nodiscard]] ModalWatcher clickInNextModal(const QString &buttonText, int timeoutMs = 5000);
[[nodiscard]] ModalWatcher clickInNextModal(QDialogButtonBox::StandardButton button, int timeoutMs = 5000);

// Every visible label text inside the widget, in child order.
QStringList labelTexts(QWidget *widget);
// The menu a user opens along a path of titles, mnemonics left out
// ("Tour/Automatic Linking"), from the window's menu bar; null when there is none.
QMenu *menuAt(QMainWindow *window, const QString &path);
// Every cell text of the table, row by row.
QStringList tableTexts(const QTableWidget *table);
// Clicks the button with this text (without "&") inside the widget; false when none.
bool clickButton(QWidget *widget, const QString &buttonText);

// What a drag of the data onto a widget did, as the user sees it: whether the
// widget took the drag on entering (the cursor says yes) and, when it did,
// whether it took the drop and with which action.
struct DropOutcome
{
    bool entered = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};
// Drags the data onto the widget at the point (enter, move, and when taken a
// drop), offering copy, move and link.
DropOutcome dragAndDrop(QWidget *target, const QMimeData &mime, const QPoint &at = QPoint(5, 5));
// Data as a file manager or a browser offers it: the entries of a
// "text/uri-list" as given, each on its own line.
std::unique_ptr<QMimeData> uriListMime(const QStringList &entries);

} // namespace FhTest
