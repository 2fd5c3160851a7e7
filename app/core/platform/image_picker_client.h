#pragma once

#include "platform_result.h"

#include <QByteArray>
#include <QObject>
#include <QSize>

#include <functional>
#include <optional>

// One picture from the camera or the gallery, as the picker delivers its bytes. The result
// arrives only while `context` lives; std::nullopt in a successful result is a cancel.
// Without an image-picker plug-in (a desktop PC) the call fails with a Spanish reason.
class ImagePickerClient {
public:
    enum class Fuente { Camara, Galeria };

    static constexpr int kCalidad = 80;
    static constexpr QSize kTamanoMaximo{1600, 1600};

    static void pickImage(QObject *context, Fuente fuente, int calidad, QSize tamanoMaximo,
                          std::function<void(PlatformResult<std::optional<QByteArray>>)> done);

    static QString sinCamara();  // the reason given when no plug-in is there
};
