#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// A floating message at the bottom of the window: one at a time, a new one replaces the
// one on screen. Every message shown is also kept in a log, which tests read.
class SnackBar : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString text;
        QColor color;
        int durationMs = 0;
    };

    static constexpr int kDefaultDurationMs = 4000;

    // `anchor` is any widget of the window the message belongs to.
    // `iconGlyph` is an optional glyph of the icon font shown before the text.
    static SnackBar *show(QWidget *anchor, const QString &text, const QColor &color = QColor(0x32, 0x32, 0x32),
                          int durationMs = kDefaultDurationMs, const QString &iconGlyph = {});
    static SnackBar *current();
    static void dismissCurrent();

    static QList<Entry> log();
    static QString lastText();
    static void clearLog();

    QString text() const;
    QColor color() const { return m_color; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SnackBar(QWidget *window, const QString &text, const QColor &color, int durationMs, const QString &iconGlyph);
    void place();

    QLabel *m_label = nullptr;
    QColor m_color;
    QTimer *m_timer = nullptr;
};
