#pragma once
// Opens a macro on an undo stack and closes it when it goes out of scope,
// so an early return can never leave the stack with an open macro. With an
// empty text nothing is opened (for steps that are one command or none).
// Beside it, the helper the controller pushes a single named command with.

#include <QPointer>
#include <QString>
#include <QUndoStack>

#include <utility>

// Makes a `Command` from `args`, gives it the undo text and pushes it.
template<class Command, class... Args>
void pushNamed(QUndoStack *stack, const QString &text, Args &&...args)
{
    auto *command = new Command(std::forward<Args>(args)...);
    command->setText(text);
    stack->push(command);
}

class SkinUndoMacro
{
public:
    SkinUndoMacro(QUndoStack *stack, const QString &text)
        : m_stack(text.isEmpty() ? nullptr : stack)
    {
        if (m_stack)
            m_stack->beginMacro(text);
    }
    ~SkinUndoMacro()
    {
        if (m_stack)
            m_stack->endMacro();
    }
    SkinUndoMacro(const SkinUndoMacro &) = delete;
    SkinUndoMacro &operator=(const SkinUndoMacro &) = delete;

private:
    QPointer<QUndoStack> m_stack;
};
