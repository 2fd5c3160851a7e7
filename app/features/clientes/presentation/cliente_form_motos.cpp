// The motorcycle editor of the customer form: the card of motorcycles, the dialog that
// adds or edits one, the sheet of photo sources and the capture of a photo.

#include "features/clientes/presentation/cliente_form_screen.h"

#include "core/database/catalogo/catalogo_types.h"
#include "core/database/clientes/clientes_db.h"
#include "core/database/database_helper.h"
#include "core/database/db_error.h"
#include "core/platform/file_selector_client.h"
#include "core/theme/app_theme.h"
#include "core/utils/imagen_foto.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/dialogo_superpuesto.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/pulsable.h"
#include "core/widgets/snack_bar.h"

#include <QDebug>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace cliente_form_detail {

// Wrapping is on by default; a caller that needs a single line turns it off, as setFoto() does for
// its prompt. The explicit transparent background and absent border keep the label free of a box
// inside styled cards.
QLabel *motoTexto(const QString &text, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    label->setWordWrap(true);
    return label;
}

// The 20 px icon plus 6 px of padding on both sides makes a 32 px button, so the 16 px radius
// turns the hover background into a circle.
QToolButton *botonIcono(Icono icono, const QColor &color, const QString &tooltip, const QString &name, QWidget *parent)
{
    auto *boton = new QToolButton(parent);
    boton->setObjectName(name);
    boton->setIcon(Iconos::icon(icono, 20, color));
    boton->setIconSize(QSize(20, 20));
    boton->setToolTip(tooltip);
    boton->setAutoRaise(true);
    boton->setCursor(Qt::PointingHandCursor);
    boton->setStyleSheet(u"QToolButton { border: none; border-radius: 16px; padding: 6px; background: transparent; }"
                         "QToolButton:hover { background: %1; }"_s.arg(AppTheme::resaltado().name()));
    return boton;
}

// The one photo text of an entry: `foto_base64` when it holds text, else `foto_path`.
QString fotoDe(const Row &moto)
{
    // This editor writes the same text to both columns, so the order of preference matters only
    // for entries where the two differ.
    const QString base64 = rowText(moto, u"foto_base64"_s);
    return base64.isEmpty() ? rowText(moto, u"foto_path"_s) : base64;
}

// The open dialog's list: every image kind this PC can decode.
FileFilter filtroImagenes()
{
    QStringList extensiones;
    for (const QByteArray &formato : QImageReader::supportedImageFormats()) {
        // Lower-cased before the duplicate test, so names that differ only in case, such as "PNG"
        // and "png", give one extension.
        const QString ext = QString::fromLatin1(formato).toLower();
        if (!extensiones.contains(ext))
            extensiones << ext;
    }
    return {u"Imágenes"_s, extensiones};
}

// Adds or edits one motorcycle; nothing reaches the store from here.
class MotoDialog : public DialogoSuperpuesto {
public:
    using Miniatura = std::function<QWidget *(const QString &foto, QWidget *parent)>;
    using PedirFoto = std::function<void(QWidget *anchor, ClienteFormScreen::OnFoto onFoto)>;

    // An empty `moto` means a new motorcycle: another title and blank fields. The row is copied,
    // so the form may repaint or change its list while the dialog is open. The two callbacks are
    // the dialog's only way to draw a thumbnail or ask for a photo.
    MotoDialog(const std::optional<Row> &moto, Miniatura miniatura, PedirFoto pedirFoto, QWidget *parent)
        : DialogoSuperpuesto(parent), m_moto(moto), m_miniatura(std::move(miniatura)), m_pedirFoto(std::move(pedirFoto))
    {
        setObjectName(u"dialogoMoto"_s);
        panel()->setObjectName(u"panelDialogoMoto"_s);
        panel()->setStyleSheet(u"#panelDialogoMoto { background: white; border-radius: 20px; }"_s);
        auto *outer = new QVBoxLayout(panel());
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);

        m_scroll = new QScrollArea(panel());
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_contenido = new QWidget(m_scroll);
        m_contenido->setObjectName(u"contenidoDialogoMoto"_s);
        m_contenido->setStyleSheet(u"#contenidoDialogoMoto { background: white; }"_s);
        auto *column = new QVBoxLayout(m_contenido);
        column->setContentsMargins(24, 22, 24, 8);
        column->setSpacing(14);

        auto *header = new QHBoxLayout;
        header->setSpacing(10);
        header->addWidget(Iconos::baldosa(Icono::Moto, 20, AppTheme::primario(), 38, 11, m_contenido));
        auto *title = motoTexto(moto ? u"Editar Motocicleta"_s : u"Nueva Motocicleta"_s, 18, 700,
                                AppTheme::textoPrincipal(), m_contenido);
        title->setObjectName(u"tituloDialogoMoto"_s);
        header->addWidget(title, 1);
        column->addLayout(header);

        // An empty row stands in for a new motorcycle, so the fields below are filled the same way
        // in both modes.
        const Row entrada = moto.value_or(Row());
        m_marca = campo(u"Marca y Modelo *"_s, u"ej. Italika FT150, Pulsar NS200"_s, Icono::Moto, u"campoMarcaModelo"_s,
                        rowText(entrada, u"marca_modelo"_s));
        // Trims before testing, because guardarMoto() stores the trimmed text: a name of blanks
        // alone would end up empty.
        m_marca->setValidador(
            [](const QString &text) { return text.trimmed().isEmpty() ? u"Requerido"_s : QString(); });
        column->addWidget(m_marca);

        m_placas =
            campo(u"Placas"_s, u"ej. ABC-123"_s, Icono::Credencial, u"campoPlacas"_s, rowText(entrada, u"placas"_s));
        QLineEdit *placas = m_placas->editor();
        // textEdited is emitted for the user's edits and not for setText(), so the correction does
        // not call itself. setText() moves the cursor to the end, hence the restore: typing "x"
        // between A and B leaves "AXB" with the cursor still after the X.
        connect(placas, &QLineEdit::textEdited, placas, [placas](const QString &text) {
            const int cursor = placas->cursorPosition();
            if (text != text.toUpper()) {
                placas->setText(text.toUpper());
                placas->setCursorPosition(cursor);
            }
        });
        m_anio = campo(u"Año"_s, u"2024"_s, Icono::Calendario, u"campoAnio"_s, rowText(entrada, u"anio"_s));
        // Only a hint for on-screen keyboards. Letters can still be typed or pasted, and
        // guardarMoto() deals with them.
        m_anio->editor()->setInputMethodHints(Qt::ImhDigitsOnly);
        column->addLayout(par(m_placas, 3, m_anio, 2));

        m_color = campo(u"Color"_s, u"ej. Negro"_s, Icono::Paleta, u"campoColor"_s, rowText(entrada, u"color"_s));
        m_cilindrada = campo(u"Cilindrada"_s, u"150cc"_s, Icono::Velocidad, u"campoCilindrada"_s,
                             rowText(entrada, u"cilindrada"_s));
        column->addLayout(par(m_color, 2, m_cilindrada, 3));

        m_baldosa = new Pulsable(m_contenido);
        m_baldosa->setObjectName(u"fotoMotoDialogo"_s);
        m_baldosa->setAccion([this] { tomarFoto(); });
        // Built with the tile as its parent, the layout installs itself there. setFoto() fetches
        // it back through layout() and casts it to QHBoxLayout, so the type must stay the same in
        // both places.
        new QHBoxLayout(m_baldosa);
        column->addWidget(m_baldosa);
        column->addStretch(1);
        m_scroll->setWidget(m_contenido);
        outer->addWidget(m_scroll, 1);

        auto *botones = new QHBoxLayout;
        // Kept because the buttons sit outside the scroll area, where they stay visible, and
        // geometriaPanel() must add their height separately.
        m_botones = botones;
        botones->setContentsMargins(24, 12, 24, 20);
        botones->setSpacing(12);
        botones->addStretch(1);
        auto *cancelar = new QPushButton(u"Cancelar"_s, panel());
        cancelar->setObjectName(u"btnCancelarMoto"_s);
        cancelar->setProperty("variante", u"texto"_s);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        botones->addWidget(cancelar);
        auto *guardar = new QPushButton(u"Guardar Moto"_s, panel());
        guardar->setObjectName(u"btnGuardarMoto"_s);
        guardar->setIcon(Iconos::icon(Icono::Palomita, 18, Qt::white));
        connect(guardar, &QPushButton::clicked, this, [this] { guardarMoto(); });
        botones->addWidget(guardar);
        outer->addLayout(botones);

        // Comes last, since setFoto() needs the tile and its layout to exist.
        const QString foto = fotoDe(entrada);
        setFoto(foto.isEmpty() ? QVariant() : QVariant(foto));
    }

    // The opener sets this before showing the dialog. It receives the finished entry while the
    // dialog is still open, and it may be left unset.
    std::function<void(const Row &entrada)> onGuardar;

    QVariant foto() const { return m_foto; }

    // The single place where the photo changes: it stores the value and rebuilds the content of
    // the tile to match. A null value and an empty text both mean that there is no photo.
    void setFoto(const QVariant &foto)
    {
        m_foto = foto;
        auto *row = static_cast<QHBoxLayout *>(m_baldosa->layout());
        // Taking an item out of a layout does not delete its widget, so both are handled here;
        // stretches have no widget. The widgets are hidden now and deleted later because the
        // remove button calls setFoto() from its own click, and deleting it at once would destroy
        // the sender while it is still emitting.
        while (QLayoutItem *item = row->takeAt(0)) {
            if (QWidget *w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        row->setContentsMargins(14, 12, 10, 12);
        row->setSpacing(12);
        const bool conFoto = !foto.toString().isEmpty();
        m_baldosa->setStyleSheet(u"#fotoMotoDialogo { background: %1; border: 1px %2 %3; border-radius: 14px; }"_s.arg(
            conFoto ? AppTheme::verdeClaro().name() : AppTheme::superficieSuave().name(),
            conFoto ? u"solid"_s : u"dashed"_s,
            conFoto ? AppTheme::verdeMedio().name() : AppTheme::lineaFina().name()));
        if (conFoto) {
            row->addWidget(m_miniatura(foto.toString(), m_baldosa));
            auto *texts = new QWidget(m_baldosa);
            auto *column = new QVBoxLayout(texts);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(2);
            auto *adjuntada = motoTexto(u"Foto adjuntada"_s, 14, 700, AppTheme::primario(), texts);
            adjuntada->setObjectName(u"textoFotoAdjuntada"_s);
            column->addWidget(adjuntada);
            column->addWidget(motoTexto(u"Toca para cambiar foto"_s, 12, 400, AppTheme::textoSecundario(), texts));
            row->addWidget(texts, 1);
            auto *quitar = botonIcono(Icono::Eliminar, AppTheme::error(), u"Eliminar foto"_s,
                                      u"btnEliminarFotoDialogo"_s, m_baldosa);
            connect(quitar, &QToolButton::clicked, this, [this] { setFoto(QVariant()); });
            row->addWidget(quitar);
        } else {
            // The stretches on both sides centre the icon and the prompt in the tile.
            row->addStretch(1);
            row->addWidget(Iconos::etiqueta(Icono::AgregarFoto, 22, AppTheme::primario(), m_baldosa));
            auto *texto = motoTexto(u"Tomar o adjuntar foto"_s, 14, 600, AppTheme::primario(), m_baldosa);
            texto->setObjectName(u"textoTomarFoto"_s);
            texto->setWordWrap(false);
            row->addWidget(texto);
            row->addStretch(1);
        }
    }

protected:
    QRect geometriaPanel(const QSize &area) const override
    {
        // At least 16 px stay free on each side: an area 400 wide gives a panel of 368 placed at x
        // = 16, and from 512 upwards the width stays at 480.
        const int ancho = qMin(480, area.width() - 32);
        // The whole form when it fits; it scrolls only in a short window.
        const int contenido = m_contenido->sizeHint().height() + m_botones->sizeHint().height() + 2;
        // At least 24 px stay free above and below. Content of 600 in an area 700 high keeps its
        // 600 and starts at y = 50; in an area of 500 it is cut to 452, starts at 24 and scrolls.
        const int alto = qMin(contenido, area.height() - 48);
        return {(area.width() - ancho) / 2, (area.height() - alto) / 2, ancho, alto};
    }

private:
    CampoFormulario *campo(const QString &label, const QString &hint, Icono icono, const QString &name,
                           const QString &valor)
    {
        auto *field = new CampoFormulario(label, hint, icono, m_contenido);
        field->setObjectName(name);
        field->setText(valor);
        return field;
    }

    QHBoxLayout *par(QWidget *a, int anchoA, QWidget *b, int anchoB)
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        // Top alignment keeps the two fields level at their upper edge when their heights differ.
        row->addWidget(a, anchoA, Qt::AlignTop);
        row->addWidget(b, anchoB, Qt::AlignTop);
        return row;
    }

    void tomarFoto()
    {
        // The photo may arrive long after this method returns, when the dialog has been closed and
        // deleted. The pointer is then null and the photo is dropped.
        QPointer<MotoDialog> self(this);
        m_pedirFoto(panel(), [self](const QString &foto) {
            if (self)
                self->setFoto(foto);
        });
    }

    // Turns the fields into a Row and hands it to onGuardar. Only the make and model can stop the
    // save; the remaining fields may be empty.
    void guardarMoto()
    {
        if (!m_marca->validar()) {
            m_scroll->ensureWidgetVisible(m_marca);
            return;
        }
        // Starts from an empty row, so the entry holds nothing but the id and the fields set
        // below. The form puts it in place of the old entry as a whole.
        Row entrada;
        // The id is what ties the entry to a stored motorcycle. Without one the key is left out,
        // and _eliminarMoto() then treats the entry as never stored.
        if (m_moto && !Catalogo::esNulo(*m_moto, u"id"_s))
            entrada.insert(u"id"_s, m_moto->value(u"id"_s));
        entrada.insert(u"marca_modelo"_s, m_marca->text().trimmed());
        entrada.insert(u"placas"_s, m_placas->text().trimmed().toUpper());
        // Text that is not a whole number is saved as null and not as 0: "2024" gives 2024, while
        // "" and "20x4" give null.
        bool esNumero = false;
        const int anio = m_anio->text().trimmed().toInt(&esNumero);
        entrada.insert(u"anio"_s, esNumero ? QVariant(anio) : QVariant());
        entrada.insert(u"color"_s, m_color->text().trimmed());
        entrada.insert(u"cilindrada"_s, m_cilindrada->text().trimmed());
        const QString foto = m_foto.toString();
        const QVariant valorFoto = foto.isEmpty() ? QVariant() : QVariant(foto);
        // Both columns get the same value, null included. Clearing only one would let fotoDe()
        // find the old photo in the other.
        entrada.insert(u"foto_base64"_s, valorFoto);
        entrada.insert(u"foto_path"_s, valorFoto);
        // Called before accept(), because the opener sets WA_DeleteOnClose and closing the dialog
        // schedules its deletion.
        if (onGuardar)
            onGuardar(entrada);
        accept();
    }

    std::optional<Row> m_moto;
    Miniatura m_miniatura;
    PedirFoto m_pedirFoto;
    QVariant m_foto;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_contenido = nullptr;
    CampoFormulario *m_marca = nullptr;
    CampoFormulario *m_placas = nullptr;
    CampoFormulario *m_anio = nullptr;
    CampoFormulario *m_color = nullptr;
    CampoFormulario *m_cilindrada = nullptr;
    Pulsable *m_baldosa = nullptr;
    QHBoxLayout *m_botones = nullptr;
};

} // namespace cliente_form_detail

using cliente_form_detail::botonIcono;
using cliente_form_detail::fotoDe;
using cliente_form_detail::motoTexto;

// Creates the card with an empty list and sets m_motosCuerpo, which _pintarMotos() uses without a
// null check; this method therefore has to run first.
QFrame *ClienteFormScreen::_buildMotocicletasCard()
{
    auto *agregar = new QPushButton(u"Agregar Moto"_s);
    agregar->setObjectName(u"btnAgregarMoto"_s);
    agregar->setProperty("variante", u"texto"_s);
    agregar->setIcon(Iconos::icon(Icono::Agregar, 18, AppTheme::primario()));
    agregar->setCursor(Qt::PointingHandCursor);
    // Called without arguments, _abrirModalMoto() opens the dialog for a new motorcycle.
    connect(agregar, &QPushButton::clicked, this, [this] { _abrirModalMoto(); });

    auto *cuerpo = new QWidget(m_columna);
    cuerpo->setObjectName(u"listaMotos"_s);
    m_motosCuerpo = new QVBoxLayout(cuerpo);
    m_motosCuerpo->setContentsMargins(0, 0, 0, 0);
    m_motosCuerpo->setSpacing(10);
    QFrame *card = _buildSectionCard({cuerpo}, Icono::Moto, u"Motos registradas"_s, agregar);
    card->setObjectName(u"tarjetaMotos"_s);
    return card;
}

// Rebuilds the whole list from m_motos. The buttons of a row capture its index, so any change to
// m_motos must be followed by a call here, or the rows would act on old positions.
void ClienteFormScreen::_pintarMotos()
{
    while (QLayoutItem *item = m_motosCuerpo->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Deleted later: this may run from a click on a button of the old rows.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget *cuerpo = m_motosCuerpo->parentWidget();
    // The error goes above the rows and does not replace them: motorcycles already in the list are
    // still drawn below it.
    if (!m_errorMotos.isEmpty()) {
        auto *error = motoTexto(m_errorMotos, 13, 600, AppTheme::error(), cuerpo);
        error->setObjectName(u"errorMotos"_s);
        m_motosCuerpo->addWidget(error);
    }
    if (m_motos.isEmpty()) {
        // With an error showing, the empty-list panel is left out, so the card does not claim that
        // there are no motorcycles.
        if (!m_errorMotos.isEmpty())
            return;
        auto *vacio = new QFrame(cuerpo);
        vacio->setObjectName(u"motosVacio"_s);
        vacio->setStyleSheet(u"#motosVacio { background: %1; border: 1px solid %2; border-radius: 14px; }"_s.arg(
            AppTheme::superficieSuave().name(), AppTheme::lineaFina().name()));
        auto *column = new QVBoxLayout(vacio);
        column->setContentsMargins(16, 20, 16, 20);
        column->setSpacing(8);
        column->addWidget(Iconos::etiqueta(Icono::Moto, 36, AppTheme::textoSugerencia(), vacio), 0, Qt::AlignHCenter);
        auto *texto = motoTexto(u"Sin motocicletas asociadas aún"_s, 14, 500, AppTheme::textoSecundario(), vacio);
        texto->setObjectName(u"textoSinMotos"_s);
        texto->setAlignment(Qt::AlignCenter);
        column->addWidget(texto);
        auto *primera = new QPushButton(u"Registrar 1ra Moto"_s, vacio);
        primera->setObjectName(u"btnRegistrarPrimeraMoto"_s);
        primera->setProperty("variante", u"outlined"_s);
        primera->setIcon(Iconos::icon(Icono::Agregar, 18, AppTheme::primario()));
        primera->setCursor(Qt::PointingHandCursor);
        connect(primera, &QPushButton::clicked, this, [this] { _abrirModalMoto(); });
        column->addWidget(primera, 0, Qt::AlignHCenter);
        m_motosCuerpo->addWidget(vacio);
        return;
    }
    for (int i = 0; i < m_motos.size(); ++i)
        m_motosCuerpo->addWidget(_buildMotoRow(m_motos.at(i), i, cuerpo));
}

// Builds one row from a snapshot of `moto`. Its actions do not keep that row: they go back to
// m_motos through `index`, and the next _pintarMotos() replaces the row together with its captured
// index.
QWidget *ClienteFormScreen::_buildMotoRow(const Row &moto, int index, QWidget *parent)
{
    const QString foto = fotoDe(moto);
    const bool conFoto = !foto.isEmpty();
    auto *fila = new QFrame(parent);
    fila->setObjectName(u"filaMoto"_s);
    fila->setStyleSheet(u"#filaMoto { background: white; border: 1px solid %1; border-radius: 14px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *row = new QHBoxLayout(fila);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(12);

    // The small image with its camera badge; a tap asks for a new photo.
    auto *miniatura = new Pulsable(fila);
    miniatura->setObjectName(u"miniaturaMoto"_s);
    miniatura->setFixedSize(56, 56);
    miniatura->setToolTip(conFoto ? u"Toca para cambiar la foto"_s : u"Toca para tomar/subir foto"_s);
    // The thumbnail is 50 px inside a 56 px box. The 20 px badge placed at 36 ends at 56, so it
    // hangs 6 px past the corner of the image.
    QWidget *imagen = _buildMotoThumbnail(foto, miniatura);
    imagen->move(0, 0);
    auto *insignia = Iconos::etiqueta(Icono::Camara, 11, Qt::white, miniatura);
    insignia->setFixedSize(20, 20);
    insignia->setAlignment(Qt::AlignCenter);
    insignia->setStyleSheet(
        u"background: %1; border: 2px solid white; border-radius: 10px;"_s.arg(AppTheme::primario().name()));
    insignia->move(36, 36);
    // The photo arrives through a callback that can run after the form is gone, so it works
    // through this pointer and not through `this`.
    QPointer<ClienteFormScreen> self(this);
    miniatura->setAccion([this, self, index] {
        // The index is checked on delivery and not when the sheet opens, because the list may have
        // become shorter in between.
        _mostrarOpcionesFotoMoto(this, [self, index](const QString &nueva) {
            if (!self || index >= self->m_motos.size())
                return;
            self->m_motos[index].insert(u"foto_base64"_s, nueva);
            self->m_motos[index].insert(u"foto_path"_s, nueva);
            self->_pintarMotos();
        });
    });
    row->addWidget(miniatura, 0, Qt::AlignTop);

    auto *textos = new QVBoxLayout;
    textos->setSpacing(3);
    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(2);
    const QString marca = rowText(moto, u"marca_modelo"_s);
    auto *titulo = new EtiquetaElidida(marca.isEmpty() ? u"Moto"_s : marca, fila);
    titulo->setObjectName(u"tituloMoto"_s);
    titulo->setFont(AppTheme::fuente(15, 700));
    titulo->setStyleSheet(u"color: %1; border: none;"_s.arg(AppTheme::textoPrincipal().name()));
    // The Ignored policy keeps a long name from widening the row; the title takes the space left
    // by the buttons and is elided there.
    titulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cabecera->addWidget(titulo, 1);
    if (conFoto) {
        auto *quitar = botonIcono(Icono::SinFoto, AppTheme::textoSecundario(), u"Quitar foto de la moto"_s,
                                  u"btnQuitarFotoMoto"_s, fila);
        // Sets both photo columns to null in the list only; this handler does not write to the
        // database. The repaint also removes this button, since the row no longer has a photo.
        connect(quitar, &QToolButton::clicked, this, [this, index] {
            if (index >= m_motos.size())
                return;
            m_motos[index].insert(u"foto_base64"_s, QVariant());
            m_motos[index].insert(u"foto_path"_s, QVariant());
            _pintarMotos();
        });
        cabecera->addWidget(quitar);
    }
    auto *editar =
        botonIcono(Icono::Editar, AppTheme::primario(), u"Editar datos de la moto"_s, u"btnEditarMoto"_s, fila);
    connect(editar, &QToolButton::clicked, this, [this, index] {
        // The entry is copied into the optional argument, so the dialog does not depend on a
        // reference into m_motos.
        if (index < m_motos.size())
            _abrirModalMoto(m_motos.at(index), index);
    });
    cabecera->addWidget(editar);
    auto *eliminar = botonIcono(Icono::Eliminar, AppTheme::error(), u"Eliminar moto"_s, u"btnEliminarMoto"_s, fila);
    connect(eliminar, &QToolButton::clicked, this, [this, index] { _eliminarMoto(index); });
    cabecera->addWidget(eliminar);
    textos->addLayout(cabecera);

    // Empty values leave no gap or stray separator: plates ABC-123, no year and colour Negro give
    // "Placas: ABC-123 • Color: Negro". With all three empty the line is not created.
    QStringList datos;
    if (const QString placas = rowText(moto, u"placas"_s); !placas.isEmpty())
        datos << u"Placas: "_s + placas;
    if (const QString anio = rowText(moto, u"anio"_s); !anio.isEmpty())
        datos << u"Año: "_s + anio;
    if (const QString color = rowText(moto, u"color"_s); !color.isEmpty())
        datos << u"Color: "_s + color;
    if (!datos.isEmpty()) {
        auto *linea = motoTexto(datos.join(u" • "_s), 13, 400, AppTheme::textoSecundario(), fila);
        linea->setObjectName(u"datosMoto"_s);
        textos->addWidget(linea);
    }
    if (conFoto) {
        auto *guardada = new QHBoxLayout;
        guardada->setSpacing(4);
        guardada->addWidget(Iconos::etiqueta(Icono::PalomitaCirculo, 14, AppTheme::secundario(), fila));
        auto *texto = motoTexto(u"Foto guardada"_s, 12, 600, AppTheme::secundario(), fila);
        texto->setObjectName(u"textoFotoGuardada"_s);
        guardada->addWidget(texto);
        guardada->addStretch(1);
        textos->addLayout(guardada);
    }
    row->addLayout(textos, 1);
    return fila;
}

void ClienteFormScreen::_eliminarMoto(int index)
{
    // The index comes from a row's click handler, so it is checked against the list as it stands
    // now.
    if (index < 0 || index >= m_motos.size())
        return;
    // A stored motorcycle is deleted at once; one never stored only leaves the list.
    if (const std::optional<qint64> id = Catalogo::idPositivo(m_motos.at(index).value(u"id"_s))) {
        // The store goes first. If it throws, the method returns with the entry still in the list,
        // so the screen does not hide a motorcycle that is still stored.
        try {
            DatabaseHelper::instance().clientes().deleteMotocicleta(*id);
        } catch (const std::exception &error) {
            SnackBar::show(this, u"No se pudo eliminar la moto: "_s + mensajeParaUsuario(error), AppTheme::error());
            return;
        }
    }
    // Later entries move down one place, so the rows must be rebuilt to capture their new indexes.
    m_motos.removeAt(index);
    _pintarMotos();
}

void ClienteFormScreen::_abrirModalMoto(const std::optional<Row> &moto, int index)
{
    QPointer<ClienteFormScreen> self(this);
    // The dialog gets the form's thumbnail and photo functions as callbacks, so it shares them
    // with the rows and does not need to know the form's members.
    auto *dialog = new cliente_form_detail::MotoDialog(
        moto, [this](const QString &foto, QWidget *parent) { return _buildMotoThumbnail(foto, parent); },
        [this](QWidget *anchor, OnFoto onFoto) { _mostrarOpcionesFotoMoto(anchor, std::move(onFoto)); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Captures whether this is an edit by value, because `moto` is a reference that may be gone
    // when the user saves.
    dialog->onGuardar = [self, index, editando = moto.has_value()](const Row &entrada) {
        if (!self)
            return;
        // An edit replaces its entry as long as the index is still in the list. A new motorcycle,
        // or an edit whose index no longer fits, is appended.
        if (editando && index >= 0 && index < self->m_motos.size())
            self->m_motos[index] = entrada;
        else
            self->m_motos.append(entrada);
        self->_pintarMotos();
    };
    // Not exec(): the form's rows are rebuilt by the save, while the click that opened
    // the dialog would still be running under a nested loop.
    dialog->open();
}

void ClienteFormScreen::_mostrarOpcionesFotoMoto(QWidget *anchor, OnFoto onFoto)
{
    // The sheet belongs to the window of the widget that asked, so a request from the motorcycle
    // dialog is shown over that window. Without an anchor the form's own window is used.
    QWidget *owner = anchor ? anchor->window() : window();
    auto *sheet = new BottomSheet(owner);
    sheet->setObjectName(u"hojaFotoMoto"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);

    auto *contenido = new QWidget;
    auto *column = new QVBoxLayout(contenido);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    auto *titulo = motoTexto(u"Adjuntar Evidencia Fotográfica"_s, 18, 700, AppTheme::textoPrincipal(), contenido);
    titulo->setObjectName(u"tituloHojaFoto"_s);
    header->addWidget(titulo, 1);
    auto *cerrar = botonIcono(Icono::Cerrar, AppTheme::textoSecundario(), u"Cerrar"_s, u"btnCerrarHoja"_s, contenido);
    connect(cerrar, &QToolButton::clicked, sheet, &QDialog::reject);
    header->addWidget(cerrar);
    column->addLayout(header);
    column->addWidget(motoTexto(u"Selecciona el método para capturar o subir las fotos de la motocicleta:"_s, 13, 400,
                                AppTheme::textoSecundario(), contenido));

    // Both are watched because the user may choose long after this method returns: `destino`
    // carries the notices and `self` runs the capture.
    QPointer<QWidget> destino(anchor ? anchor : this);
    QPointer<ClienteFormScreen> self(this);
    // This helper captures by reference because it is used only inside this method. The action it
    // installs runs later, so that one copies everything it needs.
    const auto opcion = [&](const QString &name, Icono icono, const QColor &color, const QString &title,
                            const QString &subtitle, ImagePickerClient::Fuente fuente) {
        auto *item = new Pulsable(contenido);
        item->setObjectName(name);
        // The object name fills %1 in both rules, so the normal and hover styles apply to this
        // option and not to the labels inside it.
        item->setStyleSheet(
            u"#%1 { background: white; border: 1px solid %2; border-radius: 14px; }"
            "#%1:hover { background: %3; }"_s.arg(name, AppTheme::lineaFina().name(), AppTheme::resaltado().name()));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(14);
        row->addWidget(Iconos::baldosa(icono, 22, color, 44, 12, item));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(motoTexto(title, 14, 700, AppTheme::textoPrincipal(), item));
        texts->addWidget(motoTexto(subtitle, 12, 400, AppTheme::textoSecundario(), item));
        row->addLayout(texts, 1);
        row->addWidget(Iconos::etiqueta(Icono::Chevron, 20, AppTheme::textoSugerencia(), item));
        item->setAccion([sheet, self, destino, fuente, onFoto] {
            // The sheet is closed before the picker starts, so the two are not on screen together.
            sheet->accept();
            if (self && destino)
                self->_capturarFotoMoto(fuente, onFoto, destino);
        });
        column->addWidget(item);
    };
    opcion(u"opcionCamara"_s, Icono::Camara, AppTheme::primario(), u"Tomar foto con la Cámara"_s,
           u"Activa la cámara del dispositivo para tomar la foto al instante"_s, ImagePickerClient::Fuente::Camara);
    opcion(u"opcionGaleria"_s, Icono::Galeria, QColor(0x1E, 0x40, 0xAF), u"Subir fotos desde Galería / Archivos"_s,
           u"Selecciona una o varias imágenes guardadas en el equipo"_s, ImagePickerClient::Fuente::Galeria);
    column->addStretch(1);
    // As tall as its content (handle and margins included), not a share of the window.
    const int alto = contenido->sizeHint().height() + 52;
    sheet->setContent(contenido);
    // Turns the height in pixels into a share of the window: 300 px in a window 750 high gives
    // 0.4. A window without height gets 0.5, which avoids a division by zero.
    sheet->setHeightFactor(owner->height() > 0 ? double(alto) / owner->height() : 0.5);
    sheet->open();
}

// Asks the picker for an image and passes its bytes to _entregarFoto(). A camera error ends in a
// notice, while a gallery error gets a second chance through the file dialog. `onFoto` is not
// called on a cancel or a failure, so the current photo stays.
void ClienteFormScreen::_capturarFotoMoto(ImagePickerClient::Fuente fuente, OnFoto onFoto, QWidget *anchor)
{
    QPointer<QWidget> destino(anchor ? anchor : this);
    QPointer<ClienteFormScreen> self(this);
    ImagePickerClient::pickImage(
        destino, fuente, ImagePickerClient::kCalidad, ImagePickerClient::kTamanoMaximo,
        [self, destino, fuente, onFoto](PlatformResult<std::optional<QByteArray>> result) {
            // Either widget may have been destroyed while the picker was open. The result is then
            // dropped, since there is nowhere to put the photo or the notice.
            if (!self || !destino)
                return;
            if (result.ok) {
                // A cancel, or nothing picked, changes nothing and says nothing.
                if (result.value && !result.value->isEmpty())
                    self->_entregarFoto(*result.value, onFoto, destino);
                return;
            }
            qDebug().noquote() << u"Error del selector de imágenes: "_s + result.error;
            // Built here and captured by the fallback, so if the file dialog gives nothing either,
            // the user still reads the picker's original error.
            const QString aviso = u"No se pudo acceder a la imagen o cámara: "_s + result.error;
            if (fuente == ImagePickerClient::Fuente::Camara) {
                SnackBar::show(destino, aviso, AppTheme::error());
                return;
            }
            // The gallery falls back to the open dialog of the PC.
            FileSelectorClient::openFile(
                destino, u"Seleccionar foto de la moto"_s, {cliente_form_detail::filtroImagenes()},
                [self, destino, onFoto, aviso](std::optional<QString> ruta) {
                    // Checked again, because the file dialog is a second wait during which the
                    // form or the anchor can go away.
                    if (!self || !destino)
                        return;
                    if (ruta) {
                        QFile archivo(*ruta);
                        if (archivo.open(QIODevice::ReadOnly)) {
                            const QByteArray bytes = archivo.readAll();
                            // An empty file counts as a failure and falls through to the notice,
                            // as do an unreadable file and a cancelled dialog.
                            if (!bytes.isEmpty()) {
                                self->_entregarFoto(bytes, onFoto, destino);
                                return;
                            }
                        } else {
                            qDebug().noquote() << u"No se pudo leer %1: %2"_s.arg(*ruta, archivo.errorString());
                        }
                    }
                    SnackBar::show(destino, aviso, AppTheme::error());
                });
        });
}

// The last step for both sources: prepares the raw bytes and hands them on as Base64 text, the
// form in which the entries keep a photo.
void ClienteFormScreen::_entregarFoto(const QByteArray &bytes, const OnFoto &onFoto, QWidget *anchor)
{
    std::optional<QByteArray> foto;
    // Two failures are told apart: an exception means that preparing the photo failed, and an
    // empty result that the bytes are not a valid image. Both return before onFoto, so the earlier
    // photo is kept.
    try {
        foto = ImagenFoto::prepararFoto(bytes);
    } catch (const std::exception &error) {
        qDebug().noquote() << QString::fromUtf8(error.what());
        SnackBar::show(anchor, u"No se pudo preparar la foto. Intenta con otra imagen."_s, AppTheme::error());
        return;
    }
    if (!foto) {
        SnackBar::show(anchor, u"El archivo seleccionado no es una imagen válida."_s, AppTheme::error());
        return;
    }
    if (onFoto)
        onFoto(ImagenFoto::aBase64(*foto));
}

std::optional<QByteArray> ClienteFormScreen::_decodeBase64Safe(const QString &foto)
{
    return ImagenFoto::decodeBase64Safe(foto);
}

// Has the same 50 px side as a real thumbnail, so a row or the dialog's tile keeps its layout
// whether or not the photo can be drawn.
QWidget *ClienteFormScreen::_buildMotoPlaceholder(QWidget *parent)
{
    auto *label = Iconos::etiqueta(Icono::Moto, 24, AppTheme::verdeMedio(), parent);
    label->setObjectName(u"placeholderMoto"_s);
    label->setFixedSize(50, 50);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(u"background: %1; border: 1px solid %2; border-radius: 10px;"_s.arg(
        AppTheme::verdeClaro().name(), AppTheme::lineaFina().name()));
    return label;
}

QWidget *ClienteFormScreen::_buildMotoThumbnail(const QString &foto, QWidget *parent)
{
    // Anything that cannot be drawn ends in the placeholder: text that does not decode, text that
    // decodes to nothing and, further down, bytes that are not an image.
    const std::optional<QByteArray> bytes = _decodeBase64Safe(foto);
    if (!bytes || bytes->isEmpty())
        return _buildMotoPlaceholder(parent);
    const QImage imagen = QImage::fromData(*bytes);
    if (imagen.isNull())
        return _buildMotoPlaceholder(parent);
    // Cover the square, cut to rounded corners, drawn at twice the size for sharp screens.
    constexpr int kLado = 50;
    constexpr qreal kEscala = 2.0;
    // The pixmap has 100 x 100 real pixels. With a device pixel ratio of 2 the painter works in
    // units of 50 x 50, so the coordinates below use kLado without the scale.
    QPixmap pixmap(int(kLado * kEscala), int(kLado * kEscala));
    pixmap.setDevicePixelRatio(kEscala);
    // A new pixmap has undefined content, and the rounded clip leaves the corners unpainted, so
    // they have to be cleared first.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is given to the label; a pixmap
        // should not be copied while it is being painted on.
        QPainter painter(&pixmap);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, kLado, kLado), 10, 10);
        painter.setClipPath(path);
        // Expanding makes the shorter side exactly 100 and lets the longer one overflow: a 400 x
        // 200 photo becomes 200 x 100.
        const QImage cubierta = imagen.scaled(int(kLado * kEscala), int(kLado * kEscala),
                                              Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Takes the centred square out of the overflow: for 200 x 100 it starts at x = 50, y = 0,
        // so 50 px are cut from the left and 50 from the right.
        const QRect fuente((cubierta.width() - int(kLado * kEscala)) / 2,
                           (cubierta.height() - int(kLado * kEscala)) / 2, int(kLado * kEscala), int(kLado * kEscala));
        // The 100 px source lands on 50 logical units, which are 100 real pixels here, so the
        // image is not scaled a second time.
        painter.drawImage(QRectF(0, 0, kLado, kLado), cubierta, fuente);
    }
    auto *label = new QLabel(parent);
    label->setObjectName(u"fotoMoto"_s);
    label->setFixedSize(kLado, kLado);
    label->setPixmap(pixmap);
    label->setStyleSheet(u"background: transparent; border: none;"_s);
    return label;
}
