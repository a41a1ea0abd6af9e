#pragma once
// A document with its controller, as the editor window holds them, a
// catcher of the undo log lines, and file helpers the tests share.

#include "../../../model/document/skindocumenttestsupport.h"

#include "fhskincontroller.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <QtTest>

namespace ControllerTest {

struct Editor {
    SkinModel2SPtr document = SkinDocTest::newDocument();
    QSharedPointer<FhSkinController> controller{new FhSkinController(document, nullptr)};
    QUndoStack *stack() const { return controller->undoStack(); }
};

// Collects the "SkinUndoLog: " lines written while it lives.
class UndoLog
{
public:
    UndoLog()
    {
        // The test run switches debug output off; the log is what is tested here.
        QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&UndoLog::handle);
    }
    ~UndoLog() { qInstallMessageHandler(m_previous); s_lines = nullptr; }
    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_lines && message.startsWith(QLatin1String("SkinUndoLog: ")))
            s_lines->append(message);
    }
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes `bytes` to `path`; returns the path.
inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// After an editing session: undoing every step must save the bytes of
// `emptyFile`, redoing them all the edited bytes again, and the redone file
// must read back as the same skin. Check QTest::currentTestFailed() after.
inline void checkUndoRedoRoundTrip(const SkinModel2SPtr &document, QUndoStack *stack, const QTemporaryDir &dir,
                                   const QString &emptyFile)
{
    const QString edited = dir.filePath(QStringLiteral("edited.fhsk"));
    QCOMPARE(document->save(edited, false), 0);
    const QByteArray editedBytes = fileBytes(edited);
    QVERIFY(!editedBytes.isEmpty());

    while (stack->canUndo())
        stack->undo();
    const QString undone = dir.filePath(QStringLiteral("undone.fhsk"));
    QCOMPARE(document->save(undone, false), 0);
    QCOMPARE(fileBytes(undone), fileBytes(emptyFile));

    while (stack->canRedo())
        stack->redo();
    const QString redone = dir.filePath(QStringLiteral("redone.fhsk"));
    QCOMPARE(document->save(redone, false), 0);
    QCOMPARE(fileBytes(redone), editedBytes);

    // The saved file reads back as the same skin.
    const SkinModel2SPtr reloaded = SkinDocTest::newDocument();
    QCOMPARE(reloaded->loadSkin(redone, false), 0);
    const QString again = dir.filePath(QStringLiteral("again.fhsk"));
    QCOMPARE(reloaded->save(again, false), 0);
    QCOMPARE(fileBytes(again), editedBytes);
}

} // namespace ControllerTest
