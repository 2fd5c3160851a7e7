#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>

// The picture on the system clipboard, as PNG bytes. Results arrive only while `context`
// lives; a failure gives false / std::nullopt.
class ClipboardImagesClient {
public:
    static void hasImage(QObject *context, std::function<void(bool)> done);
    static void getImage(QObject *context, std::function<void(std::optional<QByteArray>)> done);
};
