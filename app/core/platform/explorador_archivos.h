#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Shows a written file in the system's file manager. On Windows the explorer is started
// with an argument list ("/select," and the native path), never a command line; elsewhere
// the file's folder opens in the desktop's file manager. Nothing is waited for or checked.
namespace ExploradorArchivos {

// What is started: a program with its arguments, or else a folder to open.
struct Orden {
    QString programa;
    QStringList argumentos;
    QString carpeta; // a local folder, when there is no program
    bool operator==(const Orden &) const = default;
};

// The order for `ruta` on Windows or on any other system.
Orden ordenMostrar(const QString &ruta, bool windows);
// The order for this system.
Orden ordenMostrar(const QString &ruta);

void mostrarArchivo(const QString &ruta);

// Tests: every order goes to `lanzador` instead of the system; an empty one restores it.
using Lanzador = std::function<void(const Orden &)>;
void setLanzador(Lanzador lanzador);

} // namespace ExploradorArchivos
