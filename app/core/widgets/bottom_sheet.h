#pragma once

#include <QDialog>
#include <QPixmap>

class QFrame;
class QVBoxLayout;

// A modal sheet that rises from the bottom edge of its window, with rounded top corners,
// over the window dimmed; a click on the dimmed part closes it.
class BottomSheet : public QDialog {
    Q_OBJECT
public:
    explicit BottomSheet(QWidget *parent, const QString &title = {});

    // The sheet takes ownership of `content`.
    void setContent(QWidget *content);
    QVBoxLayout *bodyLayout() const { return m_body; }
    QFrame *panel() const { return m_panel; }

    // Height as a share of the window (0.3 to 1.0).
    void setHeightFactor(double factor);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void place();

    QFrame *m_panel = nullptr;
    QVBoxLayout *m_body = nullptr;
    double m_heightFactor = 0.6;
    QPixmap m_fondo;
};
