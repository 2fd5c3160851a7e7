#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The bar at the top of a page: an optional back arrow, the title at the start, actions at the end.
class AppBar : public QWidget {
    Q_OBJECT
public:
    explicit AppBar(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    // Shows a back arrow that pops the page stack holding this bar.
    void setBackVisible(bool visible);
    void addAction(QWidget *action);

Q_SIGNALS:
    void backPressed();

private:
    QLabel *m_title = nullptr;
    QToolButton *m_back = nullptr;
    QHBoxLayout *m_actions = nullptr;
};
