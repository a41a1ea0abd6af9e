#include "cloudstorageprogress.h"

#include "fhtext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

CloudStorageProgress::CloudStorageProgress(bool showLabel, QWidget *parent)
    : QWidget(parent)
{
    m_bar = new QProgressBar(this);
    m_bar->setFixedWidth(180);
    m_label = new QLabel(tr("Storage:"), this);
    m_value = new QLabel(this);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (showLabel)
        m_layout->addWidget(m_label);
    else
        m_label->hide();
    m_layout->addWidget(m_bar);
    m_layout->addWidget(m_value);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hide();
}

CloudStorageProgress::~CloudStorageProgress() = default;

void CloudStorageProgress::setStorage(qint64 usage, qint64 limit)
{
    // Decimal megabytes keep the range inside an int for any real account.
    m_bar->setRange(0, int(limit / 1000000));
    m_bar->setValue(int(std::min(usage, limit) / 1000000));
    m_value->setText(tr("%1 / %2").arg(formatSize(usage), formatSize(limit)));
    const double ratio = double(usage) / (double(limit) + 0.001);
    QString chunk;
    if (ratio > 0.9)
        chunk = QStringLiteral("QProgressBar::chunk {background: #b8382c; border-radius: 4px; }");
    else if (ratio > 0.8)
        chunk = QStringLiteral("QProgressBar::chunk {background: #efb31c; border-radius: 4px; }");
    else
        chunk = QStringLiteral("QProgressBar::chunk {background: #5892e4; border-radius: 4px; }");
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 5px; text-align: center; }") + chunk);
    setVisible(limit > 0);
}
