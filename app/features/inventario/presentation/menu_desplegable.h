#pragma once

class QComboBox;
class QString;
class QWidget;

// A drop-down of the inventory forms, its arrow drawn from the icon font (the theme draws
// none without an image of its own).
QComboBox *menuDesplegable(const QString &nombre, QWidget *parent);
