#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the outside-part dialog hands back: valid values only.
struct RefaccionExternaCapturada {
    QString descripcion;
    double cantidad = 1;
    double precio = 0;
    double costo = 0;
    QString proveedor; // where it was bought; may be empty
};

// What the labour dialog hands back.
struct ManoObraCapturada {
    QString descripcion;
    double monto = 0;
};

// The outside-part dialog's texts that differ between the form and the detail.
struct TextosRefaccionExterna {
    QString aviso;
    QString sugerenciaCosto;
    QString etiquetaProveedor;

    static TextosRefaccionExterna formulario();
    static TextosRefaccionExterna detalle();
};

// The two line dialogs of the order form and the order detail. They read numbers with
// NumeroTexto and refuse what is not valid in the dialog itself. `alAceptar` runs on a valid
// confirm; the dialog closes when it returns true and stays open (with its texts) otherwise.
namespace PartidaDialogs {

void refaccionExterna(QWidget *pantalla, const QString &textoBoton,
                      std::function<bool(const RefaccionExternaCapturada &)> alAceptar);

// As above with the notice, cost hint and supplier label given (the one above uses the form's).
void refaccionExterna(QWidget *pantalla, const QString &textoBoton, const TextosRefaccionExterna &textos,
                      std::function<bool(const RefaccionExternaCapturada &)> alAceptar);

void manoObra(QWidget *pantalla, const QString &sugerencia, const QString &textoBoton,
              std::function<bool(const ManoObraCapturada &)> alAceptar);

} // namespace PartidaDialogs
