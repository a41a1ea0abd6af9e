#pragma once
// The "Text" section: the text with its placeholders, colour, font,
// alignment, formatting switches and padding of text elements.

#include "skinpropertiessection.h"

#include <QDialog>
#include <QPointer>

class FhColorButton;
class FhMarkdownHtmlLineEdit;
class PlaceholdersMenu;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;
class ResetLabel;
class SplitValuesWidget;

class SkinPropertiesText : public SkinPropertiesSection
{
    Q_OBJECT
public:
    SkinPropertiesText(SkinProperties *panel, QWidget *content);
    void fill(const QList<SkinElementSPtr> &elements, const SkinModel2SPtr &model) override;

    FhMarkdownHtmlLineEdit *textField = nullptr;
    QToolButton *placeholderButton = nullptr;
    PlaceholdersMenu *placeholders = nullptr;
    FhColorButton *textColor = nullptr;
    QCheckBox *defaultFont = nullptr;
    QLabel *fontSizeLabel = nullptr, *fontWeightLabel = nullptr;
    QSpinBox *fontSize = nullptr;
    QComboBox *fontWeight = nullptr, *textAlign = nullptr, *textAlignVertical = nullptr;
    QCheckBox *wordWrap = nullptr, *autoSize = nullptr, *scrollBar = nullptr, *elide = nullptr;
    ResetLabel *paddingLabel = nullptr;
    SplitValuesWidget *paddingSplit = nullptr;

    // Edits the text of the selected text elements in a dialog.
    void openTextEdit();
    // The text dialog while it is open.
    QPointer<QDialog> textDialog;

private:
    void dispatch(QObject *s, const SkinModel2SPtr &model, const SkinElementSPtr &active) override;
    void slotDefaultFontChanged();
    void slotInsertPlaceholder(QString placeholder);
    void slotResetPadding();
};
