#pragma once

#include <QList>
#include <QStringList>

// The steps that bring an index from each schema version to the next: step i turns version i
// into version i + 1. A new version appends a step; a step once released never changes.
const QList<QStringList>& SchemaMigrations();
