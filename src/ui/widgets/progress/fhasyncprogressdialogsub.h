/*
 * Declares a sink that keeps its values in FhProgress and adds a bar, a label and a shown flag.
 */
#pragma once
// FhAsyncProgressDialogSub: one row (label and bar) of FhAsyncProgressDialog, the
// progress sink the running operation writes.

#include "fhprogress.h"
#include <QDialog>
#include <QStringList>
#include <QWeakPointer>

class FhAsyncProgressDialog;
class QBoxLayout;
class QLabel;
class QProgressBar;

class FhAsyncProgressDialogSub : public FhProgress
{
    Q_OBJECT
public:
    explicit FhAsyncProgressDialogSub(QBoxLayout *rows, FhAsyncProgressDialog *dialog = nullptr);

    void setMaximum(int maximum) override;
    void setValue(int value) override;
    void setLabel(const QString &label) override;

    bool isShown() const { return m_visible; }
    void setShown(bool shown);
    QProgressBar *bar() const { return m_bar; }
    QLabel *labelWidget() const { return m_label; }

private:
    // What isShown() reports: the last setShown() request, not whether the widgets are on screen,
    // which also depends on their window.
    bool m_visible = false;
    QProgressBar *m_bar;
    QLabel *m_label;
    FhAsyncProgressDialog *m_dialog;
};
