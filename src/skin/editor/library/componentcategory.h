#pragma once
// A category entry of a scan of the skin component library.

#include <QString>

struct ComponentCategory {
    QString name;
    bool builtIn = false;
};
