#pragma once

#include <QList>
#include <QString>

#include <utility>

// The tables' declared columns, read by the upgrade script (inside the schema only).
namespace Esquema {

// The declared columns of a table as (name, declaration for ALTER TABLE ADD COLUMN); none
// for a table that is not declared.
QList<std::pair<QString, QString>> columnasDeclaradas(const QString &table);

} // namespace Esquema
