#pragma once
// One hit of the skin search, or one line of the warnings list: where in the
// skin it is, which kind of field it names and the text its line shows. The
// search engine makes them, the search dialog owns and shows them, and the
// replace rewrites the skin by them.
//
// Ownership: a record has no parent; whoever keeps the list deletes it. It
// holds its element and logic block strongly and its variable as a plain
// pointer (the skin owns variables).

#include "skinelement.h"

#include <QObject>
#include <QString>

class SkinVariable;

class SearchResult : public QObject
{
    Q_OBJECT
public:
    // What a hit is; the numbers are shared by the engine, the dialog and the replace.
    enum Kind : int {
        Warning = 0,
        ElementId = 1,
        ActionTarget = 2,
        ActionValue = 3,
        ActionValue2 = 4,
        ActionVariable = 5,
        ActionFilterVariable = 6,
        ActionFilterCompareValue = 7,
        LogicConditionVariable = 8,
        LogicCompareValue = 9,
        LogicNewValue = 10,
        Text = 11,
        TextPlaceholder = 12,
        LogicNewValuePlaceholder = 13,
        ClonerTableTag = 14,
        ClonerFilterTag = 15,
        MarkerTag = 16,
        ClonerTableTitle = 17,
        ClonerTableDescription = 18,
        ExternalUrl = 19,
        MarkerNormalClone = 20,
        MarkerActiveClone = 21,
        MapMarkerClone = 22,
        VideoFile = 23,
        VideoPosterFile = 24,
        PdfFile = 25,
        Notes = 26,
        Code = 27,
        HotspotProxy = 28,
        CssClasses = 29,
        CssStyles = 30,
        CssStylesInner = 31,
        VariableName = 32,
        VariableDescription = 33,
        VariableInitValue = 34,
    };

    SearchResult(SkinVariable *variable, const QString &label, int kind);
    SearchResult(SkinElementSPtr element, const QString &label, int kind);

    QString label;
    SkinElementSPtr element;
    int actionIndex = -1;
    SkinElementLogicBlockSPtr logicBlock;
    int trigger = 0;
    QString tag;
    SkinVariable *variable = nullptr;
    bool replaceChecked = true;
    int kind = 0;
};
