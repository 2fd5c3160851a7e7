/*
 * Shows closed cash cuts as a column of cards, using a stack of three pages: the list, a notice
 * that there are no cuts yet, and a notice that the read failed. The constructor only builds the
 * pages and leaves the empty notice in front; no data is read until _cargarHistorial runs. That
 * method reads the rows, replaces the old cards with one per row and picks the page to show. A
 * card's print button hands its own row to the onReimprimir callback, so printing is left to
 * whoever sets it.
 */
#include "features/tienda_pos/presentation/corte_historial_vista.h"

#include "database/caja/caja_db.h"
#include "database/database_helper.h"
#include "features/tienda_pos/presentation/caja_estilo.h"
#include "features/tienda_pos/services/caja_montos.h"
#include "theme/app_theme.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/iconos.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// These values are page indexes in m_paginas, so they must keep the order in which the constructor
// adds the pages. Swapping either side alone would show the wrong notice.
enum { kHistorialLista, kHistorialVacio, kHistorialFallo };

// The stretch above and below keeps icon, title and text centred vertically in whatever height the
// page gets. `nombre` becomes the object name of the title, not of the whole notice.
QWidget *historialAviso(Icono icono, const QString &titulo, const QString &texto, const QString &nombre,
                        QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *column = new QVBoxLayout(w);
    column->addStretch(1);
    column->addWidget(Iconos::etiqueta(icono, 56, AppTheme::textoSugerencia(), w), 0, Qt::AlignHCenter);
    auto *t = CajaEstilo::texto(titulo, 16, 700, AppTheme::textoPrincipal(), w, nombre, true);
    t->setAlignment(Qt::AlignHCenter);
    column->addWidget(t);
    auto *d = CajaEstilo::texto(texto, 13, 400, AppTheme::textoSecundario(), w, {}, true);
    d->setAlignment(Qt::AlignHCenter);
    column->addWidget(d);
    column->addStretch(1);
    return w;
}
} // namespace

CorteHistorialVista::CorteHistorialVista(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"historialCortes"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_paginas = new QStackedWidget(this);
    column->addWidget(m_paginas);

    auto *scroll = CajaEstilo::pagina(m_paginas);
    m_lista = new QWidget(scroll);
    // In place before it fills: moving a filled page into the scroll area costs as much again.
    scroll->setWidget(m_lista);
    m_lista->setObjectName(u"listaCortes"_s);
    // The selector names this one widget, so the transparent background does not spread to the
    // cards inside it.
    m_lista->setStyleSheet(u"QWidget#listaCortes { background: transparent; }"_s);
    m_columna = new QVBoxLayout(m_lista);
    m_columna->setContentsMargins(0, 4, 4, 4);
    m_columna->setSpacing(8);
    // This stretch stays as the last item for the life of the view. It pushes the cards to the
    // top, and the clearing loop in _cargarHistorial counts on it being there.
    m_columna->addStretch(1);
    m_paginas->addWidget(scroll);
    m_paginas->addWidget(historialAviso(Icono::Historial, u"Aún no hay cortes registrados"_s,
                                        u"Al cerrar tu primer corte del día aparecerá aquí."_s, u"historialVacio"_s,
                                        m_paginas));
    m_paginas->addWidget(historialAviso(Icono::Error, u"No se pudo cargar el historial de cortes"_s,
                                        u"Vuelve a abrir \"Historial de Cortes\" para intentarlo de nuevo."_s,
                                        u"historialFallo"_s, m_paginas));
    m_paginas->setCurrentIndex(kHistorialVacio);
}

// The read comes before any card is touched. After a failure the old cards still exist, hidden
// behind the failure page, and the next successful read removes them.
void CorteHistorialVista::_cargarHistorial()
{
    try {
        m_cortes = DatabaseHelper::instance().caja().getHistorialCortes();
    } catch (const std::exception &e) {
        qWarning() << "Historial de cortes:" << e.what();
        // Not the last list as if it were current: the read failed and says so.
        m_cortes.clear();
        m_paginas->setCurrentIndex(kHistorialFallo);
        return;
    }
    // Stops at one item because the last one is the constructor's stretch. With 3 cards the count
    // goes from 4 to 1. takeAt hands over the layout item but not the widget it points to, so the
    // card is discarded separately and the item deleted here.
    while (m_columna->count() > 1) {
        QLayoutItem *item = m_columna->takeAt(0);
        CajaEstilo::descartar(item->widget());
        delete item;
    }
    // Inserting at index i keeps the order of the rows and leaves the stretch last; addWidget
    // would put the cards below it.
    for (qsizetype i = 0; i < m_cortes.size(); ++i)
        m_columna->insertWidget(int(i), _buildTarjeta(m_cortes.at(i), m_lista));
    m_paginas->setCurrentIndex(m_cortes.isEmpty() ? kHistorialVacio : kHistorialLista);
}

QWidget *CorteHistorialVista::_buildTarjeta(const Row &corte, QWidget *parent)
{
    auto *card = CajaEstilo::caja(u"tarjetaCorte"_s, Qt::white, AppTheme::lineaFina(), parent);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(10);
    row->addWidget(Iconos::baldosa(Icono::Recibo, 20, AppTheme::primario(), 38, 10, card), 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    const QString folio = rowText(corte, u"folio"_s);
    // A cut without a folio is named by its row id, for example CORTE-#12 for id 12.
    column->addWidget(
        CajaEstilo::texto(folio.isEmpty() ? u"CORTE-#"_s + QString::number(rowInt(corte, u"id"_s)) : folio, 14, 700,
                          AppTheme::textoPrincipal(), card, u"folioCorte"_s));
    const QString cierre = rowText(corte, u"fecha_cierre"_s);
    const QString legible = FormatoMx::fechaHoraDeIso(cierre);
    // Sales and workshop are stored apart, and the card shows their sum: 1200.00 and 350.00 give a
    // total of 1550.00.
    Dinero::Suma total;
    total += rowDouble(corte, u"total_ventas"_s);
    total += rowDouble(corte, u"total_taller"_s);
    // If the closing date cannot be turned into readable text, the stored text is shown as it is
    // rather than a blank.
    column->addWidget(CajaEstilo::texto(u"Cierre: "_s + (legible.isEmpty() ? cierre : legible) + u" · Total: "_s +
                                            FormatoMx::moneda(total.pesos()),
                                        12, 500, AppTheme::textoSecundario(), card, u"cierreCorte"_s, true));
    const double diferencia = rowDouble(corte, u"diferencia"_s);
    QString estado;
    QColor color;
    // cuadreDe alone decides whether the cut is exact, over or short, so the wording and the
    // colour of the line cannot disagree. The plus sign is written here for a surplus; a shortage
    // passes the difference on with the sign it has.
    switch (CajaMontos::cuadreDe(diferencia)) {
    case CajaMontos::Cuadre::Exacto:
        estado = u"Cuadrado"_s;
        color = CajaEstilo::verde();
        break;
    case CajaMontos::Cuadre::Sobrante:
        estado = u"Sobrante: +"_s + FormatoMx::moneda(diferencia);
        color = CajaEstilo::azul();
        break;
    case CajaMontos::Cuadre::Faltante:
        estado = u"Faltante: "_s + FormatoMx::moneda(diferencia);
        color = CajaEstilo::rojo();
        break;
    }
    column->addWidget(CajaEstilo::texto(u"Esperado: "_s + FormatoMx::moneda(rowDouble(corte, u"efectivo_esperado"_s)) +
                                            u" · Contado: "_s +
                                            FormatoMx::moneda(rowDouble(corte, u"efectivo_real"_s)) + u" · "_s + estado,
                                        12, 600, color, card, u"estadoCorte"_s, true));
    row->addLayout(column, 1);

    auto *imprimir = new QPushButton(Iconos::icon(Icono::Imprimir, 20, AppTheme::primario()), QString(), card);
    imprimir->setObjectName(u"btnReimprimir"_s);
    imprimir->setToolTip(u"Reimprimir Ticket de Corte"_s);
    imprimir->setCursor(Qt::PointingHandCursor);
    imprimir->setFixedSize(40, 40);
    imprimir->setStyleSheet(
        u"QPushButton { background: %1; border: none; border-radius: 20px; min-height: 40px; max-height: 40px; "
        "min-width: 40px; max-width: 40px; padding: 0px; }"_s.arg(AppTheme::verdeClaro().name()));
    // The lambda keeps its own copy of the row, so the button does not depend on m_cortes, which
    // the next read replaces. The callback is tested at click time: it may be set after the cards
    // are built, and with none set the click does nothing.
    connect(imprimir, &QPushButton::clicked, this, [this, corte] {
        if (onReimprimir)
            onReimprimir(corte);
    });
    row->addWidget(imprimir, 0, Qt::AlignVCenter);
    return card;
}
