#pragma once
// FhLanguageCombobox: the language selector's main language and region boxes.

#include <QComboBox>

// A combo box whose width follows its current text.
class FhLanguageCombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit FhLanguageCombobox(QWidget *parent = nullptr);

private slots:
    void updateWidth();
};
