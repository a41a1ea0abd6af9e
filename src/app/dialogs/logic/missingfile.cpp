/*
 * Stores the three given values; element and index keep their defaults.
 */
#include "missingfile.h"

MissingFile::MissingFile(const QString &p, int k, FhPanoramaNodeSPtr n) : path(p), kind(k), node(n) {}

MissingFile::~MissingFile() = default;
