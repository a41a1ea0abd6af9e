#pragma once
// HtmlTemplatePackage: writes the package a template asked for, one ZIP
// file of deflated entries in the order given. The file is built beside its
// place and moved there only when complete, so a failed or cancelled run
// leaves no half package and keeps an older one. Reads the entries' source
// files; owns nothing beyond the call.

#include "fhprogress.h"
#include "htmltemplaterun.h"

#include <QList>
#include <QString>

class HtmlTemplatePackage
{
public:
    enum Result { Ok = 0, Canceled = 1, WriteFailed = 2 };

    // Progress shows "Creating package" with one step per entry and is
    // polled for cancelling. An entry whose source cannot be read is packed
    // empty and named in errors. progress may be null.
    static Result write(const QString &path, const QList<HtmlTemplatePackageEntry> &entries,
                        FhProgressSPtr progress, QStringList *errors = nullptr);
};
