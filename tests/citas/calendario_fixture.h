#pragma once

// The calendar's test surroundings: appointments stored as an earlier booking left them,
// and the calendar shown on a page stack over a first page.

#include "features/servicios/presentation/calendario_servicios_screen.h"
#include "navigation/page_stack.h"
#include "ordenes_fixture.h"
#include "support/pantallas.h"

#include <QPointer>
#include <QTest>

#include <functional>

namespace Agenda {

// On 2025-03-09, for Ana Ruiz (5512345678) as `clienteId`, unless `extra` says otherwise;
// a mechanic's id brings the name "Pedro López".
inline qint64 cita(qint64 clienteId, const QString &folio, const QString &inicio, const QString &fin, qint64 mecanicoId,
                   qint64 motoId, const Row &extra = {})
{
    Row c{{u"folio"_s, folio},
          {u"cliente_id"_s, clienteId},
          {u"cliente_nombre"_s, u"Ana Ruiz"_s},
          {u"cliente_telefono"_s, u"5512345678"_s},
          {u"fecha_cita"_s, u"2025-03-09"_s},
          {u"hora_inicio"_s, inicio},
          {u"hora_fin"_s, fin},
          {u"tipo_servicio"_s, u"Sistema de frenos"_s},
          {u"moto_modelo"_s, u"Italika FT150"_s},
          {u"estado"_s, u"programada"_s}};
    if (mecanicoId > 0) {
        c.insert(u"mecanico_id"_s, mecanicoId);
        c.insert(u"mecanico_nombre"_s, u"Pedro López"_s);
    }
    if (motoId > 0)
        c.insert(u"motocicleta_id"_s, motoId);
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        c.insert(it.key(), it.value());
    return Taller::helper().taller().saveCitaServicio(c);
}

inline Row guardada(qint64 id)
{
    return Taller::helper().taller().getCitaServicioById(id).value_or(Row{});
}

// The calendar pushed on a stack `ancho` wide; `antes` runs before its first load.
class Pantalla {
public:
    ~Pantalla() { delete m_pila; }

    CalendarioServiciosScreen *abrir(bool nueva = false, int ancho = 1280,
                                     const std::function<void(CalendarioServiciosScreen *)> &antes = {})
    {
        delete m_pila;
        m_pila = new PageStack;
        m_pila->resize(ancho, 860);
        auto *base = new QWidget;
        m_pila->push(base);
        m_pila->show();
        (void)QTest::qWaitForWindowExposed(m_pila);
        m_pantalla = new CalendarioServiciosScreen(nueva);
        if (antes)
            antes(m_pantalla);
        m_pila->push(m_pantalla, base);
        asentar();
        return m_pantalla;
    }
    void cerrar()
    {
        delete m_pila;
        m_pila = nullptr;
        asentar();
    }

    PageStack *pila() const { return m_pila; }
    CalendarioServiciosScreen *pantalla() const { return m_pantalla; }

private:
    PageStack *m_pila = nullptr;
    QPointer<CalendarioServiciosScreen> m_pantalla;
};

} // namespace Agenda
