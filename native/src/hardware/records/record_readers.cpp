#include "hardware/records/record_readers.h"

#include "hardware/records/record_decoder.h"

namespace zorvu {
namespace {

const auto text = decode_text;
const auto f64 = decode_f64;
const auto boolean = decode_bool;
const auto texts = decode_text_list;
const auto u8 = decode_uint<std::uint8_t>;
const auto u16 = decode_uint<std::uint16_t>;
const auto u32 = decode_uint<std::uint32_t>;

const RecordFields<ReceiptItem>& receipt_item_fields() {
  static const RecordFields<ReceiptItem> fields = {
      required_field("name", &ReceiptItem::name, text),
      required_field("quantity", &ReceiptItem::quantity, f64),
      required_field("unit_price", &ReceiptItem::unit_price, f64),
      required_field("total", &ReceiptItem::total, f64),
      required_field("modifiers", &ReceiptItem::modifiers, texts),
      optional_field("notes", &ReceiptItem::notes, text),
  };
  return fields;
}

const RecordFields<KdsItem>& kds_item_fields() {
  static const RecordFields<KdsItem> fields = {
      required_field("name", &KdsItem::name, text),
      required_field("quantity", &KdsItem::quantity, f64),
      optional_field("notes", &KdsItem::notes, text),
      required_field("modifiers", &KdsItem::modifiers, texts),
  };
  return fields;
}

}  // namespace

Result<std::vector<ReceiptItem>> read_receipt_items(JsonValue value) {
  return decode_record_list(value, "ReceiptItem", receipt_item_fields());
}

Result<std::vector<KdsItem>> read_kds_items(JsonValue value) {
  return decode_record_list(value, "KdsItem", kds_item_fields());
}

Result<PrinterConfig> read_printer_config_arg(JsonValue value) {
  static const RecordFields<PrinterConfig> fields = {
      required_field("transport", &PrinterConfig::transport, text),
      required_field("target", &PrinterConfig::target, text),
      optional_field("port", &PrinterConfig::port, u32),
  };
  return decode_record(value, "PrinterConfig", fields);
}

Result<ReceiptData> read_receipt_data_arg(JsonValue value) {
  using R = ReceiptData;
  static const RecordFields<R> fields = {
      required_field("business_name", &R::business_name, text),
      optional_field("business_address", &R::business_address, text),
      optional_field("business_phone", &R::business_phone, text),
      required_field("order_number", &R::order_number, text),
      optional_field("order_type", &R::order_type, text),
      optional_field("cashier_name", &R::cashier_name, text),
      optional_field("table_number", &R::table_number, text),
      required_field("items", &R::items, read_receipt_items),
      required_field("subtotal", &R::subtotal, f64),
      required_field("tax_amount", &R::tax_amount, f64),
      required_field("discount_amount", &R::discount_amount, f64),
      required_field("tip_amount", &R::tip_amount, f64),
      required_field("total", &R::total, f64),
      required_field("payment_method", &R::payment_method, text),
      required_field("amount_paid", &R::amount_paid, f64),
      required_field("change_due", &R::change_due, f64),
      optional_field("footer_message", &R::footer_message, text),
      required_field("open_drawer", &R::open_drawer, boolean),
      optional_field("drawer_pin", &R::drawer_pin, u8),
  };
  return decode_record(value, "ReceiptData", fields);
}

Result<KdsTicket> read_kds_ticket_arg(JsonValue value) {
  using R = KdsTicket;
  static const RecordFields<R> fields = {
      required_field("order_number", &R::order_number, text),
      optional_field("station", &R::station, text),
      optional_field("order_type", &R::order_type, text),
      optional_field("table_number", &R::table_number, text),
      required_field("items", &R::items, read_kds_items),
      optional_field("created_at", &R::created_at, text),
  };
  return decode_record(value, "KdsTicket", fields);
}

Result<HealthCheckConfig> read_health_check_config_arg(JsonValue value) {
  using R = HealthCheckConfig;
  static const RecordFields<R> fields = {
      required_field("printer_transport", &R::printer_transport, text),
      optional_field("printer_serial_port", &R::printer_serial_port, text),
      optional_field("printer_baud_rate", &R::printer_baud_rate, u32),
      optional_field("printer_host", &R::printer_host, text),
      optional_field("printer_port", &R::printer_port, u16),
      optional_field("printer_name", &R::printer_name, text),
      optional_field("drawer_transport", &R::drawer_transport, text),
      optional_field("drawer_serial_port", &R::drawer_serial_port, text),
      optional_field("drawer_baud_rate", &R::drawer_baud_rate, u32),
      optional_field("drawer_host", &R::drawer_host, text),
      optional_field("drawer_port", &R::drawer_port, u16),
      required_field("kds_transport", &R::kds_transport, text),
      optional_field("kds_serial_port", &R::kds_serial_port, text),
      optional_field("kds_baud_rate", &R::kds_baud_rate, u32),
      optional_field("kds_host", &R::kds_host, text),
      optional_field("kds_port", &R::kds_port, u16),
      optional_field("retry_count", &R::retry_count, u32),
  };
  return decode_record(value, "HealthCheckConfig", fields);
}

}  // namespace zorvu
