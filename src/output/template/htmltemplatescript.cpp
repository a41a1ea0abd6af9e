/*
 * Runs a template script in a QJSEngine under a time budget and turns its errors into exceptions.
 * Callers first put objects and values into the global scope, live or as copies, and then evaluate
 * the script. During that call a second thread watches the clock and interrupts the engine when
 * the budget is spent; the clock can be paused and resumed meanwhile. The engine and the
 * watchdog's state are what the two threads share, the state under a mutex.
 */
#include "htmltemplatescript.h"

#include "fhrunfailure.h"
#include "fhsystem.h"
#include "fhthreadstart.h"
#include "fhconfignode.h"
#include "fhexception.h"
#include "htmltemplatenames.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomElement>
#include <QMetaProperty>
#include <QStringList>
#include <QVariantMap>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
// Child views nest only a few levels; the cap guards against odd graphs.
constexpr int MaxCopyDepth = 8;

// The first line number of a stack entry "function:line:column:file".
int stackLine(const QStringList &stack)
{
    if (stack.isEmpty())
        return 0;
    // An entry "f:12:5:" gives 12. A second field that is no number gives 0, the same as having no
    // line.
    const QStringList parts = stack.first().split(QLatin1Char(':'));
    return parts.size() > 1 ? parts.at(1).toInt() : 0;
}
} // namespace

// Sets the engine's interrupt flag when the budget is used up. The budget
// only runs while the clock is not paused.
struct HtmlTemplateScript::Watchdog
{
    using Clock = std::chrono::steady_clock;

    Watchdog(QJSEngine *engine, int timeoutMs)
        : engine(engine), remaining(std::chrono::milliseconds(timeoutMs)), since(Clock::now())
    {
        // Started in the body, when every other member is initialised, as watch() uses them at
        // once.
        thread = std::thread([this] { watch(); });
    }

    ~Watchdog()
    {
        {
            // Set under the lock, so the flag cannot change unseen between the loop's test and its
            // wait. The join then makes sure the thread no longer uses the engine or these
            // members.
            std::lock_guard<std::mutex> lock(mutex);
            stopped = true;
        }
        wake.notify_all();
        thread.join();
    }

    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopped) {
            if (paused) {
                // While paused there is no deadline; only resume() or the destructor ends this
                // wait.
                wake.wait(lock);
                continue;
            }
            const Clock::time_point deadline = since + remaining;
            wake.wait_until(lock, deadline);
            // A wait may also end by a notification or for no reason, so the state and the time
            // are tested afresh. A pause and resume in between has moved the deadline, and the
            // loop then computes the new one.
            if (!stopped && !paused && Clock::now() >= since + remaining) {
                fired = true;
                // May be called from this thread while the script runs in the other: Qt documents
                // setInterrupted as thread safe.
                engine->setInterrupted(true);
                return;
            }
        }
    }

    void pause()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (paused)
            return;
        // With a budget of 5000 ms and 1200 ms used, 3800 ms remain for after resume(). Pauses are
        // not counted: a second pause() does nothing, and a single resume() starts the clock
        // again.
        remaining -= std::chrono::duration_cast<Clock::duration>(Clock::now() - since);
        paused = true;
        wake.notify_all();
    }

    void resume()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!paused)
            return;
        since = Clock::now();
        paused = false;
        wake.notify_all();
    }

    bool hasFired()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return fired;
    }

    QJSEngine *engine;
    std::mutex mutex;
    std::condition_variable wake;
    Clock::duration remaining;
    Clock::time_point since;
    bool paused = false;
    bool stopped = false;
    bool fired = false;
    std::thread thread;
};

HtmlTemplateScript::RoomForEngine::RoomForEngine()
{
    // An engine maps some 11 MiB: room for a few times that is asked for.
    constexpr size_t room = size_t(64) << 20;
    // Throws before an engine is created, so too little memory becomes an error the caller can
    // catch. The shift gives 64 MiB.
    if (!addressSpaceAvailable(room)) {
        FhRunFailure::noteMemoryRefused();
        throw FhException(FhRunFailure::notEnoughMemory());
    }
}

HtmlTemplateScript::HtmlTemplateScript(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
    // console.log and its siblings only; no file, network or module access.
    m_engine.installExtensions(QJSEngine::ConsoleExtension);
}

HtmlTemplateScript::~HtmlTemplateScript()
{
    // The watchdog goes first, since its thread holds a pointer to the engine.
    m_watchdog.reset();
    // A script may have asked an exposed object to delete itself later;
    // the object belongs to the program, so that request is dropped.
    for (const QPointer<QObject> &object : std::as_const(m_exposed)) {
        if (object)
            QCoreApplication::removePostedEvents(object, QEvent::DeferredDelete);
    }
}

void HtmlTemplateScript::exposeObject(const QString &name, QObject *object)
{
    if (!object) {
        // The name is still defined, so a script can compare it with null instead of stopping at
        // an unknown variable.
        m_engine.globalObject().setProperty(name, QJSValue(QJSValue::NullValue));
        return;
    }
    // Without this the script's garbage collector could delete an object that has no parent.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    m_exposed.append(object);
    m_engine.globalObject().setProperty(name, m_engine.newQObject(object));
}

void HtmlTemplateScript::setGlobal(const QString &name, const QJSValue &value)
{
    m_engine.globalObject().setProperty(name, value);
}

QJSValue HtmlTemplateScript::readOnlyCopy(QObject *object)
{
    QList<QObject *> path;
    return copyOf(object, 0, path);
}

// path holds the objects from the root down to this one. An object that refers back to one of them
// becomes null, which ends cycles, while one reached by two separate branches is copied twice.
// Depths 0 to 8 are copied, anything deeper is null.
QJSValue HtmlTemplateScript::copyOf(QObject *object, int depth, QList<QObject *> &path)
{
    if (!object || depth > MaxCopyDepth || path.contains(object))
        return QJSValue(QJSValue::NullValue);
    path.append(object);

    QJSValue copy = m_engine.newObject();
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isReadable())
            continue;
        const QVariant value = property.read(object);
        QJSValue scriptValue;
        // Object pointers are copied in turn; converting them directly would hand the script the
        // live object.
        if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
            scriptValue = copyOf(*static_cast<QObject *const *>(value.constData()), depth + 1, path);
        else
            scriptValue = m_engine.toScriptValue(value);
        copy.setProperty(QString::fromLatin1(property.name()), scriptValue);
    }

    // Views answer value(key) with the text of their first child element of
    // that name, as the live view would.
    if (const auto *view = qobject_cast<const FhConfigNode *>(object)) {
        QVariantMap texts;
        for (QDomElement e = view->element().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            // insert() replaces an existing value, so without this test the last element of a name
            // would win.
            if (!texts.contains(e.tagName()))
                texts.insert(e.tagName(), e.text());
        }
        // The function keeps the texts in its closure. The hasOwnProperty test makes a key such as
        // "toString" give an empty text and not the function every object inherits.
        static const QString makeValue = QStringLiteral(
            "(function (texts) { return function (key) { key = String(key);"
            " return Object.prototype.hasOwnProperty.call(texts, key) ? texts[key] : ''; }; })");
        const QJSValue valueFunction = m_engine.evaluate(makeValue).call({m_engine.toScriptValue(texts)});
        copy.setProperty(QStringLiteral("value"), valueFunction);
    }

    // Taken off again so that a sibling property may refer to the same object.
    path.removeLast();
    return copy;
}

void HtmlTemplateScript::evaluate(const QString &script)
{
    m_errorLine = 0;
    // A limit of zero or less means no watchdog, and the script may run as long as it likes.
    if (m_timeoutMs > 0) {
        try {
            m_watchdog = std::make_unique<Watchdog>(&m_engine, m_timeoutMs);
        } catch (const std::system_error &e) {
            // Without its time limit a received template could hold the
            // run for good: it is not run, and the run says why.
            FhThreadStart::refused(e.code().value());
            throw FhException(errorReport(
                script, 0,
                QCoreApplication::translate("HtmlTemplate", "Error: the script was not run, as its time limit could "
                                                            "not be kept: the program can start no more threads")));
        }
    }
    QStringList stack;
    // Counting starts at 1, which is what errorReport expects when it looks up the failing line.
    const QJSValue result = m_engine.evaluate(script, QString(), 1, &stack);
    // Must be asked before the reset, which ends the thread and discards its answer.
    const bool fired = m_watchdog && m_watchdog->hasFired();
    m_watchdog.reset();

    // A thrown value that is no Error object leaves only the stack behind.
    if (!result.isError() && stack.isEmpty())
        return;
    const bool timedOut = fired && m_engine.isInterrupted();

    int line = 0;
    // Error objects carry their line; a thrown plain value such as a string does not, so the stack
    // has to give it.
    const QJSValue lineValue = result.property(QStringLiteral("lineNumber"));
    if (lineValue.isNumber())
        line = lineValue.toInt();
    else
        line = stackLine(stack);

    QString text = result.toString();
    if (timedOut) {
        // The engine's own text for an interruption is replaced; a limit of 2500 ms is shown as
        // 2.5 seconds.
        text = QCoreApplication::translate("HtmlTemplate", "Error: the script ran longer than %1 seconds and was stopped")
                   .arg(double(m_timeoutMs) / 1000.0);
    }
    // Stored before the throw, so the line can still be read once the exception is caught.
    m_errorLine = line;
    qDebug() << "Uncaught exception at line" << line << ":" << text;
    throw FhException(errorReport(script, line, text));
}

void HtmlTemplateScript::pauseClock()
{
    // Outside evaluate(), or without a time limit, there is no watchdog and the call does nothing.
    if (m_watchdog)
        m_watchdog->pause();
}

void HtmlTemplateScript::resumeClock()
{
    if (m_watchdog)
        m_watchdog->resume();
}

QString HtmlTemplateScript::errorReport(const QString &script, int lineNumber, const QString &errorText)
{
    const QStringList lines = script.split(QLatin1Char('\n'));
    const QString line = lineNumber >= 1 && lineNumber <= lines.size() ? lines.at(lineNumber - 1) : QString();
    return HtmlTemplateNames::errorHead + errorText + HtmlTemplateNames::errorLineSeparator + line;
}
