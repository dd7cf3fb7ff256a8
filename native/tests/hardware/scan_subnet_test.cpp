// The scan's checks, order and failure handling with a fake connect: nothing here touches the
// network. The scan over real sockets is in the probe tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <stdexcept>

#include "hardware/network_scan/scan_subnet.h"

namespace zorvu {
namespace {

// Connects that succeed only for the listed "host:port" texts, noting every attempt.
struct FakeNetwork {
  std::set<std::string> open;
  std::mutex mutex;
  std::vector<std::string> attempts;
  std::vector<std::uint64_t> timeouts;
  std::size_t lanes = 0;

  ScanEnvironment environment() {
    return ScanEnvironment{
        .connect_lanes =
            [this](const std::vector<ScanLane>& given, std::uint64_t timeout) {
              lanes = given.size();
              std::vector<std::vector<bool>> taken;
              for (const ScanLane& lane : given) {
                taken.emplace_back();
                for (const platform::SocketAddress& a : lane) {
                  const std::string text = std::to_string(a.address[0]) + "." + std::to_string(a.address[1]) + "." +
                                           std::to_string(a.address[2]) + "." + std::to_string(a.address[3]) + ":" +
                                           std::to_string(a.port);
                  std::lock_guard lock(mutex);
                  attempts.push_back(text);
                  timeouts.push_back(timeout);
                  taken.back().push_back(open.count(text) > 0);
                }
              }
              return taken;
            },
    };
  }
};

TEST(SubnetPrefix, ChecksAreAppliedInOrderWithTheirTexts) {
  const struct {
    const char* prefix;
    const char* error;  // empty: accepted
  } cases[] = {
      {"", "subnet_prefix is required (e.g. \"192.168.1\")"},
      {" \t\n", "subnet_prefix is required (e.g. \"192.168.1\")"},
      {"127.0.0.1", "Invalid subnet prefix '127.0.0.1' - expected format: \"192.168.1\""},
      {"127.0", "Invalid subnet prefix '127.0' - expected format: \"192.168.1\""},
      {" 127.0.0. ", "Invalid subnet prefix '127.0.0.' - expected format: \"192.168.1\""},
      {"127.0.256", "Invalid subnet prefix '127.0.256' - octet '256' is not 0-255"},
      {"127..1", "Invalid subnet prefix '127..1' - octet '' is not 0-255"},
      {"127.-0.0", "Invalid subnet prefix '127.-0.0' - octet '-0' is not 0-255"},
      {"127.0 .0", "Invalid subnet prefix '127.0 .0' - octet '0 ' is not 0-255"},
      {"127.+.0", "Invalid subnet prefix '127.+.0' - octet '+' is not 0-255"},
      {"127.++0.0", "Invalid subnet prefix '127.++0.0' - octet '++0' is not 0-255"},
      {"x27.999.0", "Invalid subnet prefix 'x27.999.0' - octet 'x27' is not 0-255"},
      {"127.0.0", ""},
      {"  127.0.0  ", ""},
      {"127.00.+0", ""},
      {"127.0.0000000000000000000000255", ""},
  };
  for (const auto& c : cases) {
    FakeNetwork network;
    const auto result = scan_subnet(c.prefix, 50, network.environment());
    if (*c.error == '\0') {
      EXPECT_TRUE(result.ok()) << c.prefix << ": " << (result.ok() ? "" : result.error());
    } else {
      ASSERT_FALSE(result.ok()) << c.prefix;
      EXPECT_EQ(result.error(), c.error);
      EXPECT_TRUE(network.attempts.empty());
      EXPECT_EQ(network.lanes, 0u);
    }
  }
}

TEST(SubnetScan, TriesEveryHostOnTheTwelvePortsInTableOrderWithTheClampedTimeout) {
  for (const auto& [asked, used] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{
           {0, 50}, {49, 50}, {50, 50}, {777, 777}, {5000, 5000}, {60000, 5000}, {UINT64_MAX, 5000}}) {
    FakeNetwork network;
    ASSERT_TRUE(scan_subnet(" 127.0.0 ", asked, network.environment()).ok());
    EXPECT_EQ(network.lanes, 254u);
    ASSERT_EQ(network.attempts.size(), 254u * 12u);
    EXPECT_TRUE(std::all_of(network.timeouts.begin(), network.timeouts.end(), [&](auto t) { return t == used; }));
  }
  FakeNetwork network;
  ASSERT_TRUE(scan_subnet("127.0.0", 50, network.environment()).ok());
  std::vector<std::string> host_7;
  for (const auto& a : network.attempts) {
    if (a.starts_with("127.0.0.7:")) host_7.push_back(a.substr(10));
  }
  EXPECT_EQ(host_7, (std::vector<std::string>{"9100", "9101", "9102", "4242", "6101", "9999", "515", "631", "9200",
                                               "4999", "8008", "8043"}));
}

TEST(SubnetScan, HostsThatAreNoAddressesAreNeverConnected) {
  for (const char* prefix : {"127.00.0", "127.0.+0", "127.0.00"}) {
    FakeNetwork network;
    const auto result = scan_subnet(prefix, 50, network.environment());
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.value().empty());
    EXPECT_TRUE(network.attempts.empty()) << prefix;
  }
}

TEST(SubnetScan, AnswersOpenPortsByNumericAddressThenPortWithTheirLabels) {
  FakeNetwork network;
  network.open = {"127.0.0.10:9100", "127.0.0.10:515", "127.0.0.9:8008", "127.0.0.100:631", "127.0.0.2:9999",
                  "127.0.0.254:4242", "127.0.0.1:8043"};
  const auto result = scan_subnet("127.0.0", 50, network.environment());
  ASSERT_TRUE(result.ok()) << result.error();
  std::vector<std::string> order;
  for (const auto& d : result.value()) order.push_back(d.host + ":" + std::to_string(d.port) + " " + d.device_type);
  EXPECT_EQ(order, (std::vector<std::string>{"127.0.0.1:8043 epson_epos", "127.0.0.2:9999 kiosk_display",
                                              "127.0.0.9:8008 epson_epos", "127.0.0.10:515 network_lpr",
                                              "127.0.0.10:9100 thermal_escpos", "127.0.0.100:631 network_ipp",
                                              "127.0.0.254:4242 star_cloudprnt"}));
  EXPECT_EQ(result.value()[4].label, "Thermal/ESC-POS or raw receipt printer at 127.0.0.10:9100");
  EXPECT_EQ(result.value()[0].label, "Epson ePOS-Print thermal printer (HTTPS) at 127.0.0.1:8043");
}

TEST(SubnetScan, OrderPutsUnparsableHostsFirstAndIpv4BeforeIpv6) {
  std::vector<DiscoveredDevice> devices{
      {"::1", 9100, "", ""},      {"10.0.0.2", 515, "", ""}, {"printer", 9100, "", ""}, {"10.0.0.2", 9, "", ""},
      {"9.255.255.255", 1, "", ""}, {"fe80::1", 1, "", ""},  {"zzz", 1, "", ""},
  };
  std::stable_sort(devices.begin(), devices.end(), compare_discovered_devices);
  std::vector<std::string> order;
  for (const auto& d : devices) order.push_back(d.host + ":" + std::to_string(d.port));
  EXPECT_EQ(order, (std::vector<std::string>{"zzz:1", "printer:9100", "9.255.255.255:1", "10.0.0.2:9", "10.0.0.2:515",
                                              "::1:9100", "fe80::1:1"}));
}

TEST(SubnetScan, AFailingScanEndsTheCallWithThePanicText) {
  ScanEnvironment environment;
  environment.connect_lanes = [](const std::vector<ScanLane>&, std::uint64_t) -> std::vector<std::vector<bool>> {
    throw std::runtime_error("scan failure");
  };
  const auto result = scan_subnet("127.0.0", 50, environment);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Thread panicked during subnet scan");
}

}  // namespace
}  // namespace zorvu
