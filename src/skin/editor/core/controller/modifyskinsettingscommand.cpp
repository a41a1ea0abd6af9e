#include "modifyskinsettingscommand.h"

namespace {

bool isTextSetting(int property)
{
    return property >= SkinPropertyIds::EmbeddedStylesheet && property <= SkinPropertyIds::SkinLanguage;
}

int currentNumber(const SkinModel2 &document, int property)
{
    switch (property) {
    case SkinPropertyIds::CanvasWidth: return document.width;
    case SkinPropertyIds::CanvasHeight: return document.height;
    case SkinPropertyIds::CanvasGrid: return document.grid;
    case SkinPropertyIds::MarginTop: return document.marginTop;
    case SkinPropertyIds::MarginBottom: return document.marginBottom;
    case SkinPropertyIds::MarginLeft: return document.marginLeft;
    case SkinPropertyIds::MarginRight: return document.marginRight;
    default: return 0;
    }
}

QString currentText(const SkinModel2 &document, int property)
{
    switch (property) {
    case SkinPropertyIds::EmbeddedStylesheet: return document.embeddedStylesheet;
    case SkinPropertyIds::SkinNotes: return document.skinNotes;
    case SkinPropertyIds::SkinLanguage: return document.language;
    default: return QString();
    }
}

} // namespace

ModifySkinSettingsCommand::ModifySkinSettingsCommand(const QSharedPointer<SkinModel2> &model, int value,
                                                     SkinPropertyIds::CanvasProperties property, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , property(property)
    , newValue(value)
{
    if (model && !isTextSetting(property))
        oldValue = currentNumber(*model, property);
    writeLog("ModifySkinSettingsCommand::ModifySkinSettingsCommand");
}

ModifySkinSettingsCommand::ModifySkinSettingsCommand(const QSharedPointer<SkinModel2> &model, QString value,
                                                     SkinPropertyIds::CanvasProperties property, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , property(property)
    , newText(value.isEmpty() ? QStringLiteral(" ") : value)
{
    if (model && isTextSetting(property))
        oldText = currentText(*model, property);
    writeLog("ModifySkinSettingsCommand::ModifySkinSettingsCommand");
}

void ModifySkinSettingsCommand::writeLog(const char *operation) const
{
    QDebug line = log(operation);
    line << " | Property: " << int(property) << " | New Value: ";
    if (newText.isEmpty())
        line << newValue;
    else
        line << newText;
}

void ModifySkinSettingsCommand::apply(SkinModel2 &document, int number, const QString &text) const
{
    switch (property) {
    case SkinPropertyIds::CanvasWidth: document.setSize(number, document.height); break;
    case SkinPropertyIds::CanvasHeight: document.setHeight(number); break;
    case SkinPropertyIds::CanvasGrid: document.grid = number; break;
    case SkinPropertyIds::MarginTop: document.marginTop = number; break;
    case SkinPropertyIds::MarginBottom: document.marginBottom = number; break;
    case SkinPropertyIds::MarginLeft: document.marginLeft = number; break;
    case SkinPropertyIds::MarginRight: document.marginRight = number; break;
    case SkinPropertyIds::EmbeddedStylesheet: document.embeddedStylesheet = text; break;
    case SkinPropertyIds::SkinNotes: document.skinNotes = text; break;
    case SkinPropertyIds::SkinLanguage: document.language = text; break;
    default: break;
    }
}

void ModifySkinSettingsCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    apply(*document, newValue, newText);
    document->refresh();
    writeLog("ModifySkinSettingsCommand::redo");
}

void ModifySkinSettingsCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    apply(*document, oldValue, oldText);
    document->refresh();
    writeLog("ModifySkinSettingsCommand::undo");
}

int ModifySkinSettingsCommand::id() const
{
    return int(property);
}

bool ModifySkinSettingsCommand::mergeWith(const QUndoCommand *other)
{
    const auto *newer = dynamic_cast<const ModifySkinSettingsCommand *>(other);
    if (!newer || newer->property != property || isTextSetting(property))
        return false;
    newValue = newer->newValue;
    newText = newer->newText;
    return true;
}
