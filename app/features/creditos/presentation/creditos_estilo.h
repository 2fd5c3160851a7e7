#pragma once

#include <QColor>

// The colours the credit screens share: debt red, warning orange and amber, paid green,
// workshop blue.
namespace CreditosEstilo {
inline QColor rojo()
{
    return {0xDC, 0x26, 0x26};
}
inline QColor naranja()
{
    return {0xEA, 0x58, 0x0C};
}
inline QColor ambar()
{
    return {0xD9, 0x77, 0x06};
}
inline QColor azul()
{
    return {0x25, 0x63, 0xEB};
}
inline QColor verde()
{
    return {0x16, 0xA3, 0x4A};
}
inline QColor gris()
{
    return {0x6B, 0x72, 0x80};
}
} // namespace CreditosEstilo
