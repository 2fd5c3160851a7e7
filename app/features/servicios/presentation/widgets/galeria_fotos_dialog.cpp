/*
 * Shows a list of base64 photos one page at a time in a dialog laid over the given widget. The
 * dialog decodes the whole list up front, then sends page changes from arrows, keys, drags and
 * thumbnails through irA, which hands the image to the viewer and updates the counter, arrows and
 * strip. The viewer owns zoom, pan and the sliding animation, and reports back through two
 * callbacks: one asks for another page, the other says the zoom changed. Both callbacks and all
 * the controls must exist before the first irA call, because that call already uses them.
 */
#include "galeria_fotos_dialog.h"

#include "theme/app_theme.h"
#include "utils/imagen_foto.h"
#include "widgets/dialogo_superpuesto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFrame>
#include <QGestureEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <functional>

using namespace Qt::Literals::StringLiterals;

// Named, so the unity build keeps these apart from other files' helpers.
namespace GaleriaFotosDetalle {

// These limits are applied in fijarZoom and compared again in mostrarZoom to disable the zoom
// buttons.
constexpr double kZoomMinimo = 0.5;
constexpr double kZoomMaximo = 4.0;
// Steps multiply rather than add, so each one feels alike at any size: from 1.0 the zoom goes to
// 1.25, then 1.5625, and the other way to 0.8, then 0.64.
constexpr double kPasoZoom = 1.25;
constexpr int kUmbralDeslizar = 80; // px of a drag at rest zoom that turns the page

const QColor kFondo(0x11, 0x18, 0x27);
const QColor kBarra(0x1F, 0x29, 0x37);
const QColor kBrillo(0x34, 0xD3, 0x99);

// Text that is not base64 and bytes that are not an image both end as a null QImage, which the
// viewer and the strip take as the sign of a broken photo.
QImage decodificar(const QString &texto)
{
    const std::optional<QByteArray> bytes = ImagenFoto::decodeBase64Safe(texto);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

// One photo, whole and centred, zoomed from 0.5x to 4x and panned; a broken mark when the
// text is no image. At rest zoom a horizontal drag turns the page.
class VisorFoto : public QWidget {
public:
    // The animation only drives m_avance from 0 to 1 over 250 ms; paintEvent turns that fraction
    // into page positions.
    explicit VisorFoto(QWidget *parent) : QWidget(parent)
    {
        setObjectName(u"visorGaleria"_s);
        setAttribute(Qt::WA_AcceptTouchEvents);
        grabGesture(Qt::PinchGesture);
        setCursor(Qt::OpenHandCursor);
        setMinimumSize(120, 120);
        m_paso = new QVariantAnimation(this);
        m_paso->setDuration(250);
        m_paso->setEasingCurve(QEasingCurve::InOutQuad);
        m_paso->setStartValue(0.0);
        m_paso->setEndValue(1.0);
        connect(m_paso, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_avance = v.toDouble();
            update();
        });
        connect(m_paso, &QVariantAnimation::finished, this, [this] {
            // Releases the outgoing photo and sets the direction to 0, which returns paintEvent to
            // drawing a single page with its zoom and pan.
            m_saliente = QImage();
            m_direccion = 0;
            update();
        });
    }

    // Called on release of a long enough drag. The viewer does not know its place in the list, so
    // the receiver has to check that the page exists.
    std::function<void(int)> alDeslizar; // -1 previous, +1 next
    std::function<void()> alCambiarZoom;

    // `direccion` +1 slides the new photo in from the right, -1 from the left, 0 shows it at once.
    void mostrar(const QImage &imagen, int direccion = 0)
    {
        // Stopping halfway does not emit finished, so a quick second page turn has to reset the
        // slide's fields itself, as the next lines do.
        m_paso->stop();
        // The old image is kept only if there is something to slide: not on the first call, made
        // before the dialog is visible, nor when the old photo was broken. In those cases the
        // direction falls to 0 and the new photo appears at once.
        m_saliente = direccion != 0 && isVisible() ? m_imagen : QImage();
        m_direccion = m_saliente.isNull() ? 0 : direccion;
        m_avance = 0;
        m_imagen = imagen;
        m_desplazamiento = {};
        setProperty("rota", imagen.isNull());
        // Each photo starts fitted to the view. Going through fijarZoom also repaints and
        // refreshes the percentage shown by the dialog.
        fijarZoom(1.0);
        if (m_direccion != 0)
            m_paso->start();
    }

    double zoom() const { return m_zoom; }

    // Every zoom change goes through here, so callers may pass any product: 3.5 * 1.25 = 4.375 is
    // stored as 4.0, and 0.55 / 1.25 = 0.44 as 0.5.
    void fijarZoom(double zoom)
    {
        m_zoom = qBound(kZoomMinimo, zoom, kZoomMaximo);
        // At fitted size or smaller the whole photo is in view, so it goes back to the centre.
        if (m_zoom <= 1.0)
            m_desplazamiento = {};
        setProperty("zoom", m_zoom);
        // Zooming out shrinks the room for panning, so an offset that was valid before may now be
        // too large.
        limitarDesplazamiento();
        update();
        if (alCambiarZoom)
            alCambiarZoom();
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::NativeGesture) {
            auto *gesto = static_cast<QNativeGestureEvent *>(event);
            if (gesto->gestureType() == Qt::ZoomNativeGesture) {
                // A trackpad reports the change as a fraction: 0.1 takes a zoom of 2.0 to 2.2, and
                // -0.1 takes it to 1.8.
                fijarZoom(m_zoom * (1.0 + gesto->value()));
                return true;
            }
        }
        if (event->type() == QEvent::Gesture) {
            auto *gestos = static_cast<QGestureEvent *>(event);
            if (auto *pinza = static_cast<QPinchGesture *>(gestos->gesture(Qt::PinchGesture))) {
                // The scale factor is the change since the previous update, not since the pinch
                // began, so it is multiplied into the current zoom. Updates that only rotate or
                // move the fingers leave the zoom alone.
                if (pinza->changeFlags() & QPinchGesture::ScaleFactorChanged)
                    fijarZoom(m_zoom * pinza->scaleFactor());
                return true;
            }
        }
        // The base class must see the remaining events, since it is what dispatches them to the
        // mouse, wheel and paint handlers below.
        return QWidget::event(event);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        const int pasos = event->angleDelta().y();
        // Only the sign counts, so a delta of 120 and one of 15 both zoom one step. A purely
        // sideways scroll has a vertical delta of 0 and changes nothing.
        if (pasos != 0)
            fijarZoom(pasos > 0 ? m_zoom * kPasoZoom : m_zoom / kPasoZoom);
        event->accept();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            // The pan is later computed from these two starting values rather than summed move by
            // move, so the photo follows the pointer again without drift after being held at an
            // edge.
            m_arrastre = event->position();
            m_inicioDesplazamiento = m_desplazamiento;
            m_arrastrando = true;
            setCursor(Qt::ClosedHandCursor);
        }
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        // At fitted size a drag does not move the photo; it is judged as a whole when the button
        // is released.
        if (!m_arrastrando || m_zoom <= 1.0)
            return;
        m_desplazamiento = m_inicioDesplazamiento + (event->position() - m_arrastre);
        limitarDesplazamiento();
        update();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_arrastrando)
            return;
        m_arrastrando = false;
        setCursor(Qt::OpenHandCursor);
        const double dx = event->position().x() - m_arrastre.x();
        // Dragging left pulls in the next page: dx = -100 gives +1, dx = 100 gives -1, and dx = 60
        // is ignored. With the photo enlarged the same drag has already been used as a pan.
        if (m_zoom <= 1.0 && qAbs(dx) >= kUmbralDeslizar && alDeslizar)
            alDeslizar(dx < 0 ? 1 : -1);
    }

    // Any enlarged zoom returns to 1.0, and anything from 1.0 down goes to 2.0. Replacing the
    // default handler, which would treat the second press as a new press, also keeps a double
    // click from starting a drag.
    void mouseDoubleClickEvent(QMouseEvent *) override { fijarZoom(m_zoom > 1.0 ? 1.0 : 2.0); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_direccion != 0) {
            // The page sliding out and the one sliding in, side by side.
            const double corrido = m_avance * width();
            // With a width of 800, direction +1 and a quarter of the slide done, the old page sits
            // at -200 and the new one at 600. Both are drawn fitted and unpanned, so a zoom made
            // during the slide shows when it ends.
            pintar(p, m_saliente, -m_direccion * corrido, 1.0, {});
            pintar(p, m_imagen, m_direccion * (width() - corrido), 1.0, {});
            return;
        }
        pintar(p, m_imagen, 0, m_zoom, m_desplazamiento);
    }

private:
    // One page moved `dx` sideways: the photo scaled to fit, times the zoom, centred and moved
    // by the pan; or the broken mark.
    void pintar(QPainter &p, const QImage &imagen, double dx, double zoom, const QPointF &desplazamiento) const
    {
        if (imagen.isNull()) {
            // The mark is raised 16 px above the centre to leave room for the line of text under
            // it.
            const QPointF esquina(dx + (width() - 96) / 2.0, (height() - 96) / 2.0 - 16);
            p.drawPixmap(esquina, Iconos::pixmap(Icono::ImagenRota, 96, QColor(0x9C, 0xA3, 0xAF)));
            p.setPen(QColor(0xD1, 0xD5, 0xDB));
            p.setFont(AppTheme::fuente(14, 600));
            p.drawText(QRectF(dx, esquina.y() + 104, width(), 24), Qt::AlignHCenter | Qt::AlignTop,
                       u"No se pudo mostrar esta foto"_s);
            return;
        }
        // The fit also enlarges: a 400x300 photo in an 800x600 view is drawn at 800x600 for zoom
        // 1.0, and at 1600x1200 for zoom 2.0.
        const QSizeF ajustado = QSizeF(imagen.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * zoom;
        const QPointF centro = QPointF(dx + width() / 2.0, height() / 2.0) + desplazamiento;
        const QRectF destino(centro.x() - ajustado.width() / 2, centro.y() - ajustado.height() / 2, ajustado.width(),
                             ajustado.height());
        QPainterPath redondeado;
        redondeado.addRoundedRect(destino, 12, 12);
        // The rounded clip must end with this page. During a slide the next page may be a broken
        // one, which sets no clip of its own and would be cut by this one.
        p.save();
        p.setClipPath(redondeado);
        p.drawImage(destino, imagen);
        p.restore();
    }

    // The pan never takes the photo's edge inside the view.
    void limitarDesplazamiento()
    {
        if (m_imagen.isNull())
            return;
        // In an 800x600 view, a 600x1200 photo fits at 300x600 and at zoom 2.0 measures 600x1200.
        // It is still narrower than the view, so mx is 0 and it stays centred across, while my is
        // 300 and it can move up or down by that much.
        const QSizeF ajustado = QSizeF(m_imagen.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * m_zoom;
        const double mx = qMax(0.0, (ajustado.width() - width()) / 2);
        const double my = qMax(0.0, (ajustado.height() - height()) / 2);
        m_desplazamiento.setX(qBound(-mx, m_desplazamiento.x(), mx));
        m_desplazamiento.setY(qBound(-my, m_desplazamiento.y(), my));
    }

    QImage m_imagen;
    QImage m_saliente; // the page sliding out
    // Nonzero from the start of a slide until it finishes; paintEvent chooses between two pages
    // and one by it.
    int m_direccion = 0;
    // Fraction of the slide already covered, from 0 to 1.
    double m_avance = 0;
    QVariantAnimation *m_paso = nullptr;
    double m_zoom = 1.0;
    // Distance in pixels from the centred position, kept within the limits above and zero at zoom
    // 1.0 or less.
    QPointF m_desplazamiento;
    QPointF m_inicioDesplazamiento;
    // Pointer position at the press, not updated while dragging; the pan and the page-turn
    // distance are both measured from it.
    QPointF m_arrastre;
    bool m_arrastrando = false;
};

// A circular button drawn by hand: the theme's button rules are for the app's filled buttons.
class BotonRedondo : public QAbstractButton {
public:
    BotonRedondo(Icono icono, int lado, QWidget *parent) : QAbstractButton(parent), m_icono(icono)
    {
        setFixedSize(lado, lado);
        setCursor(Qt::PointingHandCursor);
        // Clicking a button must not take the keyboard focus, or the button would handle the arrow
        // keys itself instead of the gallery.
        setFocusPolicy(Qt::NoFocus);
        // Makes Qt repaint the button as the pointer enters and leaves, which the hover shade in
        // paintEvent depends on.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The first state that holds wins: disabled is faintest, then pressed is strongest, then
        // hovered, then at rest.
        const int alfa = !isEnabled() ? 18 : isDown() ? 110 : underMouse() ? 80 : 45;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, alfa));
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        // The icon grows with the button: 22 px in a 36 px button and 26 px in a 44 px one.
        const int icono = width() / 2 + 4;
        p.drawPixmap((width() - icono) / 2, (height() - icono) / 2,
                     Iconos::pixmap(m_icono, icono, isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 90)));
    }

private:
    Icono m_icono;
};

QAbstractButton *botonRedondo(Icono icono, int lado, const QString &nombre, const QString &ayuda, QWidget *parent)
{
    auto *b = new BotonRedondo(icono, lado, parent);
    b->setObjectName(nombre);
    b->setToolTip(ayuda);
    return b;
}

// Dialog that holds the decoded photos and the current index, and keeps the viewer, counter,
// arrows and thumbnails in step with that index.
class Galeria : public DialogoSuperpuesto {
public:
    Galeria(QWidget *parent, const QStringList &fotos, const QString &titulo, int inicial)
        : DialogoSuperpuesto(parent), m_fotos(fotos)
    {
        setObjectName(u"galeriaFotos"_s);
        // A photo that fails to decode still adds a null image, so an index means the same photo
        // in both lists.
        for (const QString &foto : fotos)
            m_imagenes << decodificar(foto);

        QFrame *caja = panel();
        caja->setObjectName(u"panelGaleria"_s);
        caja->setStyleSheet(u"QFrame#panelGaleria { background: %1; border-radius: 20px; }"_s.arg(kFondo.name()));
        auto *columna = new QVBoxLayout(caja);
        columna->setContentsMargins(16, 16, 16, 16);
        columna->setSpacing(12);

        // Heading bar: icon, title, counter, close.
        auto *barra = new QFrame(caja);
        barra->setObjectName(u"barraGaleria"_s);
        barra->setStyleSheet(u"QFrame#barraGaleria { background: %1; border-radius: 14px; }"_s.arg(kBarra.name()));
        auto *fila = new QHBoxLayout(barra);
        fila->setContentsMargins(14, 8, 8, 8);
        fila->setSpacing(10);
        fila->addWidget(Iconos::etiqueta(Icono::Galeria, 22, kBrillo, barra));
        auto *tituloEtiqueta = new QLabel(titulo, barra);
        tituloEtiqueta->setObjectName(u"tituloGaleria"_s);
        tituloEtiqueta->setFont(AppTheme::fuente(15, 700));
        tituloEtiqueta->setStyleSheet(u"color: white; background: transparent;"_s);
        tituloEtiqueta->setWordWrap(true);
        fila->addWidget(tituloEtiqueta, 1);
        m_contador = new QLabel(barra);
        m_contador->setObjectName(u"contadorGaleria"_s);
        m_contador->setFont(AppTheme::fuente(13, 700));
        m_contador->setStyleSheet(u"color: white; background: rgba(255,255,255,40); border-radius: 10px; "
                                  "padding: 3px 10px;"_s);
        fila->addWidget(m_contador);
        m_alejar = botonRedondo(Icono::Alejar, 36, u"btnAlejarGaleria"_s, u"Alejar"_s, caja);
        m_acercar = botonRedondo(Icono::Ampliar, 36, u"btnAcercarGaleria"_s, u"Acercar"_s, caja);
        m_nivel = new QLabel(caja);
        m_nivel->setObjectName(u"nivelZoomGaleria"_s);
        m_nivel->setFont(AppTheme::fuente(12, 600));
        m_nivel->setAlignment(Qt::AlignCenter);
        m_nivel->setMinimumWidth(44);
        m_nivel->setStyleSheet(u"color: #D1D5DB; background: transparent;"_s);
        auto *cerrar = botonRedondo(Icono::Cerrar, 36, u"btnCerrarGaleria"_s, u"Cerrar"_s, barra);
        connect(cerrar, &QAbstractButton::clicked, this, &QDialog::reject);
        fila->addWidget(cerrar);
        columna->addWidget(barra);

        // The page with its arrows over the edges.
        auto *pagina = new QWidget(caja);
        auto *capas = new QHBoxLayout(pagina);
        capas->setContentsMargins(0, 0, 0, 0);
        capas->setSpacing(8);
        m_anterior = botonRedondo(Icono::ChevronIzquierda, 44, u"btnAnteriorGaleria"_s, u"Anterior"_s, pagina);
        m_siguiente = botonRedondo(Icono::Chevron, 44, u"btnSiguienteGaleria"_s, u"Siguiente"_s, pagina);
        m_visor = new VisorFoto(pagina);
        // The arrows keep their place when hidden, so the photo does not jump.
        for (QAbstractButton *flecha : {m_anterior, m_siguiente}) {
            QSizePolicy politica = flecha->sizePolicy();
            politica.setRetainSizeWhenHidden(true);
            flecha->setSizePolicy(politica);
        }
        capas->addWidget(m_anterior, 0, Qt::AlignVCenter);
        capas->addWidget(m_visor, 1);
        capas->addWidget(m_siguiente, 0, Qt::AlignVCenter);
        columna->addWidget(pagina, 1);

        // Zoom under the photo, where a thumb reaches it on a narrow window.
        auto *zoom = new QHBoxLayout;
        zoom->setSpacing(8);
        zoom->addStretch(1);
        zoom->addWidget(m_alejar);
        zoom->addWidget(m_nivel);
        zoom->addWidget(m_acercar);
        zoom->addStretch(1);
        columna->addLayout(zoom);

        connect(m_anterior, &QAbstractButton::clicked, this, [this] { irA(m_actual - 1); });
        connect(m_siguiente, &QAbstractButton::clicked, this, [this] { irA(m_actual + 1); });
        connect(m_acercar, &QAbstractButton::clicked, this,
                [this] { m_visor->fijarZoom(m_visor->zoom() * kPasoZoom); });
        connect(m_alejar, &QAbstractButton::clicked, this, [this] { m_visor->fijarZoom(m_visor->zoom() / kPasoZoom); });
        // A drag past the first or last photo asks for an index outside the list, which irA
        // ignores.
        m_visor->alDeslizar = [this](int paso) { irA(m_actual + paso); };
        // Must be set before the first irA below: showing a photo resets the zoom, and that call
        // writes the first percentage.
        m_visor->alCambiarZoom = [this] { mostrarZoom(); };

        // A single photo gets no strip, so m_tira stays null and m_miniaturas empty.
        if (m_fotos.size() >= 2)
            columna->addWidget(construirTira(caja));

        // Clamps the starting index: with 3 photos, 9 opens the last and -1 the first. The list
        // must not be empty, or the upper bound would fall below the lower one; show() checks that
        // first.
        irA(qBound(0, inicial, int(m_fotos.size()) - 1));
    }

    void irA(int indice)
    {
        if (indice < 0 || indice >= m_fotos.size())
            return;
        // Only the side matters: jumping from photo 1 to photo 5 slides one page, not four.
        // Choosing the current photo again gives 0, which shows it without a slide and resets its
        // zoom.
        const int direccion = indice > m_actual ? 1 : indice < m_actual ? -1 : 0;
        m_actual = indice;
        setProperty("indiceActual", m_actual);
        m_visor->mostrar(m_imagenes.at(indice), direccion);
        m_contador->setText(u"%1 / %2"_s.arg(indice + 1).arg(m_fotos.size()));
        m_anterior->setVisible(indice >= 1);
        m_siguiente->setVisible(indice < m_fotos.size() - 1);
        // All thumbnails are restyled on each change, which also clears the previous highlight. A
        // broken photo has no entry in the map, so none is highlighted while it is shown.
        for (auto it = m_miniaturas.cbegin(); it != m_miniaturas.cend(); ++it) {
            const bool actual = it.key() == indice;
            it.value()->setStyleSheet(
                actual ? u"QFrame { background: transparent; border: 3px solid %1; border-radius: 10px; }"_s.arg(
                             kBrillo.name())
                       : u"QFrame { background: transparent; border: 1px solid rgba(255,255,255,60); "
                         "border-radius: 10px; }"_s);
            if (actual && m_tira)
                m_tira->ensureWidgetVisible(it.value(), 8, 0);
        }
    }

protected:
    QRect geometriaPanel(const QSize &area) const override
    {
        // Narrow windows give up less room: an area 500 wide leaves a panel of 484, and one 1000
        // wide leaves 952.
        const int margen = area.width() < 600 ? 8 : 24;
        return {margen, margen, area.width() - 2 * margen, area.height() - 2 * margen};
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Left:
            irA(m_actual - 1);
            return;
        case Qt::Key_Right:
            irA(m_actual + 1);
            return;
        case Qt::Key_Plus:
            m_visor->fijarZoom(m_visor->zoom() * kPasoZoom);
            return;
        case Qt::Key_Minus:
            m_visor->fijarZoom(m_visor->zoom() / kPasoZoom);
            return;
        default:
            // Keys not used here keep the base dialog's behaviour.
            DialogoSuperpuesto::keyPressEvent(event);
        }
    }

private:
    // Small squares of the decodable photos; a photo that does not decode takes no room.
    QWidget *construirTira(QWidget *parent)
    {
        m_tira = new QScrollArea(parent);
        m_tira->setObjectName(u"tiraGaleria"_s);
        m_tira->setFixedHeight(84);
        m_tira->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_tira->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_tira->setWidgetResizable(true);
        m_tira->setFrameShape(QFrame::NoFrame);
        m_tira->setStyleSheet(u"QScrollArea { background: transparent; } "
                              "QScrollArea > QWidget > QWidget { background: transparent; }"_s);
        auto *contenido = new QWidget;
        auto *fila = new QHBoxLayout(contenido);
        fila->setContentsMargins(0, 4, 0, 4);
        fila->setSpacing(10);
        fila->addStretch(1);
        for (int i = 0; i < m_imagenes.size(); ++i) {
            if (m_imagenes.at(i).isNull())
                continue;
            // The index is captured by value and is the photo's place in the full list, so
            // thumbnails after a skipped photo still open the right page.
            auto *cuadro = new Pulsable([this, i] { irA(i); }, contenido);
            cuadro->setObjectName(u"miniaturaGaleria%1"_s.arg(i));
            cuadro->setFixedSize(64, 64);
            auto *capa = new QVBoxLayout(cuadro);
            capa->setContentsMargins(3, 3, 3, 3);
            auto *imagen = new QLabel(cuadro);
            // A QLabel is also a QFrame, so without its own rule it would inherit the border that
            // irA sets on the square around it.
            imagen->setStyleSheet(u"border: none; background: transparent;"_s);
            // 58 is the 64 px square less the 3 px margin on each side, which is where the thick
            // highlight border is drawn.
            imagen->setPixmap(recortado(m_imagenes.at(i), 58));
            capa->addWidget(imagen);
            fila->addWidget(cuadro);
            m_miniaturas.insert(i, cuadro);
        }
        fila->addStretch(1);
        m_tira->setWidget(contenido);
        return m_tira;
    }

    static QPixmap recortado(const QImage &imagen, int lado)
    {
        // Scales until the shorter side fills the square, then cuts the middle: a 200x100 photo
        // becomes 116x58 and is copied from x = 29.
        const QImage lleno = imagen.scaled(lado, lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QImage cuadro = lleno.copy((lleno.width() - lado) / 2, (lleno.height() - lado) / 2, lado, lado);
        QPixmap salida(lado, lado);
        salida.fill(Qt::transparent);
        QPainter p(&salida);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath camino;
        camino.addRoundedRect(QRectF(0, 0, lado, lado), 7, 7);
        p.setClipPath(camino);
        p.drawImage(0, 0, cuadro);
        return salida;
    }

    void mostrarZoom()
    {
        const double z = m_visor->zoom();
        m_nivel->setText(u"%1%"_s.arg(qRound(z * 100)));
        // Exact comparison works because fijarZoom stores the limit itself when it clamps, so each
        // button goes off precisely at its end of the range.
        m_acercar->setEnabled(z < kZoomMaximo);
        m_alejar->setEnabled(z > kZoomMinimo);
    }

    QStringList m_fotos;
    // Same length and order as m_fotos, with null images for the broken ones.
    QList<QImage> m_imagenes;
    int m_actual = 0;
    VisorFoto *m_visor = nullptr;
    QLabel *m_contador = nullptr;
    QLabel *m_nivel = nullptr;
    QAbstractButton *m_anterior = nullptr;
    QAbstractButton *m_siguiente = nullptr;
    QAbstractButton *m_acercar = nullptr;
    QAbstractButton *m_alejar = nullptr;
    QScrollArea *m_tira = nullptr;
    // Keyed by photo index, with gaps where a photo did not decode.
    QMap<int, QFrame *> m_miniaturas;
};

} // namespace GaleriaFotosDetalle

void GaleriaFotosDialog::show(QWidget *pantalla, const QStringList &fotosBase64, const QString &titulo,
                              int initialIndex)
{
    if (!pantalla || fotosBase64.isEmpty())
        return;
    auto *galeria = new GaleriaFotosDetalle::Galeria(pantalla, fotosBase64, titulo, initialIndex);
    // The dialog deletes itself on closing, so no pointer to it is kept here.
    galeria->setAttribute(Qt::WA_DeleteOnClose);
    galeria->open();
}
