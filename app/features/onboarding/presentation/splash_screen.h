#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// The first screen of every start: the brand fades in on the dark green page, and after
// a fixed wait the user is sent on to the setup, the lock screen or the shell.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEsperaMs = 2400;
    static constexpr int kFadeMs = 1200;
    static constexpr int kTransicionMs = 600;

    // `esperaMs` is the wait before routing.
    explicit SplashScreen(int esperaMs = kEsperaMs, QWidget *parent = nullptr);

    double opacidadContenido() const;

private:
    void _navigateToNext();
    QWidget *_buildDot(double opacity);

    QPropertyAnimation *_animController = nullptr;
    QGraphicsOpacityEffect *_fadeAnim = nullptr;
};
