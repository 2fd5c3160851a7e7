#pragma once

#include <QDialog>

class QVBoxLayout;

// A modal sheet that rises from the bottom edge of its window, with rounded top corners.
class BottomSheet : public QDialog {
    Q_OBJECT
public:
    explicit BottomSheet(QWidget *parent, const QString &title = {});

    // The sheet takes ownership of `content`.
    void setContent(QWidget *content);
    QVBoxLayout *bodyLayout() const { return m_body; }

    // Height as a share of the window (0.3 to 1.0).
    void setHeightFactor(double factor);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void place();

    QVBoxLayout *m_body = nullptr;
    double m_heightFactor = 0.6;
};
