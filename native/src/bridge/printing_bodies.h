#pragma once
// Binds the receipt, cash-drawer and kitchen-ticket bodies to a set of device channels.
#include "bridge/hardware_bodies.h"
#include "hardware/channels/channels.h"
#include "hardware/receipt/print_receipt.h"

namespace zorvu {

// The channels must outlive the bodies.
void bind_printing_bodies(HardwareBodies& bodies, const DeviceChannels& channels, ReceiptClock clock);

}  // namespace zorvu
