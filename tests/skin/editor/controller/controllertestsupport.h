#pragma once
// A document with its controller, as the editor window holds them, and a
// catcher of the undo log lines.

#include "../core/skindocumenttestsupport.h"

#include "fhskincontroller.h"

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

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

} // namespace ControllerTest
