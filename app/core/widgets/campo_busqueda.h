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
// The search box of a list page: white and rounded, a magnifier at the start, the hint,
// and a clear button at the end while it holds text.
QLineEdit *conLupa(const QString &nombre, const QString &hint, QWidget *parent);

} // namespace CampoBusqueda
