#pragma once
// CloudStorageProgress: a compact bar of how much of a cloud account's
// storage is used, in decimal megabytes, with "usage / limit" beside it. The
// chunk turns amber above 80 % and red above 90 %. Hidden while the account
// has no positive limit. The "Storage:" label is always made; it joins the
// widget's own row only when asked, so an owner may place it elsewhere.

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;

class CloudStorageProgress : public QWidget
{
    Q_OBJECT
public:
    explicit CloudStorageProgress(bool showLabel, QWidget *parent = nullptr);
    ~CloudStorageProgress() override;

    // Both in bytes, as the account reports them: usage first.
    void setStorage(qint64 usage, qint64 limit);

    QProgressBar *bar() const { return m_bar; }
    QLabel *storageLabel() const { return m_label; }
    QLabel *valueLabel() const { return m_value; }

private:
    QProgressBar *m_bar = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_value = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
