#pragma once

#include "core/database/row.h"
#include "core/platform/image_picker_client.h"
#include "core/widgets/iconos.h"

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class AppBar;
class BotonProgreso;
class CampoFormulario;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

// Registers a new customer or edits one, with the customer's motorcycles. Closes with the
// stored id (a qlonglong) after a save, with no result on "Cancelar" or back. The
// motorcycles stay in the form until the save, except a delete, which is written at once.
class ClienteFormScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoAmplio = 920;       // cards side by side from here
    static constexpr int kAnchoCamposPareados = 520;  // contact fields in pairs from here
    static constexpr int kMaximoAmplio = 1160;
    static constexpr int kMaximoAngosto = 620;

    using OnFoto = std::function<void(const QString &foto)>;

    explicit ClienteFormScreen(const Row &cliente = {}, QWidget *parent = nullptr);

    Row cliente() const { return m_cliente; }
    bool isEditing() const { return m_isEditing; }
    Rows motos() const { return m_motos; }
    bool guardando() const { return m_guardando; }
    bool esAmplio() const { return m_amplio; }
    bool camposPareados() const { return m_pareados; }

    // The discount as the form opens it ("10", "7.5", "0").
    static QString textoDescuento(const QVariant &valor);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _cargarMotos(qint64 id);
    void _guardarCliente();
    QFrame *_buildDatosContactoCard(bool compacto);
    QFrame *_buildTarifaComercialCard();
    QFrame *_buildMotocicletasCard();
    QWidget *_buildAccionesCard();
    QFrame *_buildSectionCard(const QList<QWidget *> &children, Icono icono, const QString &titulo,
                              QWidget *action = nullptr);

    // The motorcycle editor.
    void _abrirModalMoto(const std::optional<Row> &moto = std::nullopt, int index = -1);
    void _mostrarOpcionesFotoMoto(QWidget *anchor, OnFoto onFoto);
    void _capturarFotoMoto(ImagePickerClient::Fuente fuente, OnFoto onFoto, QWidget *anchor);
    QWidget *_buildMotoThumbnail(const QString &foto, QWidget *parent);
    QWidget *_buildMotoPlaceholder(QWidget *parent);
    static std::optional<QByteArray> _decodeBase64Safe(const QString &foto);

    void _pintarMotos();
    QWidget *_buildMotoRow(const Row &moto, int index, QWidget *parent);
    void _eliminarMoto(int index);
    void _entregarFoto(const QByteArray &bytes, const OnFoto &onFoto, QWidget *anchor);
    void colocar(bool amplio, bool pareados);
    void setGuardando(bool guardando);
    BotonProgreso *crearBotonGuardar(const QString &objectName, QWidget *parent);

    Row m_cliente;
    bool m_isEditing = false;
    std::optional<qint64> m_idGuardado;  // set by a save when the form stays open after it
    bool m_guardando = false;
    bool m_amplio = false;
    bool m_pareados = false;
    bool m_colocado = false;
    Rows m_motos;
    QString m_errorMotos;  // why the motorcycles could not be read, shown in their card

    AppBar *m_appBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_columna = nullptr;
    QHBoxLayout *m_centro = nullptr;
    QGridLayout *m_rejilla = nullptr;
    QFrame *m_contacto = nullptr;
    QGridLayout *m_camposContacto = nullptr;
    QFrame *m_tarifa = nullptr;
    QFrame *m_motosCard = nullptr;
    QVBoxLayout *m_motosCuerpo = nullptr;
    QWidget *m_acciones = nullptr;
    QList<BotonProgreso *> m_botonesGuardar;

    CampoFormulario *m_nombreCtrl = nullptr;
    CampoFormulario *m_rfcCtrl = nullptr;
    CampoFormulario *m_telefonoCtrl = nullptr;
    CampoFormulario *m_correoCtrl = nullptr;
    CampoFormulario *m_direccionCtrl = nullptr;
    QPlainTextEdit *m_notasCtrl = nullptr;
    QWidget *m_notasCampo = nullptr;
    CampoFormulario *m_descuentoCtrl = nullptr;
};
