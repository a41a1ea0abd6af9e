#pragma once
// FhOutputTemplateStore: the saved output templates ("Save as New Template"
// in the Output dock), one "<name>.fht" file per template in one folder,
// each holding one output element. Knows the folder, the names and the
// files; the dock asks for names and says what failed. A value: copy freely.

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

class FhOutputTemplateStore
{
public:
    enum class ReadResult {
        Read,
        NotOpened, // the file is missing or cannot be read
        NotParsed, // the file holds no XML
    };

    explicit FhOutputTemplateStore(const QDir &folder);

    // The folder of the templates: the configured one when set, else
    // FernhollowSoftware/Halvora7/OutputTemplates under the application's
    // data folder, made when missing.
    static QDir defaultFolder(const QString &configured);

    QDir folder() const { return m_folder; }
    QString filePath(const QString &name) const;
    bool contains(const QString &name) const;
    // The templates' names, sorted without regard to case.
    QStringList names() const;

    // A file that is no regular file, or larger than a configuration
    // document may be, is not opened; *why (when given) then says so.
    ReadResult read(const QString &name, QDomDocument &document, QString *why = nullptr) const;
    // Writes the output element as the template of that name, replacing one
    // that is there; false when it could not be written whole (the earlier
    // file then stays). One read() would refuse is not written, and *why
    // (when given) says so.
    bool write(const QString &name, const QDomElement &output, QString *why = nullptr) const;
    bool remove(const QString &name) const;

private:
    QDir m_folder;
};
