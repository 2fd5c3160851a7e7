#pragma once

#include <QPushButton>

class QTimer;

// A filled button that shows a spinning white ring in place of its text while busy,
// and cannot be pressed then.
class BotonProgreso : public QPushButton {
    Q_OBJECT
public:
    explicit BotonProgreso(const QString &text, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_busy = false;
    int m_angle = 0;
    QTimer *m_timer = nullptr;
};
