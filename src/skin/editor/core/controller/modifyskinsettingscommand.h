#pragma once
// One canvas setting of the skin (size, grid, margins, style sheet, notes,
// language) changed. Consecutive changes of one number setting merge, so
// dragging a spin box leaves one history entry; text settings never merge.

#include "skinpropertyids.h"
#include "skinundocommand.h"

class ModifySkinSettingsCommand : public SkinUndoCommand
{
public:
    ModifySkinSettingsCommand(const QSharedPointer<SkinModel2> &model, int value,
                              SkinPropertyIds::CanvasProperties property, QUndoCommand *parent = nullptr);
    // An empty text is stored as a single blank.
    ModifySkinSettingsCommand(const QSharedPointer<SkinModel2> &model, QString value,
                              SkinPropertyIds::CanvasProperties property, QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(SkinModel2 &document, int number, const QString &text) const;
    void writeLog(const char *operation) const;

    SkinPropertyIds::CanvasProperties property;
    int newValue = 0;
    QString newText;
    int oldValue = 0;
    QString oldText;
};
