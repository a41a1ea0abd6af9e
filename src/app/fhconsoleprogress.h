#pragma once
// Progress of a console export on one line of a terminal: the node being
// written out of how many, the step it is at and a bar, the line redrawn in
// place ("\r") as the export moves and cleared when it ends. Only a terminal
// gets it; scripts that read standard error from a pipe or a file see no
// more than the failure lines they read today.

#include "fhprogress.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

class FhConsoleProgress : public FhProgress
{
    Q_OBJECT
public:
    using Writer = std::function<void(const QByteArray &)>;

    // A sink drawing on standard error when it is a terminal, else null (no
    // progress wanted).
    static FhProgressSPtr forStandardError();

    // Draws through writer, which gets the bytes to send to the terminal.
    explicit FhConsoleProgress(Writer writer, int width = 80);
    ~FhConsoleProgress() override;

    void setMaximum(int maximum) override;
    void setLabel(const QString &label) override;
    void setValue(int value) override;
    void increment() override;
    void start() override;
    void stop() override;
    // The step's own progress (tiles of one level, files of one node).
    FhProgressSPtr subProgress() override;
    void subFinished() override;

    // The line as drawn now, without the control characters.
    QString line() const;

private:
    struct Shared;
    FhConsoleProgress(std::shared_ptr<Shared> shared, FhConsoleProgress *parent);
    void redraw();
    void clearBelow();

    std::shared_ptr<Shared> m_shared;
    FhConsoleProgress *m_parent = nullptr;
    QSharedPointer<FhConsoleProgress> m_sub;
};
