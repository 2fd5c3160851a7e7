/*
 * Creates the fakes, registers them under their plug-in names and hands the same objects back, so
 * a setter called on a handle changes what callers of that channel get.
 */
#include "support/fakes/fake_plugins.h"

#include "plugin_names.h"

namespace {

// Returns the concrete pointer rather than a channel, which keeps the fake's own setters and
// records within the test's reach.
template <typename Fake>
std::shared_ptr<Fake> installFake(QLatin1String name)
{
    auto fake = std::make_shared<Fake>();
    engine::PluginRegistry::registerChannel(QString(name), fake);
    return fake;
}

} // namespace

FakePlugins installFakePlugins()
{
    namespace names = engine::plugin_names;
    FakePlugins fakes;
    fakes.fileSelector = installFake<FakeFileSelector>(names::kFileSelector);
    fakes.clipboardImages = installFake<FakeClipboardImages>(names::kClipboardImages);
    fakes.permissions = installFake<FakePermissions>(names::kPermissions);
    fakes.bluetoothPrinter = installFake<FakeBluetoothPrinter>(names::kBluetoothPrinter);
    fakes.printing = installFake<FakePrinting>(names::kPrinting);
    fakes.shareSheet = installFake<FakeShareSheet>(names::kShareSheet);
    fakes.linkOpener = installFake<FakeLinkOpener>(names::kLinkOpener);
    return fakes;
}
