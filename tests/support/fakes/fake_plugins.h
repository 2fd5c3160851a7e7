#pragma once

#include "support/fakes/fake_bluetooth_printer.h"
#include "support/fakes/fake_link_opener.h"
#include "support/fakes/fake_printing.h"
#include "support/fakes/fake_simple_plugins.h"

#include <memory>

// Handles on the seven fakes that installFakePlugins() put in the channel table.
struct FakePlugins {
    std::shared_ptr<FakeFileSelector> fileSelector;
    std::shared_ptr<FakeClipboardImages> clipboardImages;
    std::shared_ptr<FakePermissions> permissions;
    std::shared_ptr<FakeBluetoothPrinter> bluetoothPrinter;
    std::shared_ptr<FakePrinting> printing;
    std::shared_ptr<FakeShareSheet> shareSheet;
    std::shared_ptr<FakeLinkOpener> linkOpener;
};

// Registers a fresh fake under each plug-in name, replacing whatever was there.
FakePlugins installFakePlugins();
