#include "miniaturas_evidencias_widget.h"

// Stand-in until the thumbnails land.
MiniaturasEvidenciasWidget::MiniaturasEvidenciasWidget(const QString &, const QString &, bool, QWidget *parent)
    : QWidget(parent)
{
}

void MiniaturasEvidenciasWidget::setFotos(const QStringList &) {}
