#pragma once

#include "bluetooth_printer_plugin_export.h"
#include "plugin_registry.h"

// A receipt printer reached over Bluetooth RFCOMM (serial-port profile). One connection at a time.
//   "isAdapterOn"   {}                   -> bool
//   "pairedDevices" {}                   -> [{name: string, address: string}] (empty without Bluetooth;
//                                           a failed search fails with its reason in Spanish)
//   "connect"       {address: string}    -> bool (answers within about ten seconds)
//   "isConnected"   {}                   -> bool
//   "write"         {bytes: QByteArray}  -> bool (once every byte left, false on error or when not connected)
//   "disconnect"    {}                   -> true
BLUETOOTH_PRINTER_PLUGIN_EXPORT void registerBluetoothPrinterPlugin(engine::PluginRegistrar registrar);
