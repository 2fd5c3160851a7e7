#pragma once

class QApplication;

// Puts the program's look on the whole application: palette, Inter, component shapes,
// and mouse dragging of lists and scroll views.
void aplicarTema(QApplication *app);
