#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net.h"

namespace zorvu::platform {
namespace {

TEST(SocketAddressParse, AcceptsStrictLiteralsOnly) {
  struct Case {
    std::string text;
    AddressForms forms;
    bool valid;
  };
  const Case cases[] = {
      {"192.168.1.50:9100", AddressForms::ipv4_only, true},
      {"127.0.0.1:0", AddressForms::ipv4_only, true},
      {"255.255.255.255:65535", AddressForms::ipv4_only, true},
      {"127.0.0.1:65536", AddressForms::ipv4_only, false},
      {"127.0.0.1:", AddressForms::ipv4_only, false},
      {"127.0.0.1:+80", AddressForms::ipv4_only, false},
      {"127.0.0.1: 80", AddressForms::ipv4_only, false},
      {"127.0.0.1", AddressForms::ipv4_only, false},
      {"127.1:9100", AddressForms::ipv4_only, false},
      {"0177.0.0.1:9100", AddressForms::ipv4_only, false},
      {"printer.local:9100", AddressForms::ipv4_or_ipv6, false},
      {"[::1]:9100", AddressForms::ipv4_only, false},
      {"[::1]:9100", AddressForms::ipv4_or_ipv6, true},
      {"[fe80::1]:9100", AddressForms::ipv4_or_ipv6, true},
      {"fe80::1:9100", AddressForms::ipv4_or_ipv6, false},
      {"[fe80::1]", AddressForms::ipv4_or_ipv6, false},
      {"[127.0.0.1]:9100", AddressForms::ipv4_or_ipv6, false},
      {"192.168.01.5:9100", AddressForms::ipv4_only, false},
      {"192.168.+1.5:9100", AddressForms::ipv4_only, false},
      {"0.0.0.0:9100", AddressForms::ipv4_only, true},
      {"256.0.0.1:9100", AddressForms::ipv4_only, false},
      {"1.2.3.4.5:9100", AddressForms::ipv4_only, false},
      {"1.2..4:9100", AddressForms::ipv4_only, false},
      {" 1.2.3.4:9100", AddressForms::ipv4_only, false},
      {"0x7f.0.0.1:9100", AddressForms::ipv4_only, false},
      {"127.0.0.1:009100", AddressForms::ipv4_only, false},
      {"[::]:1", AddressForms::ipv4_or_ipv6, true},
      {"[1:2:3:4:5:6:7:8]:1", AddressForms::ipv4_or_ipv6, true},
      {"[1:2:3:4:5:6:7:8:9]:1", AddressForms::ipv4_or_ipv6, false},
      {"[1:2:3:4:5:6:7::8]:1", AddressForms::ipv4_or_ipv6, false},
      {"[1::2::3]:1", AddressForms::ipv4_or_ipv6, false},
      {"[:1::2]:1", AddressForms::ipv4_or_ipv6, false},
      {"[1::2:]:1", AddressForms::ipv4_or_ipv6, false},
      {"[12345::]:1", AddressForms::ipv4_or_ipv6, false},
      {"[::ffff:10.0.0.5]:1", AddressForms::ipv4_or_ipv6, true},
      {"[::ffff:10.0.0.5:1]:1", AddressForms::ipv4_or_ipv6, false},
      {"[fe80::1%eth0]:1", AddressForms::ipv4_or_ipv6, false},
      {"[fe80::g]:1", AddressForms::ipv4_or_ipv6, false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_socket_address(c.text, c.forms).has_value(), c.valid) << c.text;

  const auto parsed = parse_socket_address("10.0.0.5:9100", AddressForms::ipv4_only);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->family, SocketAddress::Family::ipv4);
  EXPECT_EQ(parsed->port, 9100);
  EXPECT_EQ(std::vector<std::uint8_t>(parsed->address.begin(), parsed->address.begin() + 4),
            (std::vector<std::uint8_t>{10, 0, 0, 5}));

  const struct {
    std::string text;
    std::vector<std::uint8_t> bytes;
  } v6[] = {
      {"[fe80::1:a2]:1", {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0xa2}},
      {"[1::]:1", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"[::ffff:10.0.0.5]:1", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 10, 0, 0, 5}},
  };
  for (const auto& c : v6) {
    const auto address = parse_socket_address(c.text, AddressForms::ipv4_or_ipv6);
    ASSERT_TRUE(address) << c.text;
    EXPECT_EQ(address->family, SocketAddress::Family::ipv6);
    EXPECT_EQ(std::vector<std::uint8_t>(address->address.begin(), address->address.end()), c.bytes) << c.text;
  }
}

}  // namespace
}  // namespace zorvu::platform
