#pragma once
// A spin box of the skin property forms whose minimum stands for an empty field
// (the default applies). A plain child of its form.

#include <QDoubleSpinBox>
#include <QWidget>

// Any value below minimum + 1 shows as an empty field while empty fields are
// allowed, and an empty field means the minimum.
class DefaultValueSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit DefaultValueSpinBox(QWidget *parent = nullptr);
    void setEmptyAllowed(bool allowed);
    bool isEmptyAllowed() const { return m_emptyAllowed; }

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;

private:
    bool m_emptyAllowed = true;
};
