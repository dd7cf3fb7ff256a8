#pragma once
// Standard input and output as plain bytes: no line-end translation, no end-of-file byte.

namespace zorvu::platform {

// Call before the first read or write.
void use_binary_standard_streams();

}  // namespace zorvu::platform
