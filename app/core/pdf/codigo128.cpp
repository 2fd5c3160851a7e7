/*
 * Encodes a text with zint and copies the bars of its vector drawing into Qt rectangles, so the
 * result does not depend on zint's symbol, which is freed on return and on every throw.
 */
#include "pdf/codigo128.h"

#include "pdf/documento_pdf.h"

#include <zint.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace Pdf::Codigo128 {

Simbolo codificar(const QString &texto)
{
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> simbolo(ZBarcode_Create(), &ZBarcode_Delete);
    if (!simbolo)
        throw ErrorDocumento(u"No se pudo preparar el código de barras."_s);
    simbolo->symbology = BARCODE_CODE128;
    // Without it zint reads the UTF-8 bytes as Latin-1 and encodes the wrong text.
    simbolo->input_mode = UNICODE_MODE;
    simbolo->show_hrt = 0;
    const QByteArray utf8 = texto.toUtf8();
    // zint's warnings lie below ZINT_ERROR and still give a symbol. The order matters: the vector
    // is built only after the encoding succeeded, and is tested for null last.
    if (utf8.isEmpty() ||
        ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size())) >=
            ZINT_ERROR ||
        ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->vector)
        throw ErrorDocumento(u"El código de barras no admite el texto \u201C%1\u201D."_s.arg(texto));

    Simbolo resultado;
    resultado.ancho = simbolo->vector->width;
    resultado.alto = simbolo->vector->height;
    for (const zint_vector_rect *barra = simbolo->vector->rectangles; barra; barra = barra->next)
        resultado.barras.append(QRectF(barra->x, barra->y, barra->width, barra->height));
    return resultado;
}

} // namespace Pdf::Codigo128
