#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Sound file suffixes and the filters of the dialogs that choose sound files.
class FhSoundFile : public QObject
{
    Q_OBJECT
public:
    static QStringList supportedSuffixes();
    // "*.mp3 *.ogg *.ac3"
    static QString filePatterns();
    static QString soundFilesFilter();
    static QString fileDialogFilter();
};
