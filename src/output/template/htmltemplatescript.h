#pragma once
// One run of a template script: a fresh script engine with the console
// extension and nothing else, the program's objects as globals, a watchdog
// that stops a script running longer than its time budget, and the error
// report of the template engine. Lives only for the run; the exposed objects
// stay owned by the caller and are never deleted by the script.

#include <QJSEngine>
#include <QJSValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class HtmlTemplateScript
{
public:
    explicit HtmlTemplateScript(int timeoutMs);
    ~HtmlTemplateScript();
    HtmlTemplateScript(const HtmlTemplateScript &) = delete;
    HtmlTemplateScript &operator=(const HtmlTemplateScript &) = delete;

    QJSEngine &engine() { return m_engine; }

    // A program object as a global; the engine never takes it over, and a
    // deleteLater() the script asks for is dropped after the run.
    void exposeObject(const QString &name, QObject *object);
    void setGlobal(const QString &name, const QJSValue &value);
    // A copy of the object's properties (child views copied the same way)
    // that the script may read but that leads back to nothing of the
    // program; configuration views also answer value(key). Null gives null.
    QJSValue readOnlyCopy(QObject *object);

    // Evaluates the script (empty file name, first line 1). Throws
    // FhException with the report text on an uncaught error or a timeout.
    void evaluate(const QString &script);
    // The script's line (from 1) of the last uncaught error, 0 when none or
    // not known.
    int errorLine() const { return m_errorLine; }

    // Time the script spends waiting for the user does not count.
    void pauseClock();
    void resumeClock();

    // The report text for an error value, as the runners throw it.
    static QString errorReport(const QString &script, int lineNumber, const QString &errorText);

private:
    struct Watchdog;

    QJSValue copyOf(QObject *object, int depth, QList<QObject *> &path);

    // Made before the engine: Qt's script engine does not survive an
    // address space that cannot take its stacks and heap (it crashes).
    // Throws FhException, noting the want of memory, where the process
    // could not map them.
    struct RoomForEngine
    {
        RoomForEngine();
    } m_room;
    QJSEngine m_engine;
    int m_timeoutMs;
    int m_errorLine = 0;
    std::unique_ptr<Watchdog> m_watchdog;
    QList<QPointer<QObject>> m_exposed;
};
