/*
 * Loads Qt's Spanish base catalogue from the first folder that has it and installs it on the
 * application.
 */
#include "utils/traducciones_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
constexpr auto kNombreTraductor = "traducciones_qt";
}

bool cargarTraduccionesQt(QCoreApplication *app, const QString &carpetaAssets)
{
    if (!app)
        return false;
    // The translator is a named direct child of the application, so a repeated call finds it and
    // returns true without installing a second one.
    if (app->findChild<QTranslator *>(QString::fromLatin1(kNombreTraductor), Qt::FindDirectChildrenOnly))
        return true;
    const QLocale mexico(QLocale::Spanish, QLocale::Mexico);
    QStringList carpetas;
    if (!carpetaAssets.isEmpty())
        carpetas << QDir(carpetaAssets).filePath(QStringLiteral("translations"));
    carpetas << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *traductor = new QTranslator(app);
    traductor->setObjectName(QString::fromLatin1(kNombreTraductor));
    for (const QString &carpeta : std::as_const(carpetas)) {
        // qtbase_es_MX.qm, else qtbase_es.qm
        if (traductor->load(mexico, QStringLiteral("qtbase"), QStringLiteral("_"), carpeta)) {
            QCoreApplication::installTranslator(traductor);
            return true;
        }
    }
    qWarning("Qt's Spanish texts (qtbase_es.qm) were not found in %s", qUtf8Printable(carpetas.join(u", ")));
    // Deleting it also removes the named child; otherwise the next call would find it and report
    // success with nothing loaded.
    delete traductor;
    return false;
}
