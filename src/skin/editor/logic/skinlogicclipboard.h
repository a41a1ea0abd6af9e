#pragma once
// The "logicblock" clipboard document that the logic block editor and the
// action filter editor both copy and paste.

#include "skinelementlogicblock.h"
#include "skinelementlogicexpression.h"

#include <QDomElement>
#include <QString>
#include <QStringList>

namespace SkinLogicClipboard {
// The block written into a "logicblock" document, indented by 2.
QString blockText(const SkinElementLogicBlock &block);
// The clipboard's "logicblock" element; null when the text is empty, no XML
// or another document.
bool readBlock(QDomDocument &document);
// The clipboard's document when the XML reader takes it and its root is one
// of roots; false when the text is empty, no XML, refused for its shape
// (nested too deeply, declaring entities) or another document. Every logic
// table reads the clipboard here.
bool readDocument(QDomDocument &document, const QStringList &roots);
// The root tag of the clipboard's document when it is one of roots, judged
// cheaply (SkinClipboard::offer()); empty otherwise. What the menus and
// buttons that offer a paste ask; the paste itself reads the document.
QString offeredRoot(const QStringList &roots);
// Whether the clipboard holds a "logicblock" document now, judged so.
bool clipboardHoldsBlock();
// The condition nodes of an expression node loaded into new conditions of `expression`.
void loadConditions(const QDomElement &expressionNode, const SkinElementLogicExpressionSPtr &expression);
} // namespace SkinLogicClipboard
