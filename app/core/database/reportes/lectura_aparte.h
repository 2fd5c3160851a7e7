#pragma once

#include <QObject>
#include <QString>

#include <functional>

class Database;

// A long read (a report over all history) on a worker thread, with a read-only connection
// of its own to the shop's file: it never takes the write lock, and the window stays
// usable meanwhile. `listo` runs on `contexto`'s thread once the read ends, while
// `contexto` lives: with an empty text when `lectura` returned, else the failure's text.
namespace LecturaAparte {

void ejecutar(QObject *contexto, std::function<void(Database &db)> lectura, std::function<void(const QString &error)> listo);

// The same read on the calling thread, on a read-only connection opened for it and closed
// after; the failure's text, or the null text when `lectura` returned.
QString enEsteHilo(const std::function<void(Database &db)> &lectura);

} // namespace LecturaAparte
