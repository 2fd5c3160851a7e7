/*
 * Puts the service order detail screen on a visible PageStack and works it through mouse and key
 * events. A test class derives from PantallaDetalle and calls preparar first, which builds the
 * environment and the customer, motorcycle and product whose ids are kept for later.
 * ordenEnProceso then saves an order and abrir shows it. Widgets are looked up by object name
 * under the current screen, so clic, pagar and the readers need abrir to have run. limpiar comes
 * last and takes the stack down before the environment.
 */
#pragma once

// The order detail screen on a page stack, for the tests that drive it like a user: a
// customer with a motorcycle and a product with stock, and readers of what the screen shows.

#include "database/db_error.h"
#include "database/ordenes/estados_orden.h"
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/services/orden_detalle.h"
#include "navigation/page_stack.h"
#include "ordenes_fixture.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/app_paths.h"
#include "utils/clock.h"
#include "utils/formato_mx.h"
#include "utils/whatsapp_helper.h"
#include "widgets/campo_formulario.h"
#include "widgets/confirmacion.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <memory>

using namespace Taller;

inline void teclear(QWidget *widget, const QString &texto)
{
    for (const QChar ch : texto) {
        // The char overload of keyClick covers ASCII only. In "López" the ó takes the other
        // branch, a key event with no known key code that carries the letter as its text, which is
        // what a line edit inserts.
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Clears the field with Delete instead of setText, so textEdited fires as it does for a user;
// setText emits only textChanged.
inline void reescribir(QLineEdit *edit, const QString &texto)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    teclear(edit, texto);
}

inline SystemPrinter impresora(const QString &id, const QString &nombre)
{
    SystemPrinter p;
    p.id = id;
    p.name = nombre;
    return p;
}

inline QStringList textosSnack()
{
    QStringList textos;
    for (const auto &e : SnackBar::log())
        textos << e.text;
    return textos;
}

// Opens the screen on an order and reads its widgets by name.
class PantallaDetalle {
protected:
    void preparar();
    void limpiar();
    qint64 ordenEnProceso(const QString &estado = u"en_proceso"_s);
    void abrir(qint64 ordenId, int ancho = 1100, int alto = 900);
    template <typename T = QWidget> T *hijo(const QString &nombre) const
    {
        // m_pantalla is a QPointer, so nullptr comes back both for an unknown name or type and for
        // a screen already destroyed.
        return m_pantalla ? m_pantalla->findChild<T *>(nombre) : nullptr;
    }
    QString texto(const QString &nombre) const
    {
        auto *l = hijo<QLabel>(nombre);
        // A missing label gives a marker with its name, so a failed comparison tells which widget
        // was absent instead of crashing.
        return l ? l->text() : u"<sin %1>"_s.arg(nombre);
    }
    void clic(const QString &nombre);
    QDialog *dialogo(const QString &nombre) const;
    QStringList botonesBarra() const;
    QString pagina() const;
    // The closed strip's sentence as shown (the icon rides in the same label).
    QString franjaCerrada() const
    {
        auto *l = hijo<QLabel>(u"franjaCerrada"_s);
        if (!l)
            return {};
        // The document strips the label's markup. The icon leaves one character in front, which
        // mid(1) drops, and trimmed removes the space after it.
        QTextDocument doc;
        doc.setHtml(l->text());
        return doc.toPlainText().mid(1).trimmed();
    }
    void pagar(const QString &monto);

    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
    // Owned here through a plain pointer: abrir and limpiar delete it, and limpiar sets it back to
    // null.
    PageStack *m_stack = nullptr;
    QPointer<OrdenServicioDetalleScreen> m_pantalla;
    qint64 m_ana = 0;
    qint64 m_moto = 0;
    qint64 m_bujia = 0;
};

inline void PantallaDetalle::preparar()
{
    m_env = std::make_unique<TestEnv>();
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    m_fakes = installFakePlugins();
    // The snack log and the preset confirmation answer are static and outlive a test, so both are
    // reset before each one.
    SnackBar::clearLog();
    Confirmacion::setNextAnswer(std::nullopt);
    m_ana = cliente(u"Ana López"_s, u"55-1234-5678"_s);
    m_moto = moto(m_ana, u"Italika FT150"_s, u"ABC123"_s);
    m_bujia = producto(u"BUJ-1"_s, 10);
    helper().saveConfiguracion(Row{{u"auto_imprimir"_s, 0}});
}

inline void PantallaDetalle::limpiar()
{
    // The supplier search is static too; an empty one is put back so that a test's fake cannot
    // answer in the next test.
    OrdenServicioDetalleScreen::setBuscadorProveedores({});
    delete m_stack;
    m_stack = nullptr;
    asentar(4);
    m_env.reset();
}

inline qint64 PantallaDetalle::ordenEnProceso(const QString &estado)
{
    // The two lines add up to 900 + 600 = 1500, the stored total, and the advance of 500 leaves
    // 1000 to pay. Neither line names a product, so m_bujia plays no part in this order.
    return helper().ordenes().saveOrdenServicio(
        orden(m_ana, {{u"folio"_s, u"OT-0001"_s},
                      {u"motocicleta_id"_s, m_moto},
                      {u"estado"_s, estado},
                      {u"anticipo"_s, 500.0},
                      {u"total"_s, 1500.0},
                      {u"kilometraje"_s, 12500},
                      {u"nivel_combustible"_s, u"1/4"_s},
                      {u"motivo_ingreso"_s, u"No enciende en frío y hace ruido la cadena"_s},
                      {u"diagnostico"_s, u"Bujía gastada, cadena floja"_s}}),
        {linea(u"Kit de arrastre"_s, 1, 900), linea(u"Afinación"_s, 1, 600, u"mano_obra"_s)}, true);
}

inline void PantallaDetalle::abrir(qint64 ordenId, int ancho, int alto)
{
    // Lets a test call abrir again: the earlier stack is gone before the new one is shown.
    delete m_stack;
    m_stack = new PageStack;
    m_stack->resize(ancho, alto);
    m_stack->show();
    (void)QTest::qWaitForWindowExposed(m_stack);
    m_pantalla = new OrdenServicioDetalleScreen(int(ordenId));
    m_stack->push(m_pantalla);
    asentar(4);
}

inline void PantallaDetalle::clic(const QString &nombre)
{
    auto *b = hijo<QAbstractButton>(nombre);
    // A failed check returns from clic only; the calling test runs on, already marked as failed.
    // The enabled check matters because a click on a disabled button would just do nothing.
    QVERIFY2(b, qPrintable(nombre));
    QVERIFY2(b->isEnabled(), qPrintable(nombre));
    QTest::mouseClick(b, Qt::LeftButton);
    asentar(4);
}

inline QDialog *PantallaDetalle::dialogo(const QString &nombre) const
{
    if (!m_pantalla)
        return nullptr;
    for (QDialog *d : m_pantalla->findChildren<QDialog *>(nombre)) {
        // A closed dialog can stay a child of the screen until its deferred deletion runs, so only
        // a visible one counts.
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

inline QStringList PantallaDetalle::botonesBarra() const
{
    QStringList textos;
    if (auto *barra = hijo<QFrame>(u"barraAcciones"_s)) {
        // Hidden buttons are listed as well, in child order. A missing bar gives an empty list,
        // just like a bar without buttons.
        for (auto *b : barra->findChildren<QPushButton *>())
            textos << b->text();
    }
    return textos;
}

inline QString PantallaDetalle::pagina() const
{
    for (const QString &nombre : {u"paginaOrden"_s, u"paginaNoEncontrada"_s, u"paginaFallo"_s}) {
        // isVisibleTo asks whether the page would show if the screen did, so the answer holds even
        // while another page covers the screen.
        if (auto *w = hijo(nombre); w && w->isVisibleTo(m_pantalla))
            return nombre;
    }
    return {};
}

inline void PantallaDetalle::pagar(const QString &monto)
{
    // Goes through the bar's button, so the order must be in a state that offers it. The amount is
    // typed as text, which lets a test try unreadable ones.
    clic(u"btnBarraAbonar"_s);
    QDialog *d = dialogo(u"dialogoAbono"_s);
    QVERIFY(d);
    reescribir(d->findChild<QLineEdit *>(u"campoMonto"_s), monto);
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnRegistrarPago"_s), Qt::LeftButton);
    asentar(4);
}
