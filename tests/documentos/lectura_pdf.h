#pragma once

// Letter documents read back as a reader would: pages, their size, their text, and each
// page rendered to a PNG under <build>/screenshots/ for a person to look at.

#include "pdf/documento_pdf.h"
#include "utils/imagen_foto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QString>
#include <QStringList>
#include <QTest>

struct PdfLeido {
    bool listo = false;
    QList<QSizeF> tamanos;
    QStringList textos; // one per page
    QList<QImage> imagenes;

    int paginas() const { return int(textos.size()); }
    QString todo() const { return textos.join(QChar(u'\n')); }
};

inline PdfLeido leerPdf(const QByteArray &pdf, double escala = 1.5)
{
    PdfLeido leido;
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument documento;
    documento.load(&buffer);
    if (documento.status() != QPdfDocument::Status::Ready)
        return leido;
    leido.listo = true;
    for (int i = 0; i < documento.pageCount(); ++i) {
        const QSizeF tamano = documento.pagePointSize(i);
        leido.tamanos.append(tamano);
        // pdfium ends lines with CR LF.
        leido.textos.append(documento.getAllText(i).text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        const QImage render = documento.render(i, (tamano * escala).toSize());
        QImage pagina(render.size(), QImage::Format_RGB32);
        pagina.fill(Qt::white);
        QPainter(&pagina).drawImage(0, 0, render);
        leido.imagenes.append(pagina);
    }
    return leido;
}

// Saves every page as <build>/screenshots/<prefijo>_<case>_p<n>.png, and the PDF beside.
inline void guardarPaginas(const QByteArray &pdf, const PdfLeido &leido, const QString &prefijo)
{
    QString nombre = QString::fromUtf8(QTest::currentTestFunction());
    if (const char *fila = QTest::currentDataTag())
        nombre += QStringLiteral("_") + QString::fromUtf8(fila);
    nombre = Pdf::nombreSeguro(prefijo + QStringLiteral("_") + nombre);
    const QString carpeta = QStringLiteral(RAVELTO_BUILD_DIR "/screenshots");
    QDir().mkpath(carpeta);
    for (qsizetype i = 0; i < leido.imagenes.size(); ++i)
        leido.imagenes[i].save(carpeta + QStringLiteral("/%1_p%2.png").arg(nombre).arg(i + 1));
    QFile archivo(carpeta + QStringLiteral("/") + nombre + QStringLiteral(".pdf"));
    if (archivo.open(QIODevice::WriteOnly))
        archivo.write(pdf);
}

// A photo as a row keeps it: a picture of one colour with a white cross, as Base64.
inline QString fotoBase64(const QColor &color, const QSize &tamano = QSize(320, 240), const char *formato = "JPEG")
{
    QImage imagen(tamano, QImage::Format_RGB32);
    imagen.fill(color);
    {
        QPainter p(&imagen);
        p.setPen(QPen(Qt::white, 8));
        p.drawLine(0, 0, tamano.width(), tamano.height());
        p.drawLine(0, tamano.height(), tamano.width(), 0);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, formato);
    return ImagenFoto::aBase64(bytes);
}

// The index of each needle in `texto`, in order; -1 where one is missing or out of order.
inline qsizetype enOrden(const QString &texto, const QStringList &agujas)
{
    qsizetype desde = 0;
    for (const QString &aguja : agujas) {
        const qsizetype i = texto.indexOf(aguja, desde);
        if (i < 0) {
            qWarning().noquote() << "Falta o fuera de orden:" << aguja;
            return -1;
        }
        desde = i + aguja.size();
    }
    return desde;
}
