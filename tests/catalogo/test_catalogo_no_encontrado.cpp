/*
 * Runs each write of the catalogue, client and workshop stores listed here against a row that is
 * missing or already deleted, and expects NoEncontrado with an exact message and unchanged tables.
 * The data rows pair a key with a message, and the test looks the key up in a table of lambdas
 * that make the call. The full contents of the affected tables are read before and after, so a
 * write that was only half undone shows up. The setup matters to that comparison, because it
 * leaves real rows that a careless write could alter.
 */
#include "database/catalogo/catalogo_db.h"
#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "database/taller/taller_db.h"
#include "support/test_env.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// A write aimed at a row that is not there is told as not found, and writes nothing.
class TestCatalogoNoEncontrado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void writeOnAMissingRow_data();
    void writeOnAMissingRow();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    // Every row of the tables these operations write.
    QList<Rows> contenido();

    qint64 m_producto = 0;
    // A client who exists, used where only the motorcycle is missing.
    qint64 m_ana = 0;
    // A client deleted during setup: this id was once valid, unlike the made-up one used in the
    // test.
    qint64 m_borrado = 0;
    qint64 m_motoBorrada = 0;
    qint64 m_proveedor = 0;
    qint64 m_herramienta = 0;
    // A loan that is still open, so that a return can name a real loan with a missing tool.
    qint64 m_prestamo = 0;
    std::unique_ptr<TestEnv> m_env;
};

void TestCatalogoNoEncontrado::init()
{
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_producto = helper().catalogo().saveProducto(
        {{u"clave"_s, u"BAL-1"_s}, {u"descripcion"_s, u"Balata"_s}, {u"precio1"_s, 100}, {u"stock"_s, 4}});
    m_ana = helper().clientes().saveCliente({{u"nombre"_s, u"Ana"_s}}, {{{u"marca_modelo"_s, u"Italika FT150"_s}}});
    m_borrado =
        helper().clientes().saveCliente({{u"nombre"_s, u"Beto"_s}}, {{{u"marca_modelo"_s, u"Vento Rocketman"_s}}});
    // The motorcycle's id has to be read before the two deletions below, as the save returned only
    // the client's id.
    m_motoBorrada = rowInt(helper().clientes().getMotocicletasCliente(m_borrado).value(0), u"id"_s);
    helper().clientes().deleteMotocicleta(m_motoBorrada);
    helper().clientes().deleteCliente(m_borrado);
    // Saved as the default supplier on purpose. If a failed save or a failed change of default
    // cleared the old default first, this row would differ in the comparison.
    m_proveedor = helper().catalogo().saveProveedorDatos({{u"nombre"_s, u"Refaccionaria"_s}, {u"es_default"_s, true}});
    helper().taller().saveMecanico(
        {{u"nombre"_s, u"Luis"_s}, {u"tipo_nivel"_s, u"Técnico B"_s}, {u"descripcion_nivel"_s, u"x"_s}});
    m_herramienta = helper().taller().saveHerramienta({{u"nombre"_s, u"Torquímetro"_s}});
    m_prestamo = helper().taller().prestarHerramienta(m_herramienta, 1, u"Luis"_s);
}

QList<Rows> TestCatalogoNoEncontrado::contenido()
{
    QList<Rows> tablas;
    // Table names cannot be bound as SQL parameters, so they are put into the text from this fixed
    // list. Ordering by id gives both readings the same row order, which the list comparison
    // depends on.
    for (const QString &tabla :
         {u"productos"_s, u"producto_fotos"_s, u"inventario_movimientos"_s, u"clientes"_s, u"motocicletas"_s,
          u"proveedores_datos"_s, u"proveedor_margenes_categoria"_s, u"mecanicos"_s, u"citas_servicio"_s,
          u"taller_herramientas"_s, u"taller_herramientas_prestamos"_s})
        tablas << db().rawQuery(u"SELECT * FROM %1 ORDER BY id"_s.arg(tabla));
    return tablas;
}

void TestCatalogoNoEncontrado::writeOnAMissingRow_data()
{
    // This text is a key into the lambda table, not always a bare method name: a suffix such as
    // "borrado" or "vacío" tells apart several calls of the same method.
    QTest::addColumn<QString>("operacion");
    QTest::addColumn<QString>("mensaje");
    const QString producto = u"Producto no encontrado"_s;
    const QString cliente = u"Cliente no encontrado"_s;
    const QString moto = u"Motocicleta no encontrada"_s;
    const QString proveedor = u"Proveedor no encontrado"_s;
    const QString mecanico = u"Mecánico no encontrado"_s;
    const QString herramienta = u"Herramienta no encontrada"_s;
    QTest::newRow("guardar producto") << u"saveProducto"_s << producto;
    QTest::newRow("borrar producto") << u"deleteProducto"_s << producto;
    QTest::newRow("fotos de un producto") << u"sincronizarFotosProducto"_s << producto;
    QTest::newRow("guardar cliente") << u"saveCliente"_s << cliente;
    QTest::newRow("guardar cliente borrado") << u"saveCliente borrado"_s << cliente;
    // Here the client is found and the motorcycle is not, so the message has to name the
    // motorcycle.
    QTest::newRow("moto que no existe en el cliente") << u"saveCliente moto"_s << moto;
    QTest::newRow("borrar cliente") << u"deleteCliente"_s << cliente;
    QTest::newRow("borrar cliente borrado") << u"deleteCliente borrado"_s << cliente;
    QTest::newRow("guardar moto") << u"saveMotocicleta"_s << moto;
    QTest::newRow("borrar moto borrada") << u"deleteMotocicleta"_s << moto;
    QTest::newRow("guardar proveedor") << u"saveProveedorDatos"_s << proveedor;
    QTest::newRow("proveedor predeterminado") << u"setProveedorDatosDefault"_s << proveedor;
    QTest::newRow("borrar proveedor") << u"deleteProveedorDatos"_s << proveedor;
    QTest::newRow("margen de un proveedor que no existe") << u"saveMargenCategoriaProveedor"_s << proveedor;
    // Deleting a margin looks for the margin itself, whereas saving one looks for its supplier;
    // hence the different messages.
    QTest::newRow("borrar margen") << u"deleteMargenCategoriaProveedor"_s << u"Margen no encontrado"_s;
    QTest::newRow("guardar mecánico") << u"saveMecanico"_s << mecanico;
    QTest::newRow("guardar mecánico sin cambios") << u"saveMecanico vacío"_s << mecanico;
    QTest::newRow("desactivar mecánico") << u"deleteMecanico"_s << mecanico;
    QTest::newRow("reactivar mecánico") << u"toggleMecanicoActivo"_s << mecanico;
    QTest::newRow("guardar cita") << u"saveCitaServicio"_s << u"Cita no encontrada"_s;
    QTest::newRow("cancelar cita") << u"deleteCitaServicio"_s << u"Cita no encontrada"_s;
    QTest::newRow("guardar herramienta") << u"saveHerramienta"_s << herramienta;
    QTest::newRow("borrar herramienta") << u"deleteHerramienta"_s << herramienta;
    QTest::newRow("prestar herramienta") << u"prestarHerramienta"_s << herramienta;
    QTest::newRow("devolver herramienta") << u"devolverHerramienta"_s << herramienta;
    QTest::newRow("devolver préstamo") << u"devolverHerramienta préstamo"_s << u"Préstamo no encontrado"_s;
}

void TestCatalogoNoEncontrado::writeOnAMissingRow()
{
    QFETCH(QString, operacion);
    QFETCH(QString, mensaje);
    // Far above the ids that the few rows of the setup receive, so it matches none of them.
    constexpr qint64 kFalta = 999;
    CatalogoDb &catalogo = helper().catalogo();
    ClientesDb &clientes = helper().clientes();
    TallerDb &taller = helper().taller();
    // The lambdas capture by reference, which is sound because they run before this function
    // returns. Building the table makes no call yet.
    const QHash<QString, std::function<void()>> operaciones{
        {u"saveProducto"_s,
         [&] {
             catalogo.saveProducto({{u"id"_s, kFalta}, {u"descripcion"_s, u"X"_s}});
         }},
        {u"deleteProducto"_s, [&] { catalogo.deleteProducto(kFalta); }},
        {u"sincronizarFotosProducto"_s,
         [&] {
             catalogo.sincronizarFotosProducto(kFalta, {{{u"url"_s, u"a.jpg"_s}}});
         }},
        {u"saveCliente"_s,
         [&] {
             clientes.saveCliente({{u"id"_s, kFalta}, {u"nombre"_s, u"X"_s}}, {});
         }},
        {u"saveCliente borrado"_s,
         [&] {
             clientes.saveCliente({{u"id"_s, m_borrado}, {u"nombre"_s, u"X"_s}}, {});
         }},
        {u"saveCliente moto"_s,
         [&] {
             // The call that most needs a single transaction: the new name and the first, valid
             // motorcycle may be written before the second one turns out to be missing. Ana must
             // keep her old name and gain no motorcycle.
             clientes.saveCliente(
                 {{u"id"_s, m_ana}, {u"nombre"_s, u"Ana María"_s}},
                 {{{u"marca_modelo"_s, u"Nueva"_s}}, {{u"id"_s, kFalta}, {u"marca_modelo"_s, u"X"_s}}});
         }},
        {u"deleteCliente"_s, [&] { clientes.deleteCliente(kFalta); }},
        {u"deleteCliente borrado"_s, [&] { clientes.deleteCliente(m_borrado); }},
        {u"saveMotocicleta"_s,
         [&] {
             clientes.saveMotocicleta({{u"id"_s, kFalta}, {u"cliente_id"_s, m_ana}, {u"marca_modelo"_s, u"X"_s}});
         }},
        {u"deleteMotocicleta"_s, [&] { clientes.deleteMotocicleta(m_motoBorrada); }},
        {u"saveProveedorDatos"_s,
         [&] {
             // Asks to become the default as well, so the existing default supplier is at stake if
             // the missing row is noticed late.
             catalogo.saveProveedorDatos({{u"id"_s, kFalta}, {u"nombre"_s, u"X"_s}, {u"es_default"_s, true}});
         }},
        {u"setProveedorDatosDefault"_s, [&] { catalogo.setProveedorDatosDefault(kFalta); }},
        {u"deleteProveedorDatos"_s, [&] { catalogo.deleteProveedorDatos(kFalta); }},
        {u"saveMargenCategoriaProveedor"_s, [&] { catalogo.saveMargenCategoriaProveedor(u"Frenos"_s, kFalta, 20); }},
        {u"deleteMargenCategoriaProveedor"_s, [&] { catalogo.deleteMargenCategoriaProveedor(kFalta); }},
        {u"saveMecanico"_s,
         [&] {
             taller.saveMecanico({{u"id"_s, kFalta}, {u"nombre"_s, u"X"_s}});
         }},
        {u"saveMecanico vacío"_s,
         [&] {
             // With just an id there is no column to update, yet the missing mechanic must still
             // be reported instead of passing as a save with nothing to do.
             taller.saveMecanico({{u"id"_s, kFalta}});
         }},
        {u"deleteMecanico"_s, [&] { taller.deleteMecanico(kFalta); }},
        {u"toggleMecanicoActivo"_s, [&] { taller.toggleMecanicoActivo(kFalta); }},
        {u"saveCitaServicio"_s,
         [&] {
             taller.saveCitaServicio({{u"id"_s, kFalta}, {u"notas"_s, u"X"_s}});
         }},
        {u"deleteCitaServicio"_s, [&] { taller.deleteCitaServicio(kFalta); }},
        {u"saveHerramienta"_s,
         [&] {
             taller.saveHerramienta({{u"id"_s, kFalta}, {u"nombre"_s, u"X"_s}});
         }},
        {u"deleteHerramienta"_s, [&] { taller.deleteHerramienta(kFalta); }},
        {u"prestarHerramienta"_s, [&] { taller.prestarHerramienta(kFalta, 1, u"Luis"_s); }},
        {u"devolverHerramienta"_s, [&] { taller.devolverHerramienta(u"disponible"_s, kFalta, {}, m_prestamo); }},
        {u"devolverHerramienta préstamo"_s,
         [&] { taller.devolverHerramienta(u"disponible"_s, m_herramienta, {}, kFalta); }},
    };
    // Catches a data row whose key has no lambda. Otherwise value() would give an empty function,
    // and calling it throws std::bad_function_call.
    QVERIFY(operaciones.contains(operacion));
    const QList<Rows> antes = contenido();
    // Only NoEncontrado is caught, so a different exception is not mistaken for the expected
    // answer. A call that returns normally reaches QFAIL.
    try {
        operaciones.value(operacion)();
        QFAIL("the write must be told as not found");
    } catch (const NoEncontrado &error) {
        QCOMPARE(error.message(), mensaje);
    }
    // Runs after the message check, and compares table by table, row by row and column by column.
    QCOMPARE(contenido(), antes);
}

QTEST_GUILESS_MAIN(TestCatalogoNoEncontrado)
#include "test_catalogo_no_encontrado.moc"
