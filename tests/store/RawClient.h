#pragma once
// A plain loopback TCP client for the store's tests that send what an HTTP client would not.
#include <string>

namespace RawClient {

// Generous: only a server that never answers reaches it.
constexpr int BoundMs = 60000;

// A connected socket to 127.0.0.1:port, or -1.
int ConnectTo(int port);
bool SendText(int s, const std::string &text);
// Reads what the server sends until it closes the connection; false when it kept it past the bound.
bool ReadAnswer(int s, std::string &got);
// The request on its own connection; the whole answer, up to the server closing it.
std::string Ask(int port, const std::string &request);

} // namespace RawClient
