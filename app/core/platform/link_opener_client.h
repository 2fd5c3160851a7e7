#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

// Opens web, mail, phone, WhatsApp and file links in the desktop's programs. Results
// arrive only while `context` lives; a failure gives false.
class LinkOpenerClient {
public:
    static void canLaunch(QObject *context, const QUrl &url, std::function<void(bool)> done);
    static void launch(QObject *context, const QUrl &url, std::function<void(bool)> done);
};
