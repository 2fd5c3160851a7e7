#include "widgets/aplicar_tema.h"

#include "theme/app_theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScroller>
#include <QTextEdit>

namespace {
// Lists and scroll views can be dragged with the mouse, as with a finger; text editors
// keep the mouse for selecting text.
class ArrastreConRaton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            auto *area = qobject_cast<QAbstractScrollArea *>(watched);
            if (area && !qobject_cast<QTextEdit *>(area) && !qobject_cast<QPlainTextEdit *>(area)
                && !area->property("sinArrastre").toBool())
                QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void aplicarTema(QApplication *app)
{
    QApplication::setPalette(AppTheme::palette());
    QApplication::setFont(AppTheme::fuente(14));
    app->setStyleSheet(AppTheme::styleSheet());
    if (!app->findChild<ArrastreConRaton *>())
        app->installEventFilter(new ArrastreConRaton(app));
}
