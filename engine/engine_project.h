#pragma once

#include <QString>

#include <string>
#include <vector>

#include "engine_export.h"

namespace engine {

// What the engine is started on: the asset folder and the application's entry arguments.
class ENGINE_EXPORT EngineProject {
public:
    // A relative folder is taken beside the program file, never the current folder.
    explicit EngineProject(const QString &assetsFolder);

    QString assetsPath() const { return m_assetsPath; }
    QString appLibraryPath() const;  // "<assets>/app"; QLibrary adds prefix and suffix
    QString fontsPath() const;       // "<assets>/fonts"

    void setEntryArguments(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }
    const std::vector<std::string> &entryArguments() const { return m_arguments; }

private:
    QString m_assetsPath;
    std::vector<std::string> m_arguments;
};

// The folder of the running program. Before a Qt application exists this is read from
// the platform; afterwards QCoreApplication answers.
ENGINE_EXPORT QString programFolder();

} // namespace engine
