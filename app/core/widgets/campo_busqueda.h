#pragma once

class QLineEdit;
class QWidget;
class QString;

// Every search field of the program: at most TextoBusqueda::kLargoMaximo characters, and
// no control characters, whether typed, pasted or set (a line break becomes a blank).
namespace CampoBusqueda {

// Makes `campo` a search field; returns it.
QLineEdit *preparar(QLineEdit *campo);
QLineEdit *crear(QWidget *parent);
QLineEdit *crear(const QString &texto, QWidget *parent);

} // namespace CampoBusqueda
