#pragma once

#include <QString>

// The one folding of search text, used by every search of the program (the data store's
// own queries through SqlBusqueda, which folds columns the same way in SQL; the global
// search; the product search): lower case, then "á", "é", "í", "ó", "ú" and "ü" become
// plain vowels. "ñ" and every other character stay.
namespace TextoBusqueda {

QString normalizar(const QString &texto);

} // namespace TextoBusqueda
