#pragma once

#include <QString>

// The one folding of search text, used by every search of the program (the data store's
// own queries through the SQL function `normalizar`, the global search, the product
// search): lower case, then "á", "é", "í", "ó", "ú" and "ü" become plain vowels. "ñ" and
// every other character stay, one character for one, so positions still line up.
namespace TextoBusqueda {

QString normalizar(const QString &texto);

} // namespace TextoBusqueda
