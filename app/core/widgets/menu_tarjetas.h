#pragma once

#include "widgets/iconos.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QWidget;

// One card of a hub menu: what it says, its accent, an optional badge and what a tap runs.
struct TarjetaMenu {
    QString titulo;
    QString subtitulo;
    Icono icono;
    QColor acento;
    std::optional<QString> insignia;
    std::function<void()> accion;
    std::optional<QColor> colorInsignia = std::nullopt;  // none: the badge in dark green on light green
};

// The hub menus' grid: always two columns of fixed-height cards, each reacting to a click
// anywhere on it. Card `i` is named "tarjetaMenu<i>", its badge "insigniaMenu".
namespace MenuTarjetas {

constexpr int kAnchoMaximo = 820;
constexpr int kAltoTarjeta = 168;
constexpr int kSeparacion = 12;

// `flecha`: a card without badge shows a small forward arrow where the badge would be.
QWidget *tarjeta(const TarjetaMenu &item, int indice, bool flecha, QWidget *parent);
QGridLayout *rejilla(const QList<TarjetaMenu> &items, bool flecha, QWidget *parent);
// Writes a badge's text in its colour on a pill tinted with it (std::nullopt: the default).
void pintarInsignia(QLabel *pill, const QString &texto, const std::optional<QColor> &color);

} // namespace MenuTarjetas
