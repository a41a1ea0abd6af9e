#pragma once
// HlvProjectPlaceholders: the project's own placeholders: the start node's
// name and id ($n, $y), the user data fields of the master node ($u.), of the
// project ($up.) and of the start node ($uf.), and the master's position;
// the project expands them before the base expansion, within one budget.

#include <QString>

#include <optional>

class HlvPanoramaProject;

class HlvProjectPlaceholders
{
public:
    explicit HlvProjectPlaceholders(HlvPanoramaProject &project);

    // The text with the start node's $n and $y and the user data short
    // forms replaced.
    QString expandForms(const QString &text) const;
    // The field of the project or of its master node that holds `text`, for
    // a refusal to name; else the text's beginning.
    QString describe(const QString &text) const;
    // The value of a variable of the project's own (n y u.. up.. uf.. lat lng
    // alt); none for the base's.
    std::optional<QString> value(const QString &name) const;

private:
    HlvPanoramaProject &m_project;
};
