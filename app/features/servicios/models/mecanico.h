#pragma once

#include <QColor>
#include <QList>
#include <QString>

// One of the four experience levels of a mechanic, with the texts, colours and icon
// every screen shows it with. `nombre` is what `mecanicos.tipo_nivel` stores; the names,
// descriptions and the level rule are the store's (database/taller/niveles_mecanico.h).
// The icon is the name of a Material Icons glyph, so this type stays free of widgets.
class NivelMecanico {
public:
    static const NivelMecanico &maestro();
    static const NivelMecanico &tecnicoA();
    static const NivelMecanico &tecnicoB();
    static const NivelMecanico &tecnicoC();
    // The four levels in the order of the level chooser.
    static const QList<NivelMecanico> &todos();
    // The level of a stored or typed level text; never fails (unknown texts give C).
    static const NivelMecanico &fromTipo(const QString &tipo);

    const QString &nombre() const { return m_nombre; }
    const QString &descripcion() const { return m_descripcion; }
    const QColor &colorPrincipal() const { return m_colorPrincipal; }
    const QColor &colorFondo() const { return m_colorFondo; }
    const QString &icono() const { return m_icono; }

    bool operator==(const NivelMecanico &other) const { return m_nombre == other.m_nombre; }

private:
    NivelMecanico(const QString &nombre, const QString &descripcion, const QColor &colorPrincipal,
                  const QColor &colorFondo, const QString &icono);

    QString m_nombre;
    QString m_descripcion;
    QColor m_colorPrincipal;
    QColor m_colorFondo;
    QString m_icono;
};
