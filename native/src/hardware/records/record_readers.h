#pragma once
// Readers of the record arguments: each takes the JSON value found under the argument key.
#include "base/json_decode.h"
#include "hardware/records/records.h"

namespace zorvu {

Result<PrinterConfig> read_printer_config_arg(JsonValue value);
Result<ReceiptData> read_receipt_data_arg(JsonValue value);
Result<KdsTicket> read_kds_ticket_arg(JsonValue value);
Result<HealthCheckConfig> read_health_check_config_arg(JsonValue value);

Result<std::vector<ReceiptItem>> read_receipt_items(JsonValue value);
Result<std::vector<KdsItem>> read_kds_items(JsonValue value);

}  // namespace zorvu
