// These tests bind devices' own ports and scan 127.0.0.0/24, so each test process gets a
// loopback of its own: parallel runs and other programs on the machine never meet them.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/network_namespace.h"

int main(int argc, char** argv) {
  std::string reason;
  if (!zorvu::testing::enter_private_network(reason)) {
    std::fprintf(stderr, "cannot give these tests a network of their own: %s\n", reason.c_str());
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
