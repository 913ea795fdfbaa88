#pragma once

#include <string>
#include <vector>

namespace hexfall {

/// This machine's IPv4 addresses that friends could reach ("192.168.1.20"): those of the
/// interfaces that are up, loopback left out, each once, in the system's order.
std::vector<std::string> LanAddresses();

}  // namespace hexfall
