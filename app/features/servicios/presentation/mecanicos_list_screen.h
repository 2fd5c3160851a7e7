#pragma once

#include "database/row.h"
#include "features/servicios/services/listas_taller.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class AppBar;
class NivelMecanico;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

// The workshop's mechanics by level, searched as the user types, registered, edited,
// deactivated and reactivated; a mechanic is never removed. Every change reloads the list.
class MecanicosListScreen : public QWidget {
    Q_OBJECT
public:
    // A load hands its rows to `responder` or its reason to `fallar`, now or later; only the
    // newest load started is shown, whatever order the answers come in.
    using Responder = std::function<void(const Rows &)>;
    using Fallar = std::function<void(const QString &motivo)>;
    using Cargador = std::function<void(const ListasTaller::FiltroMecanicos &, Responder, Fallar)>;

    // Cards stand two to a row, 220 px high, only above this available width.
    static constexpr int kAnchoDosColumnas = 900;
    static constexpr int kAltoTarjeta = 220;
    // Cards laid out at a time: a screenful and more; the next ones as the list scrolls.
    static constexpr int kTanda = 24;

    explicit MecanicosListScreen(QWidget *parent = nullptr);

    // Tests answer the loads themselves; the store is read otherwise.
    void setCargador(Cargador cargador) { m_cargador = std::move(cargador); }

    bool cargando() const { return _loading; }
    const Rows &mecanicos() const { return _mecanicos; }
    QString filtroNivel() const { return _filtroNivel; }
    bool verInactivos() const { return _verInactivos; }
    bool bannerExpandido() const { return _bannerExpandido; }
    int columnas() const { return m_columnas; }
    // Cards standing in the list now (the first ones of mecanicos()).
    int tarjetasPuestas() const { return m_puestas; }
    QScrollArea *lista() const { return m_scroll; }
    int cargas() const { return m_cargas; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _cargarMecanicos();
    void _mostrar(const Rows &rows);
    QWidget *_buildInfoBanner();
    QPushButton *_buildFilterChip(const QString &label, const NivelMecanico *nivel);
    QWidget *_buildMecanicoCard(const Row &mecanico, QWidget *parent);
    void _abrirFormulario(const std::optional<Row> &mecanico = std::nullopt);
    void _eliminarMecanico(const Row &mecanico);
    void _reactivarMecanico(const Row &mecanico);
    // Runs one store write; a failure is told in red and nothing reloads.
    bool _escribir(const QString &fallo, const std::function<void()> &escritura);
    void _elegirNivel(const QString &nivel);
    void _pintarChips();
    void _pintarBanner();
    void _colocarBanner();
    // Lays the cards out up to the limit; `deNuevo` starts again from the first card.
    void _colocar(bool deNuevo);
    void _verMas();
    void _colocarBoton();
    int _anchoDisponible() const;

    Cargador m_cargador;
    AppBar *m_appBar = nullptr;
    QLineEdit *_searchCtrl = nullptr;
    QPushButton *m_verInactivos = nullptr;
    QList<QPushButton *> m_chips;
    QWidget *m_banner = nullptr;
    QWidget *m_bannerDetalle = nullptr;
    QGridLayout *m_bannerRejilla = nullptr;
    QLabel *m_bannerPill = nullptr;
    QList<QWidget *> m_nivelesBanner;
    int m_columnasBanner = 0;
    QStackedWidget *m_cuerpo = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_lienzo = nullptr;
    QGridLayout *m_rejilla = nullptr;
    QList<QWidget *> m_tarjetas;  // the shown cards, in load order
    struct Tarjeta {
        Row fila;
        QWidget *tarjeta = nullptr;
    };
    QHash<qint64, Tarjeta> m_cache;  // every card built, by mechanic
    QPushButton *m_nuevo = nullptr;

    Rows _mecanicos;
    QString _filtroNivel = QStringLiteral("Todos");
    bool _verInactivos = false;
    bool _bannerExpandido = false;
    bool _loading = true;
    bool m_cargado = false;  // some load has worked
    int m_columnas = 1;
    int m_puestas = 0;
    int m_limite = kTanda;
    int m_cargas = 0;
    quint64 m_generacion = 0;
};
