/*
 * Hands the parent to QObject, which deletes its children with itself.
 */
#include "fhvideopanorama.h"

FhVideoPanorama::FhVideoPanorama(QObject *parent) : QObject(parent) {}

FhVideoPanorama::~FhVideoPanorama() = default;
