#include "hardware/channels/channels.h"

namespace zorvu {

const DeviceChannels& system_channels() {
  static const DeviceChannels channels{
      .spooler_write_raw = &spooler_write_raw,
      .tcp_send = &tcp_send,
      .serial_write = &serial_write,
      .open_serial_port = &open_serial_port,
  };
  return channels;
}

}  // namespace zorvu
