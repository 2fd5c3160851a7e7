#include "utils/texto_busqueda.h"

namespace TextoBusqueda {

QString normalizar(const QString &texto)
{
    QString resultado = texto.toLower();
    for (QChar &c : resultado) {
        switch (c.unicode()) {
        case u'á':
            c = u'a';
            break;
        case u'é':
            c = u'e';
            break;
        case u'í':
            c = u'i';
            break;
        case u'ó':
            c = u'o';
            break;
        case u'ú':
        case u'ü':
            c = u'u';
            break;
        default:
            break;
        }
    }
    return resultado;
}

} // namespace TextoBusqueda
