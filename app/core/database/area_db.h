#pragma once

#include "database/database.h"
#include "database/row.h"

class DatabaseHelper;

// The base of each business area's operations: they all share the one connection that
// DatabaseHelper opens (lazily, on the first operation) and keeps.
class AreaDb {
public:
    AreaDb(const AreaDb &) = delete;
    AreaDb &operator=(const AreaDb &) = delete;

    explicit AreaDb(DatabaseHelper &helper)
        : m_helper(helper)
    {
    }

protected:
    ~AreaDb() = default;

    Database &database();

private:
    DatabaseHelper &m_helper;
};
