#pragma once

class QWidget;

namespace Transiciones {

// Fades a page in from transparent to opaque, linearly over `ms`.
void aparecer(QWidget *page, int ms);

// Ends the program with `code` (0 for a normal exit). Tests replace what it does.
void salirDelSistema(int code);
void setSalidaParaPruebas(void (*salida)(int code));

} // namespace Transiciones
