#pragma once

// libcurl's process-wide set-up, done once before the first handle is made.
namespace CurlGlobal {
void Init();

// Hosts reached directly even when the environment names a proxy: loopback, and the reserved
// ".invalid" names, which must fail in the resolver rather than travel to a proxy.
inline constexpr const char *NoProxyHosts = "localhost,127.0.0.1,::1,invalid";
} // namespace CurlGlobal
