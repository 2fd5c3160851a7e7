#pragma once

#include "database/row.h"
#include "features/servicios/services/listas_taller.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

class AppBar;
class BottomSheet;
class QLineEdit;
class QListView;
class QStackedWidget;
class VehiculosListaModelo;

// Every registered customer motorcycle with its owner, found by plates, model, owner or
// phone as the user types; a tap shows the motorcycle's orders in a sheet, from which an
// order opens or a new one starts. The cards are painted by one list view, only those in
// view, and each photo is decoded once per load.
class VehiculosHistorialScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 820;
    static constexpr int kFoto = 50;

    explicit VehiculosHistorialScreen(QWidget *parent = nullptr);
    ~VehiculosHistorialScreen() override;

    bool cargando() const { return _isLoading; }
    // The shown motorcycles, in order, and their rows.
    int cantidad() const { return int(_motosFiltradas.size()); }
    const Row &moto(int fila) const;
    ListasTaller::TarjetaMoto tarjeta(int fila) const;
    // The card's picture: the decoded photo, or a null pixmap for the motorcycle icon.
    QPixmap foto(int fila) const;
    int fotosDecodificadas() const { return m_decodificadas; }
    QListView *lista() const { return m_lista; }
    QLineEdit *campoBusqueda() const { return _searchCtrl; }
    BottomSheet *hoja() const;
    int cargas() const { return m_cargas; }

    void _verHistorialMoto(const Row &moto);

private:
    friend class VehiculosListaModelo;

    void _cargarMotos();
    void _filtrar();
    void _mostrar();
    void _abrirYRecargar(QWidget *pagina);

    AppBar *m_appBar = nullptr;
    QLineEdit *_searchCtrl = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QListView *m_lista = nullptr;
    VehiculosListaModelo *m_modelo = nullptr;

    ListasTaller::Motocicletas _motos;
    QList<int> _motosFiltradas;
    // By position in the loaded list; emptied at each load. A photo that does not decode
    // is kept as a null pixmap, so it is not tried again.
    mutable QHash<int, QPixmap> m_fotos;
    mutable int m_decodificadas = 0;
    bool _isLoading = true;
    int m_cargas = 0;
};
