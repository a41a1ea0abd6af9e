#pragma once
// Replace an element by a button built from it. The button is built on the
// first redo and is the same object on every later one, so later commands that
// name it still find it. The source and the button trade places in the parent,
// the children, the selection and the active element; whichever is out of the
// tree lives in the command.

#include "skinundocommand.h"

class ConvertElementToButtonUndoCommand : public SkinUndoCommand
{
public:
    void undo() override;
    void redo() override;

    SkinElementSPtr button() const { return m_button; }

protected:
    // The tree's own shared pointer of an element handed in as a plain pointer.
    static SkinElementSPtr sharedOf(const QSharedPointer<SkinModel2> &model, SkinElement *element);
    ConvertElementToButtonUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr source,
                                      QUndoCommand *parent, const char *className);
    virtual SkinElementSPtr buildButton() const = 0;

    SkinElementSPtr source;

private:
    // `to` takes the place of `from`: index in the parent, children,
    // selection entry and active state.
    void swap(SkinModel2 &document, const SkinElementSPtr &from, const SkinElementSPtr &to);
    void writeLog(const char *operation) const;

    SkinElementSPtr parent;
    SkinElementSPtr m_button;
    const char *className;
};
