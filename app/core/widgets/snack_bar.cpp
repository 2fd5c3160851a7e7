/*
 * Keeps a single message bar on screen, tracked by a file-wide pointer, together with a log of the
 * messages requested. `show` logs the message, removes the current bar and creates a new one as a
 * child of the anchor's window. The bar then looks after itself: it watches the window to stay in
 * place on resize, and its timer dismisses it when the duration ends.
 */
#include "widgets/snack_bar.h"

#include "widgets/iconos.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {
// A QPointer, since the bar is a child of its window and dies with it; the pointer then becomes
// null by itself.
QPointer<SnackBar> g_current;
QList<SnackBar::Entry> g_log;
} // namespace

SnackBar *SnackBar::show(QWidget *anchor, const QString &text, const QColor &color, int durationMs,
                         const QString &iconGlyph)
{
    // Logged before the window check, so a call with a null anchor still leaves an entry and
    // removes the current bar, though it returns null. The log grows until `clearLog`.
    g_log.append({text, color, durationMs});
    dismissCurrent();
    QWidget *window = anchor ? anchor->window() : nullptr;
    if (!window)
        return nullptr;
    auto *bar = new SnackBar(window, text, color, durationMs, iconGlyph);
    g_current = bar;
    // Qualified because the static `show` of this class hides the one from QWidget.
    bar->QWidget::show();
    bar->raise();
    return bar;
}

SnackBar *SnackBar::current()
{
    return g_current.data();
}

void SnackBar::dismissCurrent()
{
    if (g_current) {
        g_current->hide();
        // Deletion is deferred because this can run from the bar's own timer signal; hiding first
        // makes it disappear at once.
        g_current->deleteLater();
        g_current = nullptr;
    }
}

QList<SnackBar::Entry> SnackBar::log()
{
    return g_log;
}

QString SnackBar::lastText()
{
    return g_log.isEmpty() ? QString() : g_log.constLast().text;
}

void SnackBar::clearLog()
{
    g_log.clear();
}

SnackBar::SnackBar(QWidget *window, const QString &text, const QColor &color, int durationMs,
                   const QString &iconGlyph)
    : QWidget(window)
    , m_color(color)
{
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#snackBar { background: %1; border-radius: 8px; }"
                                 "#snackBar QLabel { color: white; font-size: 14px; }")
                      .arg(color.name()));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    if (!iconGlyph.isEmpty()) {
        // A picture of the glyph: the bar's style sheet sets its labels' font size, which
        // gives them the theme's Inter and would show the icon font's code as a letter.
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("snackBarIcon"));
        icon->setPixmap(Iconos::pixmapPorNombre(iconGlyph, 20, Qt::white));
        icon->setFixedSize(20, 20);
        icon->setProperty("icono", int(iconGlyph.at(0).unicode()));
        layout->addWidget(icon);
    }
    m_label = new QLabel(text, this);
    // A message carries names as typed (a product, a supplier): never read as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);

    window->installEventFilter(this);
    place();

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // A bar that has already been replaced must not dismiss its successor.
        if (g_current == this)
            dismissCurrent();
    });
    m_timer->start(durationMs);
}

QString SnackBar::text() const
{
    return m_label->text();
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The event is only observed: the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void SnackBar::place()
{
    QWidget *window = parentWidget();
    const int width = qMin(560, window->width() - 32);
    // Takes off the side margins (32) and, with an icon, its width and spacing (20 + 10). In an
    // 800 wide window the bar is 560 and the label 528, or 498 with an icon. The width must be
    // fixed before the height is read, since it decides how the text wraps.
    m_label->setFixedWidth(qMax(0, width - 32 - (layout()->count() > 1 ? 30 : 0)));
    adjustSize();
    resize(width, sizeHint().height());
    move((window->width() - width) / 2, window->height() - height() - 24);
}
