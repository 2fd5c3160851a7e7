#pragma once

#include <QString>

// The folders the program writes to. Tests point them all at a private folder.
class AppPaths {
public:
    static QString documentsDir();   // the database and the photo folder live here
    static QString tempDir();        // PDFs, images to share, downloads
    static QString appDataDir();     // per-PC settings (the key-value store)

    // The asset folder the engine started the application on (fonts, the packaged manual).
    static QString assetsDir();
    static void setAssetsDir(const QString &path);

    // Every folder under `root` (documents/, temp/, appdata/); an empty root restores the system's.
    static void overrideRoot(const QString &root);
};
