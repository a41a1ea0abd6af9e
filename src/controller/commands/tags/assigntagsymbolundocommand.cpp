/*
 * Stores a tag's symbol and its colour as one joined text in the user data map of the master. The
 * constructor splits the stored text into the two old values, and apply joins a pair again for
 * redo and undo alike. An empty symbol stands for no entry.
 */
#include "assigntagsymbolundocommand.h"

#include "fhcommandlookup.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "fhtagcommandsupport.h"

using namespace FhTagCommandSupport;

AssignTagSymbolUndoCommand::AssignTagSymbolUndoCommand(HlvPanoramaProjectSPtr project, const QString &tag,
                                                       const QString &symbol, const QString &color)
    : m_project(project), m_tag(tag), m_newSymbol(symbol), m_newColor(color)
{
    HlvConfigPanoramaUserdata *userdata = masterUserdata(project);
    const QVariantMap symbols = userdata ? userdata->tagSymbols() : QVariantMap();
    if (symbols.contains(tag)) {
        // A stored text without the separator counts as no symbol.
        const QStringList parts = symbols.value(tag).toString().split(SymbolSeparator, Qt::KeepEmptyParts);
        // The text star|#ff0000 gives star and #ff0000. Because empty parts are kept, star| still
        // has two parts, with an empty colour.
        if (parts.size() == 2) {
            m_oldSymbol = parts.at(0);
            m_oldColor = parts.at(1);
        }
    } else {
        m_oldColor = DefaultSymbolColor;
    }
}

AssignTagSymbolUndoCommand::~AssignTagSymbolUndoCommand() = default;

void AssignTagSymbolUndoCommand::apply(const QString &symbol, const QString &color)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaUserdata *userdata = masterUserdata(project);
    if (!userdata)
        return;
    QVariantMap symbols = userdata->tagSymbols();
    // The colour plays no part when the symbol is empty, so undo for a tag that had no symbol
    // removes the entry whatever m_oldColor holds.
    if (symbol.isEmpty())
        symbols.remove(m_tag);
    else
        symbols.insert(m_tag, symbol + SymbolSeparator + color);
    userdata->setTagSymbols(symbols);
    // Symbols share the notification of the tag colours.
    project->emitTagColorsChanged();
}

void AssignTagSymbolUndoCommand::undo()
{
    apply(m_oldSymbol, m_oldColor);
}

void AssignTagSymbolUndoCommand::redo()
{
    apply(m_newSymbol, m_newColor);
}
