#pragma once
// "Progress" dialog watching asynchronous handles: up to eight running ones
// as rows, finished ones counted on the overall bar. Its 50 ms timer copies
// the handles' values into the rows and the dialog's canceled flag into
// every running handle; Cancel passes it on at once. The handles are only
// watched, never kept alive.

#include "fhprogress.h"

#include <QDialog>
#include <QStringList>
#include <QWeakPointer>
#include "fhasyncprogressdialogsub.h"

class FhAsyncProgressDialog;
class QBoxLayout;
class QLabel;
class QProgressBar;
class QVBoxLayout;

class FhAsyncProgressDialog : public QDialog
{
    Q_OBJECT
public:
    FhAsyncProgressDialog();
    ~FhAsyncProgressDialog() override;

    static constexpr int maxRows = 8;

    virtual bool isCanceled() const;
    virtual void setCanceled(bool canceled);
    virtual bool collectErrors() const;
    virtual void setCollectErrors(bool collect);
    virtual int maximum() const;
    virtual void setMaximum(int maximum);
    virtual void setLabel(const QString &label);
    virtual void addError(const QString &error);
    // An error and what its box folds out beneath the list of errors (the
    // network layer's words of a failed request).
    void addFailure(const QString &error, const QString &details);
    virtual bool showErrors();
    virtual int value() const;
    virtual void setValue(int value);
    virtual void add(QWeakPointer<FhAsyncProgress> handle);

    QProgressBar *overallBar() const { return m_bar; }
    QLabel *overallLabel() const { return m_label; }
    const QList<FhAsyncProgressDialogSub *> &rows() const { return m_rows; }
    QStringList errors() const { return m_errors; }

public slots:
    void cancelPressed();

signals:
    // Cancel was pressed; the running handles are canceled already.
    void canceled();

private:
    void tick();

    QVBoxLayout *m_rowsLayout;
    bool m_canceled = false;
    bool m_collectErrors = false;
    int m_total = 0;
    int m_value = 0;
    QStringList m_errors;
    QStringList m_errorDetails;
    QProgressBar *m_bar;
    QLabel *m_label;
    QList<FhAsyncProgressDialogSub *> m_rows;
    QList<QWeakPointer<FhAsyncProgress>> m_handles;
};
