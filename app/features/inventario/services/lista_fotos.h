#pragma once

#include "core/database/row.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The photo list a product's photo manager edits: which photo is the principal one, where
// a new photo goes, which is shown; and which photo files the folder may lose. A file is
// deleted only after the host's save committed (then the files of the photos the save no
// longer names) or when the host discards the list (then the files written for it).
class ListaFotos {
public:
    // Starts from stored rows (their local files are the product's own).
    void iniciar(const Rows &items);
    const Rows &items() const { return m_items; }
    int cantidad() const { return int(m_items.size()); }
    bool vacia() const { return m_items.isEmpty(); }

    // The shown photo; 0 when out of range.
    int seleccionada() const;
    void seleccionar(int indice);

    // Appends a photo: principal when the list was empty, `orden` the length before.
    // `escrito`: its file was written for this list (removed if the list is discarded).
    void agregar(const QString &referencia, bool escrito);
    // Only the photo at `indice` principal; false when out of range.
    bool marcarPrincipal(int indice);
    // Removes the photo; the first one left becomes principal when the removed one was.
    bool eliminar(int indice);
    // With photos and none principal, the first becomes principal.
    void asegurarUnaPrincipal();
    static bool esPrincipal(const Row &item);
    // The url of the first principal item, else of the first; empty for an empty list.
    static QString urlPrincipal(const Rows &items);

    // Files to delete once the host stored `guardada`: the product's files and the ones
    // written here that `guardada` does not name. The list then counts them as stored.
    QStringList archivosTrasGuardar(const Rows &guardada);
    // Files written for this list and not stored: to delete when the host discards it.
    QStringList archivosAlDescartar();

private:
    Rows m_items;
    int m_seleccionada = 0;
    QSet<QString> m_guardados;  // local references of stored rows
    QSet<QString> m_escritos;   // local references written for this list
};
