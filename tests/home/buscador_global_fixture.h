#pragma once

// The global search's tests: a seeded shop, readers of the hits and of the result list as
// it is drawn, and a manual clock for the debounce.

#include "database/database_helper.h"
#include "database/clientes/clientes_db.h"
#include "features/clientes/presentation/cliente_form_screen.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/home/presentation/buscador_global_dialog.h"
#include "features/home/presentation/home_screen.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "navigation/page_stack.h"
#include "support/temporizador_manual.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "widgets/aplicar_tema.h"
#include "widgets/etiqueta_elidida.h"
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

inline void sembrar(Database &db)
{
    db.execute(u"INSERT INTO clientes (id, nombre, telefono, rfc, fecha_registro) VALUES "
               "(1, 'Pedro Salinas', '5512345678', 'SAPP800101AAA', '2025-01-01'), "
               "(2, 'Marta Ruíz', '5599990000', '', '2025-01-01')"_s);
    db.execute(u"INSERT INTO motocicletas (id, cliente_id, marca_modelo, placas, fecha_registro) VALUES "
               "(1, 1, 'Italika FT150', 'ABC-123', '2025-01-01'), (2, 2, 'Honda Cargo 150', 'XYZ-987', '2025-01-01')"_s);
    db.execute(u"INSERT INTO ordenes_servicio (id, folio, cliente_id, motocicleta_id, fecha_ingreso, estado, total, "
               "fotos_recepcion) VALUES (1, 'OT-0001', 1, 1, '2025-03-01', 'en_reparacion', 1500, '[]'), "
               "(2, 'OT-0002', 2, 2, '2025-03-02', 'terminado', 800, NULL)"_s);
    db.execute(u"INSERT INTO cotizaciones (id, folio, cliente_id, motocicleta_id, fecha, total, estado) VALUES "
               "(1, 'COT-0001', 2, 2, '2025-03-01', 300, 'borrador'), (3, 'COT-0003', 1, 1, '2025-03-02', 450, 'Enviada')"_s);
    db.execute(u"INSERT INTO productos (clave, descripcion, compatibilidad, categoria, precio_publico, precio1, "
               "preciodeventa, stock) VALUES "
               "('BAL-001', 'Balata delantera', 'Italika FT150', 'Frenos', 0, 0, 150, 5), "
               "('ACE-201', 'Aceite 4T 20W50', 'Universal', 'Lubricantes', 120, 120, 120, 2.5)"_s);
    for (int i = 0; i < 30; ++i)
        db.execute(u"INSERT INTO productos (clave, descripcion, precio_publico) VALUES (?, ?, 10)"_s,
                   {u"FIL-%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"Filtro %1"_s.arg(i, 2, 10, QLatin1Char('0'))});
}

// Every row of the hits, in order, read to the last (a search reads only the first page).
inline Rows filas(HitsBusqueda hits)
{
    BuscadorGlobal::leerFilas(hits, 0, hits.size());
    Rows rows;
    for (qsizetype i = 0; i < hits.size(); ++i)
        rows << hits.filas.value(i);
    return rows;
}

// Folios, customer names and product codes found, kind after kind.
inline QStringList hallados(const ResultadosBusqueda &r)
{
    QStringList found;
    for (const HitsBusqueda *hits : {&r.ordenes, &r.cotizaciones})
        for (const Row &row : filas(*hits))
            found << rowText(row, u"folio"_s);
    for (const Row &row : filas(r.clientes))
        found << rowText(row, u"nombre"_s);
    for (const Row &row : filas(r.productos))
        found << rowText(row, u"clave"_s);
    return found;
}

// The items of the result list, as the list draws them.
struct Hit {
    int tipo = -1;
    QString primera;
    QString insignia;
    QString segunda;
    QString monto;
    QModelIndex index;
};

inline QList<Hit> hits(_BuscadorGlobalDialog &dialog)
{
    QList<Hit> found;
    const QAbstractItemModel *model = dialog.listaResultados()->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex index = model->index(i, 0);
        const int tipo = index.data(_BuscadorGlobalDialog::RolTipo).toInt();
        if (tipo < 0)
            continue;
        found.append({tipo, index.data(_BuscadorGlobalDialog::RolPrimera).toString(),
                      index.data(_BuscadorGlobalDialog::RolInsignia).toString(),
                      index.data(_BuscadorGlobalDialog::RolSegunda).toString(),
                      index.data(_BuscadorGlobalDialog::RolMonto).toString(), index});
    }
    return found;
}

inline QStringList secciones(_BuscadorGlobalDialog &dialog)
{
    QStringList titles;
    const QAbstractItemModel *model = dialog.listaResultados()->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex index = model->index(i, 0);
        if (index.data(_BuscadorGlobalDialog::RolTipo).toInt() < 0)
            titles << index.data(_BuscadorGlobalDialog::RolTitulo).toString();
    }
    return titles;
}

// Brings a hit into view, as a user scrolling the list would, and clicks it.
inline void pulsar(_BuscadorGlobalDialog &dialog, const QModelIndex &index)
{
    QListView *list = dialog.listaResultados();
    if (!dialog.isVisible())
        dialog.show();
    const auto enVista = [list, &index] {
        list->scrollTo(index);
        return list->viewport()->rect().contains(list->visualRect(index).center());
    };
    QTRY_VERIFY(enVista());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}
// 150 customers, each with a motorcycle of plates "LOT-…" and one of plates "ZZZ-…".
inline void sembrarSocios(Database &db)
{
    db.transaction([](Database &tx) {
        for (int i = 1; i <= 150; ++i) {
            const qint64 id = tx.rawInsert(
                u"INSERT INTO clientes (nombre, telefono, fecha_registro) VALUES (?, ?, '2025-01-01')"_s,
                {u"Socio Frecuente %1"_s.arg(i, 3, 10, QLatin1Char('0')), u"55%1"_s.arg(i, 8, 10, QLatin1Char('0'))});
            tx.execute(u"INSERT INTO motocicletas (cliente_id, marca_modelo, placas, fecha_registro) VALUES "
                       "(?, 'Vento Nitrox', ?, '2025-01-01'), (?, 'Honda Cargo', ?, '2025-01-01')"_s,
                       {id, u"LOT-%1"_s.arg(i, 3, 10, QLatin1Char('0')), id, u"ZZZ-%1"_s.arg(i, 3, 10, QLatin1Char('0'))});
        }
    });
}

// The list's item for the customer hit at `i` (after the section heading).
inline QModelIndex itemCliente(_BuscadorGlobalDialog &dialog, int i)
{
    return dialog.listaResultados()->model()->index(1 + i, 0);
}

// Scrolls the list to its end and draws it, as a user scrolling down sees it.
inline void alFinal(_BuscadorGlobalDialog &dialog)
{
    dialog.listaResultados()->scrollToBottom();
    dialog.grab();
}

// A fresh store per test, seeded, with the manual clock installed.
class BuscadorEnPantalla {
protected:
    void prepararCaso();
    void preparar();
    void limpiar();
    std::unique_ptr<TestEnv> m_env;
    std::shared_ptr<TemporizadorManual> m_reloj;
};

inline void BuscadorEnPantalla::prepararCaso()
{
    prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
}

inline void BuscadorEnPantalla::preparar()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_reloj = std::make_shared<TemporizadorManual>();
    Temporizador::instalar(m_reloj);
    sembrar(DatabaseHelper::instance().database());
}

inline void BuscadorEnPantalla::limpiar()
{
    Temporizador::instalar(nullptr);
    m_env.reset();
}
